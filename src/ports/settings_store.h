#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace vlrs {

// Per-user settings addressed by application, section and key.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or `defaultValue` when the key is absent.
  virtual std::string read(std::string_view application, std::string_view section, std::string_view key,
                           std::string_view defaultValue) const = 0;
  // Creates or overwrites the key. Throws RuntimeError when the store cannot be written.
  virtual void save(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view text) = 0;
};

// Settings kept in memory (tests).
class MemorySettingsStore : public SettingsStore {
 public:
  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view defaultValue) const override {
    auto it = values_.find({std::string(application), std::string(section), std::string(key)});
    return it == values_.end() ? std::string(defaultValue) : it->second;
  }
  void save(std::string_view application, std::string_view section, std::string_view key,
            std::string_view text) override {
    values_[{std::string(application), std::string(section), std::string(key)}] = std::string(text);
  }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

}  // namespace vlrs
