/*
 * Answers the control paths: ServeControl strips the prefix, picks a branch by method and
 * remaining path, calls GatewayPages and formats what it returns as JSON, tab-separated lines or
 * raw bytes. The state read and changed belongs to GatewayPages; the functions here keep none
 * between calls. Bad parameters are reported by throwing std::invalid_argument from the helpers,
 * which ServeControl turns into a 400 with the message as its body. A request that no branch takes
 * ends in a 404.
 */
#include "control_api.h"

#include <charconv>
#include <stdexcept>

#include "account_option.h"
#include "base/text.h"
#include "text_formats.h"

namespace vlrs::sim {

namespace {

// A missing parameter and an empty one look the same to the caller. Where the difference matters,
// ask params.count first, as FaultFromParams does for delay_ms.
std::string Param(const ControlParams& params, const std::string& name) {
  const auto it = params.find(name);
  return it == params.end() ? std::string{} : it->second;
}

// The whole text must be the number: "12x", "+5", " 5", an empty or missing value and anything
// beyond 64 bits all throw. "-5" passes, so a caller that needs a range has to check it.
std::int64_t IntParam(const ControlParams& params, const std::string& name) {
  const std::string text = Param(params, name);
  std::int64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
    throw std::invalid_argument(name + " must be a whole number");
  }
  return v;
}

// Anything other than "lines", in either case, means JSON, so a mistyped format is no error.
bool WantsLines(const ControlParams& params) {
  return EqualsIgnoreCaseAscii(Param(params, "format"), "lines");
}

PageReply Plain(int status, std::string body) {
  PageReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.contentType = "text/plain; charset=utf-8";
  return reply;
}

// Leaves the status at PageReply's default; errors go through Plain, which takes a status.
PageReply Json(std::string body) {
  PageReply reply;
  reply.body = std::move(body);
  reply.contentType = "application/json";
  return reply;
}

PageReply Bytes(std::string body) {
  PageReply reply;
  reply.body = std::move(body);
  reply.contentType = "application/octet-stream";
  return reply;
}

// An absent number leaves nothing after the "=", so the line keeps all its columns and absent can
// be told from 0.
std::string Optional(const std::optional<std::int64_t>& v) {
  return v ? std::to_string(*v) : std::string{};
}

// A size above 1 means a record already follows the "[", so a comma is due; the first record gets
// none. Bodies and replies go out in hex because they can hold bytes that are not valid UTF-8,
// which a JSON string cannot carry. body_length counts the raw bytes, not the hex text.
std::string RequestsJson(const std::vector<RecordedRequest>& requests) {
  std::string out = "[";
  for (const auto& r : requests) {
    if (out.size() > 1) out += ",";
    out += "\n{\"seq\":" + std::to_string(r.seq) + ",\"method\":" + JsonString(r.method) +
           ",\"page\":" + JsonString(r.page) + ",\"target\":" + JsonString(r.target) +
           ",\"content_type\":" + JsonString(r.contentType) +
           ",\"body_length\":" + std::to_string(r.body.size()) + ",\"body_hex\":\"" + HexBytes(r.body) +
           "\",\"status\":" + std::to_string(r.replyStatus) + ",\"reply_hex\":\"" + HexBytes(r.reply) +
           "\",\"fault\":" + JsonString(r.fault) + ",\"note\":" + JsonString(r.note) + "}";
  }
  return out + "\n]\n";
}

// One request a line, in fixed key=value columns parted by tabs. Text fields go through LineValue,
// because a raw tab or line break in one would break the layout; numbers and hex are written
// directly.
std::string RequestsLines(const std::vector<RecordedRequest>& requests) {
  std::string out;
  for (const auto& r : requests) {
    out += "seq=" + std::to_string(r.seq) + "\tmethod=" + LineValue(r.method) +
           "\tpage=" + LineValue(r.page) + "\ttarget=" + LineValue(r.target) +
           "\tcontent_type=" + LineValue(r.contentType) + "\tbody_length=" + std::to_string(r.body.size()) +
           "\tbody_hex=" + HexBytes(r.body) + "\tstatus=" + std::to_string(r.replyStatus) +
           "\treply_hex=" + HexBytes(r.reply) + "\tfault=" + LineValue(r.fault) +
           "\tnote=" + LineValue(r.note) + "\n";
  }
  return out;
}

// The map is sorted by page key, so the output order does not depend on the order in which the
// faults were set.
std::string FaultsJson(const std::map<std::string, Fault>& faults) {
  std::string out = "{";
  for (const auto& [page, f] : faults) {
    if (out.size() > 1) out += ",";
    out += "\n" + JsonString(page) + ":{\"kind\":" + JsonString(FaultKindName(f.kind)) +
           ",\"text\":" + JsonString(f.text) + ",\"delay_ms\":" + std::to_string(f.delayMs) +
           ",\"persistent\":" + (f.persistent ? "true" : "false") + "}";
  }
  return out + "\n}\n";
}

PageReply ServeRequestBytes(GatewayPages& pages, std::string_view rest) {
  // rest: "{N|last}/body" or "{N|last}/reply"
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return Plain(404, "no such control path\n");
  const auto which = rest.substr(0, slash);
  const auto part = rest.substr(slash + 1);
  std::int64_t seq = 0;
  // "last" leaves seq at 0, and that is what pages.request gets for it. A written 0 or negative
  // number is therefore refused below, so it cannot be mistaken for "last".
  if (which != "last") {
    const auto [ptr, ec] = std::from_chars(which.data(), which.data() + which.size(), seq);
    if (ec != std::errc{} || ptr != which.data() + which.size() || seq <= 0) {
      return Plain(404, "no such request\n");
    }
  }
  // Looked up before the part is checked, so an unknown number says "no such request" even when
  // the part is wrong as well.
  const auto request = pages.request(seq);
  if (!request) return Plain(404, "no such request\n");
  if (part == "body") return Bytes(request->body);
  if (part == "reply") return Bytes(request->reply);
  return Plain(404, "no such control path\n");
}

}  // namespace

// Builds the whole fault before returning it, so a bad parameter throws before the caller has
// anything to set.
Fault FaultFromParams(const ControlParams& params) {
  Fault fault;
  const auto kind = FaultKindFromName(Param(params, "kind"));
  if (!kind) throw std::invalid_argument("kind must be empty, error, status, http500, cut or delay");
  fault.kind = *kind;
  fault.text = Param(params, "text");
  // count tells a missing delay_ms, which keeps Fault's default, from an empty one, which IntParam
  // refuses.
  if (params.count("delay_ms")) {
    const auto ms = IntParam(params, "delay_ms");
    // Checked while still 64 bits wide, so the cast to int below cannot cut the value. The upper
    // limit is ten minutes.
    if (ms < 0 || ms > 600000) throw std::invalid_argument("delay_ms must be 0 to 600000");
    fault.delayMs = static_cast<int>(ms);
  }
  // Any other word, or none, means false and is no error.
  const std::string persistent = ToLowerAscii(Param(params, "persistent"));
  fault.persistent = persistent == "1" || persistent == "true" || persistent == "yes";
  return fault;
}

// Only the ids, the part count and the two minute fields are written as numbers. tos, is_dr,
// priority, is_concat_sms and notify_me stay quoted strings even when they look like numbers.
std::string OutboxJson(const std::vector<OutboxMessage>& messages) {
  std::string out = "[";
  for (const auto& m : messages) {
    if (out.size() > 1) out += ",";
    out += "\n{\"id\":" + std::to_string(m.id) + ",\"request\":" + std::to_string(m.request) +
           ",\"user\":" + JsonString(m.user) + ",\"page\":" + JsonString(m.page) +
           ",\"number\":" + JsonString(m.number) + ",\"sender\":" + JsonString(m.sender) +
           ",\"text\":" + JsonString(m.text) + ",\"parts\":" + std::to_string(m.parts) +
           ",\"tos\":" + JsonString(m.tos) + ",\"is_dr\":" + JsonString(m.isDR) +
           ",\"priority\":" + JsonString(m.priority) + ",\"is_concat_sms\":" + JsonString(m.isConcatSms) +
           ",\"notify_me\":" + JsonString(m.notifyMe) +
           ",\"status\":" + JsonString(MessageStatusName(m.status)) +
           ",\"scheduled_after_minutes\":" + JsonNumberOrNull(m.scheduledAfterMinutes) +
           ",\"scheduler_name\":" + JsonString(m.schedulerName) +
           ",\"due_in_minutes\":" + JsonNumberOrNull(m.dueInMinutes) + "}";
  }
  return out + "\n]\n";
}

// Carries the same fields as OutboxJson, but with the message text moved to the end of the line,
// after the short columns. A field added to one needs adding to the other.
std::string OutboxLines(const std::vector<OutboxMessage>& messages) {
  std::string out;
  for (const auto& m : messages) {
    out += "id=" + std::to_string(m.id) + "\trequest=" + std::to_string(m.request) +
           "\tuser=" + LineValue(m.user) + "\tpage=" + LineValue(m.page) + "\tnumber=" + LineValue(m.number) +
           "\tsender=" + LineValue(m.sender) + "\tparts=" + std::to_string(m.parts) +
           "\ttos=" + LineValue(m.tos) + "\tis_dr=" + LineValue(m.isDR) +
           "\tpriority=" + LineValue(m.priority) + "\tis_concat_sms=" + LineValue(m.isConcatSms) +
           "\tnotify_me=" + LineValue(m.notifyMe) + "\tstatus=" + MessageStatusName(m.status) +
           "\tscheduled_after_minutes=" + Optional(m.scheduledAfterMinutes) +
           "\tscheduler_name=" + LineValue(m.schedulerName) + "\tdue_in_minutes=" + Optional(m.dueInMinutes) +
           "\ttext=" + LineValue(m.text) + "\n";
  }
  return out;
}

PageReply ServeControl(GatewayPages& pages, std::string_view method, std::string_view path,
                       const ControlParams& params) {
  // substr shortens itself on a path shorter than the prefix, so such a path just fails the
  // comparison, and the cut on the next line is always within range.
  if (path.substr(0, kControlPrefix.size()) != kControlPrefix) return Plain(404, "no such control path\n");
  const std::string_view rest = path.substr(kControlPrefix.size());
  const bool get = method == "GET";
  const bool post = method == "POST";
  try {
    if (get && rest == "health") return Plain(200, "ok\n");
    if (get && rest == "outbox") {
      auto messages = pages.outbox();
      const std::string user = Param(params, "user");
      // messages is this call's own list, so filtering it leaves the gateway's outbox as it was.
      // The user must match exactly, including case.
      if (!user.empty()) std::erase_if(messages, [&](const OutboxMessage& m) { return m.user != user; });
      return WantsLines(params) ? Plain(200, OutboxLines(messages)) : Json(OutboxJson(messages));
    }
    if (get && rest == "requests") {
      const auto requests = pages.requests();
      return WantsLines(params) ? Plain(200, RequestsLines(requests)) : Json(RequestsJson(requests));
    }
    // The length 9 covers "requests/" with its slash; the bare "requests" was answered above.
    if (get && rest.substr(0, 9) == "requests/") return ServeRequestBytes(pages, rest.substr(9));
    if (get && rest == "balances") {
      const auto balances = pages.balances();
      std::string out = WantsLines(params) ? "" : "{";
      for (const auto& [user, balance] : balances) {
        // The comma test belongs to the JSON form only, where out starts with its bracket; the
        // lines form starts empty.
        if (WantsLines(params)) {
          out += LineValue(user) + "=" + std::to_string(balance) + "\n";
        } else {
          if (out.size() > 1) out += ",";
          out += "\n" + JsonString(user) + ":" + std::to_string(balance);
        }
      }
      return WantsLines(params) ? Plain(200, out) : Json(out + "\n}\n");
    }
    if (post && rest == "balance") {
      // IntParam throws before setBalance is called, so a bad number changes nothing and gives
      // 400, while 404 is left for an unknown user.
      if (!pages.setBalance(Param(params, "user"), IntParam(params, "balance"))) {
        return Plain(404, "no such user\n");
      }
      return Plain(200, "ok\n");
    }
    if (post && rest == "account") {
      // Takes the same spec as --account on the command line.
      pages.upsertAccount(ParseAccountSpec(Param(params, "account")));
      return Plain(200, "ok\n");
    }
    if (get && rest == "templates") {
      const auto templates = pages.templates(Param(params, "user"));
      std::string out = WantsLines(params) ? "" : "[";
      for (const auto& t : templates) {
        if (WantsLines(params)) {
          out += "name=" + LineValue(t.name) + "\ttext=" + LineValue(t.text) + "\n";
        } else {
          if (out.size() > 1) out += ",";
          out += "\n{\"name\":" + JsonString(t.name) + ",\"text\":" + JsonString(t.text) + "}";
        }
      }
      return WantsLines(params) ? Plain(200, out) : Json(out + "\n]\n");
    }
    if (get && rest == "faults") return Json(FaultsJson(pages.faults()));
    if (post && rest == "faults") {
      const std::string page = Param(params, "page");
      if (page.empty()) throw std::invalid_argument("page must name a page path or *");
      // The parameters are read before setFault runs, so a bad one leaves the faults already set
      // untouched.
      pages.setFault(page, FaultFromParams(params));
      return Plain(200, "ok\n");
    }
    if ((post && rest == "faults/clear") || (method == "DELETE" && rest == "faults")) {
      // The page may be left out here, unlike when setting a fault; clearFaults then gets an empty
      // string.
      pages.clearFaults(Param(params, "page"));
      return Plain(200, "ok\n");
    }
    if (get && rest == "clock") return Plain(200, IsoMoment(pages.localNow()) + "\n");
    if (post && rest == "clock") {
      const auto at = ParseIsoMoment(Param(params, "at"));
      if (!at) throw std::invalid_argument("at must be a local moment YYYY-MM-DDTHH:MM:SS");
      pages.freezeClock(*at);
      return Plain(200, "ok\n");
    }
    if (post && rest == "clock/advance") {
      pages.advanceClock(std::chrono::minutes(IntParam(params, "minutes")));
      return Plain(200, "ok\n");
    }
    if (post && rest == "reset") {
      pages.reset();
      return Plain(200, "ok\n");
    }
  } catch (const std::invalid_argument& e) {
    return Plain(400, std::string(e.what()) + "\n");
  }
  // A known path with the wrong method also ends here, as 404 rather than 405.
  return Plain(404, "no such control path\n");
}

}  // namespace vlrs::sim
