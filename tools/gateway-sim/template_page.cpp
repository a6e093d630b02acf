// Message templates and sender IDs: load, save and delete on one page.
#include <algorithm>
#include <array>

#include "base/text.h"
#include "gateway_pages.h"

namespace vlrs::sim {

namespace {

constexpr std::array<std::string_view, 4> kMarkers{"|msg_name|", "|msg_text|", "|SenderIDs_Data|", "|sid|"};

// The load reply could not carry a name or text holding one of its markers.
bool HoldsMarker(std::string_view s) {
  // Finds a marker anywhere in the string, so "a|sid|b" counts as holding one.
  return std::any_of(kMarkers.begin(), kMarkers.end(),
                     [&](std::string_view m) { return s.find(m) != std::string_view::npos; });
}

}  // namespace

// The order of the branches decides when a request carries several fields: getMsg=Yes wins over
// delete=Y, and that wins over SaveMsg. Loading changes nothing.
PageReply GatewayPages::templatesPage(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, true, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  AccountState& state = *auth.account;

  if (EqualsIgnoreCaseAscii(form.text("getMsg"), "Yes")) {
    std::string reply;
    // Template "Hi" with text "Dear" and sender ID "ABC" give
    // "Hi|msg_name|Dear|msg_text||SenderIDs_Data|ABC|sid|". With no templates the reply starts at
    // "|SenderIDs_Data|".
    for (const auto& t : state.templates) reply += t.name + "|msg_name|" + t.text + "|msg_text|";
    reply += "|SenderIDs_Data|";
    for (const auto& id : state.account.senderIds) reply += id + "|sid|";
    return TextReply(reply);
  }

  const std::string name = form.text("MsgName");
  // The name must match exactly, letter case and outer blanks included. Delete and save share this
  // iterator, which holds as long as nothing changes the vector in between.
  auto found = std::find_if(state.templates.begin(), state.templates.end(),
                            [&](const SavedTemplate& t) { return t.name == name; });

  if (EqualsIgnoreCaseAscii(form.text("delete"), "Y")) {
    if (found == state.templates.end()) {
      note = "no template of that name";
      return TextReply("Message Not Found!!!");
    }
    state.templates.erase(found);
    return TextReply("Successfully Deleted!!!");
  }

  if (form.has("SaveMsg")) {
    const std::string text = form.text("SaveMsg");
    // Trim serves just this test; the name is stored as sent, so "A" and "A " are two templates.
    if (Trim(name).empty()) {
      note = "empty template name";
      return TextReply("Please Provide Msg Name!!!");
    }
    if (text.empty()) {
      note = "empty template text";
      return TextReply("There is no SMS message found!!!");
    }
    // Checked ahead of both the update and the insert, so a refused save leaves the old text in
    // place.
    if (HoldsMarker(name) || HoldsMarker(text)) {
      note = "template name or text holds a reply marker";
      return TextReply("Invalid Message!!! The name or the text holds a reserved marker.");
    }
    // Saving under an existing name replaces that template's text.
    if (found != state.templates.end()) {
      found->text = text;
      return TextReply("Message Updated Successfully!!!");
    }
    state.templates.push_back({name, text});
    return TextReply("Message Saved Successfully!!!");
  }

  note = "neither getMsg, delete nor SaveMsg";
  return TextReply("<ERROR>");
}

}  // namespace vlrs::sim
