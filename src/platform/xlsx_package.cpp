/*
 * Turns the name of a package part into the name of its relationships part, reads that XML out of
 * the archive and returns the entries with internal targets resolved to part names.
 * ReadRelationships drives the work: it opens the part as a stream, and the handler appends one
 * entry to the caller's result for each Relationship element the parser reports. A missing
 * attribute becomes an empty string rather than an error.
 */
#include "platform/xlsx_package.h"

#include "base/text.h"
#include "platform/xlsx_xml.h"
#include "platform/zip_archive.h"

namespace vlrs {

namespace {

class RelationshipsHandler : public XmlContentHandler {
 public:
  RelationshipsHandler(std::string_view sourcePart, std::vector<XlsxRelationship>& out)
      : sourcePart_(sourcePart), out_(out) {}

  void startElement(std::string_view name, const XmlAttributes& atts) override {
    if (name != "Relationship") return;
    XlsxRelationship rel;
    rel.id = std::string(atts.get("Id").value_or(""));
    rel.type = std::string(atts.get("Type").value_or(""));
    rel.external = EqualsIgnoreCaseAscii(atts.get("TargetMode").value_or(""), "External");
    const std::string_view target = atts.get("Target").value_or("");
    // An external target stays as written: ResolvePartTarget would drop the empty segment between
    // the two slashes of a URL.
    rel.target = rel.external ? std::string(target) : ResolvePartTarget(sourcePart_, target);
    out_.push_back(std::move(rel));
  }
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}

 private:
  // A view and a reference, not copies: the handler must not outlive the ReadRelationships call
  // that owns both.
  std::string_view sourcePart_;
  std::vector<XlsxRelationship>& out_;
};

}  // namespace

std::string RelationshipsPartOf(std::string_view partName) {
  while (!partName.empty() && partName.front() == '/') partName.remove_prefix(1);
  const auto slash = partName.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(partName) + ".rels";
  return std::string(partName.substr(0, slash)) + "/_rels/" + std::string(partName.substr(slash + 1)) +
         ".rels";
}

std::string ResolvePartTarget(std::string_view sourcePart, std::string_view target) {
  std::vector<std::string> segments;
  if (!target.empty() && (target.front() == '/' || target.front() == '\\')) {
    target.remove_prefix(1);
  } else {
    const auto slash = sourcePart.rfind('/');
    if (slash != std::string_view::npos) {
      for (auto& s : Split(sourcePart.substr(0, slash), "/")) {
        if (!s.empty()) segments.push_back(std::move(s));
      }
    }
  }
  const std::string normalized = ReplaceAll(target, "\\", "/");
  for (auto& s : Split(normalized, "/")) {
    if (s.empty() || s == ".") continue;
    if (s == "..") {
      // A ".." at the root is ignored: "../../../a.png" from "xl/worksheets/sheet1.xml" gives
      // "a.png".
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(std::move(s));
  }
  std::string out;
  for (const auto& s : segments) {
    if (!out.empty()) out.push_back('/');
    out += s;
  }
  return out;
}

bool IsRelationshipType(std::string_view typeUri, std::string_view kind) {
  // The character before the kind is read below, so the URI must be at least one longer.
  if (typeUri.size() <= kind.size()) return false;
  return typeUri.substr(typeUri.size() - kind.size()) == kind &&
         typeUri[typeUri.size() - kind.size() - 1] == '/';
}

std::vector<XlsxRelationship> ReadRelationships(const ZipArchive& archive, std::string_view sourcePart) {
  std::vector<XlsxRelationship> out;
  const std::string relsPart = RelationshipsPartOf(sourcePart);
  if (!archive.contains(relsPart)) return out;
  ZipEntryStream stream = archive.open(relsPart);
  RelationshipsHandler handler(sourcePart, out);
  ParseXmlPart(stream, handler, archive.file());
  return out;
}

}  // namespace vlrs
