#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// Markers of the gateway's reply to the template request.
inline constexpr std::string_view kMsgNameMarker = "|msg_name|";
inline constexpr std::string_view kMsgTextMarker = "|msg_text|";
inline constexpr std::string_view kSenderIdsMarker = "|SenderIDs_Data|";
inline constexpr std::string_view kSenderIdMarker = "|sid|";

struct SavedTemplate {
  std::string name;
  std::string text;
  bool operator==(const SavedTemplate&) const = default;
};

struct TemplateReply {
  std::vector<SavedTemplate> templates;
  std::vector<std::string> senderIds;
};

// Reads "name|msg_name|text|msg_text|..." followed by "|SenderIDs_Data|ID|sid|ID|sid|"; either section
// may be absent. A reply with neither marker (a status code, an error text, nothing) gives nothing.
// A template record without "|msg_name|" and an empty sender ID carry nothing usable and are skipped.
TemplateReply ParseTemplateReply(std::string_view reply);

}  // namespace vlrs
