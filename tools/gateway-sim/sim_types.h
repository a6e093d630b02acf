#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace vlrs::sim {

// One account of the gateway. Texts are UTF-8; the gateway compares them with the Windows-1252 bytes
// of a request after converting those to UTF-8.
struct SimAccount {
  std::string user;
  std::string password;
  std::int64_t balance = 1000;  // SMS credits; one credit per SMS part
  bool blocked = false;
  std::vector<std::string> senderIds;
  bool operator==(const SimAccount&) const = default;
};

struct SimOptions {
  std::vector<SimAccount> accounts;
  std::string resellerDomain = "reseller.example.net";
  // A local clock standing still at this moment (moved only through the control paths) instead of the
  // machine's, so tests can place requests at chosen seconds of a minute.
  std::optional<LocalDateTime> frozenClock;
};

enum class MessageStatus { Delivered, Scheduled, Deleted };

// One recipient's copy of a submitted message, as the gateway keeps it.
struct OutboxMessage {
  std::int64_t id = 0;       // also the schedule identifier of a scheduled message
  std::int64_t request = 0;  // sequence number of the request that carried it
  std::string user;
  std::string page;  // the page that took it, spelt as the client writes it
  std::string number;
  std::string sender;
  std::string text;  // the template filled for this recipient
  int parts = 1;
  // Flags as the request carried them; empty when the field was absent.
  std::string tos;
  std::string isDR;
  std::string priority;
  std::string isConcatSms;
  std::string notifyMe;
  MessageStatus status = MessageStatus::Delivered;
  std::optional<std::int64_t> scheduledAfterMinutes;  // as requested, scheduled pages only
  std::string schedulerName;
  std::optional<std::int64_t> dueInMinutes;  // while scheduled: minute boundaries until delivery
};

// A request to a gateway page, kept byte for byte.
struct RecordedRequest {
  std::int64_t seq = 0;  // 1, 2, ... in arrival order
  std::string method;
  std::string page;    // path without the leading "/"
  std::string target;  // path and query as received
  std::string contentType;
  std::string body;  // exact bytes
  int replyStatus = 0;
  std::string reply;  // exact bytes (the full reply also when a fault cut it)
  std::string fault;  // name of the fault that answered, empty when none
  std::string note;   // why the page refused the request, empty when it did not
};

struct SavedTemplate {
  std::string name;
  std::string text;
  bool operator==(const SavedTemplate&) const = default;
};

enum class FaultKind {
  Empty,    // 200 with an empty body; the page does nothing
  Error,    // the body "<ERROR>"; the page does nothing
  Status,   // the given text as the body; the page does nothing
  Http500,  // an HTML error page with status 500; the page does nothing
  Cut,      // the page runs; its reply declares the full length, half is sent, the connection closes
  Delay     // the page runs after the delay
};

struct Fault {
  FaultKind kind = FaultKind::Error;
  std::string text;         // body for Status
  int delayMs = 0;          // waited before any reply (every kind)
  bool persistent = false;  // false: answers one request, then is gone
  bool operator==(const Fault&) const = default;
};

const char* MessageStatusName(MessageStatus status);
const char* FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindFromName(std::string_view name);

}  // namespace vlrs::sim
