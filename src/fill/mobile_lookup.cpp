#include "fill/mobile_lookup.h"

namespace vlrs {

void MobileLookup::add(std::string clientId, std::string mobile) {
  numbers_.try_emplace(std::move(clientId), std::move(mobile));
}

const std::string* MobileLookup::find(std::string_view clientId) const {
  const auto it = numbers_.find(clientId);
  return it == numbers_.end() ? nullptr : &it->second;
}

}  // namespace vlrs
