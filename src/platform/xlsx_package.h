#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

class ZipArchive;

// One relationship of a package part, its target resolved to a part name.
struct XlsxRelationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // part name without a leading "/", "xl/worksheets/sheet1.xml"
  bool external = false;
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelationshipsPartOf(std::string_view partName);

// A relationship target as a part name: absolute targets ("/xl/worksheets/sheet1.xml") from the package
// root, relative ones ("worksheets/sheet1.xml", "../media/a.png") from the source part's folder.
std::string ResolvePartTarget(std::string_view sourcePart, std::string_view target);

// True when the type URI ends in "/<kind>" ("officeDocument", "worksheet", "sharedStrings" ...), for
// transitional and strict packages alike.
bool IsRelationshipType(std::string_view typeUri, std::string_view kind);

// The relationships of a part; none when it has no relationships part.
std::vector<XlsxRelationship> ReadRelationships(const ZipArchive& archive, std::string_view sourcePart);

}  // namespace vlrs
