// The gateway's reply to the template request: saved templates and sender IDs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "send/template_reply.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

// Takes the input as a whole reply, parses it and aborts when the result breaks the marker rules.
// Expected output is not needed, because the checks compare the parsed values only with the marker
// constants and with emptiness.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply = vlrs::fuzz::AsText(data, size);
  const vlrs::TemplateReply parsed = vlrs::ParseTemplateReply(reply);
  // One marker in the reply is enough to skip this check, since some result may then be right.
  if (reply.find(vlrs::kMsgTextMarker) == std::string_view::npos &&
      reply.find(vlrs::kSenderIdsMarker) == std::string_view::npos) {
    VLRS_FUZZ_CHECK(parsed.templates.empty() && parsed.senderIds.empty());
  }
  for (const auto& t : parsed.templates) {
    VLRS_FUZZ_CHECK(t.name.find(vlrs::kMsgNameMarker) == std::string::npos);
    VLRS_FUZZ_CHECK(t.text.find(vlrs::kMsgTextMarker) == std::string::npos);
  }
  for (const auto& id : parsed.senderIds) {
    VLRS_FUZZ_CHECK(!id.empty());
    VLRS_FUZZ_CHECK(id.find(vlrs::kSenderIdMarker) == std::string::npos);
  }
  return 0;
}
