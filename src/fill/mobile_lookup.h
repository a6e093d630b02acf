#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vlrs {

// The mobile number listed for each client ID of the source sheet. The first (upper) row of an ID
// wins, as a search from the top of the list would give; IDs compare exactly (letter case and
// blanks count). Any text is an ID, commas included.
class MobileLookup {
 public:
  // Keeps the pair unless the ID is known already.
  void add(std::string clientId, std::string mobile);
  // The mobile number of the ID, or nothing.
  const std::string* find(std::string_view clientId) const;
  bool empty() const { return numbers_.empty(); }
  std::size_t size() const { return numbers_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> numbers_;
};

}  // namespace vlrs
