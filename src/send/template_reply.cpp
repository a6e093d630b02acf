/*
 * Cuts a reply into templates and sender IDs by searching for its text markers. Both readers share
 * one splitter, which hands over only pieces closed by their marker, so a record cut off at the
 * end is dropped. They append to the same result independently, so either section can be missing.
 */
#include "send/template_reply.h"

namespace vlrs {

namespace {

// Calls `piece` for every text that is followed by `marker`; the rest after the last marker is not a
// piece.
template <class Fn>
void ForEachTerminatedPiece(std::string_view text, std::string_view marker, Fn piece) {
  std::size_t start = 0;
  // Searching on from behind the last marker keeps pieces from overlapping: "A|sid|B|sid|C" gives
  // A and B.
  for (std::size_t end = text.find(marker); end != std::string_view::npos; end = text.find(marker, start)) {
    piece(text.substr(start, end - start));
    start = end + marker.size();
  }
}

void ReadTemplates(std::string_view reply, TemplateReply& out) {
  ForEachTerminatedPiece(reply, kMsgTextMarker, [&](std::string_view record) {
    const std::size_t nameEnd = record.find(kMsgNameMarker);
    if (nameEnd == std::string_view::npos) return;
    out.templates.push_back({std::string(record.substr(0, nameEnd)),
                             std::string(record.substr(nameEnd + kMsgNameMarker.size()))});
  });
}

void ReadSenderIds(std::string_view reply, TemplateReply& out) {
  const std::size_t marker = reply.find(kSenderIdsMarker);
  if (marker == std::string_view::npos) return;
  std::string_view section = reply.substr(marker + kSenderIdsMarker.size());
  // A second section marker ends the ID list, and whatever follows it is ignored.
  const std::size_t second = section.find(kSenderIdsMarker);
  if (second != std::string_view::npos) section = section.substr(0, second);
  ForEachTerminatedPiece(section, kSenderIdMarker, [&](std::string_view id) {
    if (!id.empty()) out.senderIds.emplace_back(id);
  });
}

}  // namespace

TemplateReply ParseTemplateReply(std::string_view reply) {
  TemplateReply out;
  if (reply.find(kMsgTextMarker) != std::string_view::npos) ReadTemplates(reply, out);
  ReadSenderIds(reply, out);
  return out;
}

}  // namespace vlrs
