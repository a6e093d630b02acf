/*
 * Translates message statuses and fault kinds into lower-case names, and fault names back into
 * kinds. One table serves both fault directions, so a name from FaultKindName reads back as the
 * same kind.
 */
#include "sim_types.h"

#include <array>
#include <utility>

#include "base/text.h"

namespace vlrs::sim {

namespace {

constexpr std::array<std::pair<FaultKind, const char*>, 6> kFaultNames{{
    {FaultKind::Empty, "empty"},
    {FaultKind::Error, "error"},
    {FaultKind::Status, "status"},
    {FaultKind::Http500, "http500"},
    {FaultKind::Cut, "cut"},
    {FaultKind::Delay, "delay"},
}};

}  // namespace

const char* MessageStatusName(MessageStatus status) {
  switch (status) {
    case MessageStatus::Delivered:
      return "delivered";
    case MessageStatus::Scheduled:
      return "scheduled";
    case MessageStatus::Deleted:
      return "deleted";
  }
  // Reached just for a value outside the enumerators, since each of them returns above.
  return "delivered";
}

const char* FaultKindName(FaultKind kind) {
  for (const auto& [k, name] : kFaultNames) {
    if (k == kind) return name;
  }
  return "error";
}

// "HTTP500" gives Http500; an unknown name gives nullopt.
std::optional<FaultKind> FaultKindFromName(std::string_view name) {
  for (const auto& [k, n] : kFaultNames) {
    if (EqualsIgnoreCaseAscii(name, n)) return k;
  }
  return std::nullopt;
}

}  // namespace vlrs::sim
