#include "submit/do_not_send_check.h"

#include "shell/context.h"

namespace vlrs {

DoNotSendCheck::DoNotSendCheck(const std::vector<std::string>& keys) {
  keys_.reserve(keys.size());
  for (const std::string& k : keys) keys_.emplace(k);
}

DoNotSendCheck DoNotSendCheck::Read(Context& ctx) {
  const DoNotSendSource* source = ctx.service<DoNotSendSource>();
  if (source == nullptr || !source->open) return {};
  return DoNotSendCheck(source->open()->keys());
}

bool DoNotSendCheck::leavesOut(std::int32_t row, std::string_view number) {
  if (keys_.empty() || !keys_.contains(DoNotSendKey(number))) return false;
  leftOut_.push_back({row, std::string(number)});
  return true;
}

std::string LeftOutText(std::size_t count) {
  return std::to_string(count) + std::string(kLeftOutText);
}

}  // namespace vlrs
