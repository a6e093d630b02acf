/*
 * Turns an .xlsx package into a stream of sink calls. The relationships lead to the workbook part,
 * whose sheet list sets the order of everything after it; the shared strings and styles are read
 * before the sheets because cells refer to both by index. The string table, the styles and the
 * remaining cell budget are shared by all sheets, while the features to report are gathered along
 * the way from part names, the workbook, the styles and the sheets. The sink gets the string table
 * before the first sheet and the active sheet last.
 */
#include "platform/xlsx_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/workbook_file_error.h"
#include "platform/workbook_sink_relay.h"
#include "platform/xlsx_package.h"
#include "platform/xlsx_shared_strings.h"
#include "platform/xlsx_sheet_part.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_workbook_part.h"
#include "platform/xlsx_xml.h"

namespace vlrs {

namespace {

constexpr std::string_view kDefaultWorkbookPart = "xl/workbook.xml";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The package's own relationships (the empty part name) come first, so a workbook part stored
// under an unusual name is found; the usual name is only the fallback.
std::string FindWorkbookPart(const ZipArchive& archive) {
  for (const auto& rel : ReadRelationships(archive, "")) {
    if (!rel.external && IsRelationshipType(rel.type, "officeDocument")) return rel.target;
  }
  if (archive.contains(kDefaultWorkbookPart)) return std::string(kDefaultWorkbookPart);
  throw FileReadError(archive.file(), "it is not an .xlsx workbook (it has no workbook part)");
}

// The target of the workbook's relationship of a kind, or the usual part name when the package has
// it without a relationship.
std::string PartOfKind(const std::vector<XlsxRelationship>& rels, std::string_view kind,
                       const ZipArchive& archive, std::string_view usualName) {
  // The first internal relationship of the kind wins. An empty result means the package has no
  // such part, and the caller then goes on without it.
  for (const auto& rel : rels) {
    if (!rel.external && IsRelationshipType(rel.type, kind)) return rel.target;
  }
  return archive.contains(usualName) ? std::string(usualName) : std::string();
}

void NotePackageFeatures(const ZipArchive& archive, WorkbookFeatures& features) {
  for (const auto& name : archive.partNames()) {
    const std::string folded = FoldPartName(name);
    // The prefix reaches into the file name, so "xl/charts/chart1.xml" counts as a chart but
    // "xl/charts/style1.xml" beside it does not.
    if (StartsWith(folded, "xl/charts/chart")) features.add(UnkeptFeature::Charts);
    if (StartsWith(folded, "xl/media/")) features.add(UnkeptFeature::Images);
    if (StartsWith(folded, "xl/comments") || StartsWith(folded, "xl/threadedcomments/")) {
      features.add(UnkeptFeature::Comments);
    }
    if (StartsWith(folded, "xl/vbaproject")) features.add(UnkeptFeature::Macros);
  }
}

}  // namespace

// An error in a later sheet is thrown after the sink has already received the sheets before it.
WorkbookFeatures ReadXlsx(const std::filesystem::path& file, WorkbookSink& sink,
                          const XlsxReadOptions& options) {
  const ZipArchive archive = ZipArchive::Open(file, options.zip);
  WorkbookFeatures features;
  NotePackageFeatures(archive, features);

  const std::string workbookPart = FindWorkbookPart(archive);
  XlsxWorkbookInfo info;
  {
    ZipEntryStream stream = archive.open(workbookPart);
    XlsxWorkbookHandler handler(info);
    ParseXmlPart(stream, handler, file);
  }
  if (info.sheets.empty()) throw FileReadError(file, "the workbook has no sheets");
  if (info.hasDefinedNames) features.add(UnkeptFeature::DefinedNames);

  const std::vector<XlsxRelationship> rels = ReadRelationships(archive, workbookPart);
  // The map points into rels, which must stay unchanged while the sheets are read. When an id
  // occurs twice, emplace keeps the first.
  std::unordered_map<std::string, const XlsxRelationship*> byId;
  for (const auto& rel : rels) byId.emplace(rel.id, &rel);

  auto sharedStrings = std::make_shared<SharedStringTable>();
  // Overlong strings are only noted here; the sheet handler fails when a cell uses one, so an
  // unused one does not stop the reading.
  std::vector<std::size_t> tooLongStrings;
  if (const std::string part = PartOfKind(rels, "sharedStrings", archive, "xl/sharedStrings.xml");
      !part.empty()) {
    ZipEntryStream stream = archive.open(part);
    XlsxSharedStringsHandler handler(*sharedStrings, tooLongStrings);
    // Nearly all of the part is its items: the content scanner reads them, as it reads a sheet's cells.
    XmlParseOptions parse;
    parse.scannedElement = "sst";
    ParseXmlPart(stream, handler, file, parse);
  }
  // The table is handed over complete, before any cell can refer to it by index.
  if (sharedStrings->size() > 0) sink.sharedStrings(sharedStrings);

  XlsxStyles styles;
  if (const std::string part = PartOfKind(rels, "styles", archive, "xl/styles.xml"); !part.empty()) {
    ZipEntryStream stream = archive.open(part);
    XlsxStylesHandler handler(styles);
    ParseXmlPart(stream, handler, file);
    handler.finish();
  }
  if (styles.hasFillsOrBorders) features.add(UnkeptFeature::FillsAndBorders);

  // Every sheet handler counts this same variable down: with a limit of 100 and 60 cells stored
  // from the first sheet, the second may store 40.
  std::uint64_t cellBudget = options.maxCells;
  for (const XlsxSheetEntry& entry : info.sheets) {
    const auto it = byId.find(entry.relationshipId);
    // An external target lies outside the package, so there is no part to open and the sheet
    // counts as missing.
    if (it == byId.end() || it->second->external) {
      throw FileReadError(file, "the part of sheet \"" + entry.name + "\" is missing");
    }
    const XlsxRelationship& rel = *it->second;
    sink.beginSheet(entry.name);
    // hideSheet names no sheet, so it has to follow the beginSheet it belongs to.
    if (entry.hidden) sink.hideSheet();
    if (!IsRelationshipType(rel.type, "worksheet")) {
      // Chart, dialog and macro sheets hold no cells the model can use.
      features.add(UnkeptFeature::ChartSheets);
      continue;
    }
    ZipEntryStream stream = archive.open(rel.target);
    XlsxSheetContext context{*sharedStrings, styles,           info.date1904,  file,
                             entry.name,     options.maxCells, &tooLongStrings};
    // Nearly all of a sheet is its <sheetData>: the content scanner reads it, expat the rest. A large
    // part is parsed on a thread of its own while this one stores the cells; the context, features
    // and budget are the parse's alone until it is over.
    const auto parseSheet = [&](WorkbookSink& into) {
      // The handler is built on the sink it really feeds, the relay or the caller's own, because
      // its constructor asks that sink whether it reads number texts.
      XlsxSheetHandler handler(context, into, features, cellBudget);
      XmlParseOptions parse;
      parse.scannedElement = "sheetData";
      ParseXmlPart(stream, handler, file, parse);
    };
    const std::optional<std::uint64_t> declared = stream.declaredSize();
    // A part that does not declare its size is relayed too, as it may be large. With the default
    // limit of 1,048,576 bytes, a part declaring exactly that is relayed and one declaring a byte
    // less is parsed here.
    if (declared && *declared < options.parseBesideFromBytes) {
      parseSheet(sink);
    } else {
      RelaySinkEvents(sink, parseSheet);
    }
    for (const auto& sheetRel : ReadRelationships(archive, rel.target)) {
      // A drawing relationship does not tell what is drawn. If the package has chart parts the
      // drawing is put down to them, otherwise to images; this needs NotePackageFeatures to have
      // run before.
      if (IsRelationshipType(sheetRel.type, "drawing") && !features.has(UnkeptFeature::Charts)) {
        features.add(UnkeptFeature::Images);
      }
      if (IsRelationshipType(sheetRel.type, "comments")) features.add(UnkeptFeature::Comments);
    }
  }
  // activeTab counts from 0 and the sink from 1, so tab 2 activates the third sheet.
  sink.activateSheet(info.activeTab + 1);
  return features;
}

}  // namespace vlrs
