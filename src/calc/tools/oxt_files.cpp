// Writes the configuration and the pictures of the extension that depend on the add-in's own tables:
// Addons.xcu (the menu before Help, the toolbar), CalcWindowState.xcu (the toolbar docked and named) and
// the toolbar faces as PNG files.
//   vlrs-calc-oxt-files OUTPUT_DIR RESELLER_DOMAIN
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "base/text.h"
#include "calc/addon_commands.h"
#include "calc/png_file.h"
#include "shell/toolbar_faces.h"

namespace {

using namespace vlrs::calc;
namespace fs = std::filesystem;

// Side of the square faces in pixels; the same picture is used for the small and the big icon.
constexpr int kFaceSize = 26;

// Only the value is escaped, so the name must be plain text already. The type is fixed to
// xs:string; properties of other types are written out by hand in WindowStateXcu.
std::string Prop(std::string_view name, std::string_view value) {
  return "<prop oor:name=\"" + std::string(name) + "\" oor:type=\"xs:string\"><value>" +
         vlrs::XmlEscape(value) + "</value></prop>";
}

// Builds the address that CalcSession::button later takes apart again: protocol, prefix, then key,
// as in "menu.Login" after the protocol. Both sides use the same tables, so a renamed key stays in
// step once these files are regenerated.
std::string Url(std::string_view prefix, const AddonCommand& c) {
  return std::string(kProtocol) + std::string(prefix) + std::string(c.key);
}

// Relative to the extension's root. The same path goes into Addons.xcu behind %origin% and names
// the file written by main.
std::string FaceFile(const AddonCommand& c) {
  return "images/" + std::string(c.key) + ".png";
}

// Any key not listed gets the play face, so a new toolbar command builds without an error but
// needs a line here for a picture of its own.
vlrs::ui::Image Face(std::string_view key) {
  if (key == "SendSMS") return vlrs::EnvelopeFace(kFaceSize, kFaceSize);
  if (key == "DeliveryReport") return vlrs::ReportSheetFace(kFaceSize, kFaceSize);
  if (key == "CreditsBalance") return vlrs::CoinsFace(kFaceSize, kFaceSize);
  if (key == "ProxySettings") return vlrs::GearFace(kFaceSize, kFaceSize);
  if (key == "FillMobile") return vlrs::PhoneFace(kFaceSize, kFaceSize);
  return vlrs::PlayFace(kFaceSize, kFaceSize);
}

// Ends inside the open component-data tag; each caller adds its oor:name and oor:package and
// closes the tag.
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:component-data xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" ";
constexpr std::string_view kContext = "com.sun.star.sheet.SpreadsheetDocument";

// Writes three sections under AddonUI: the merged menu, the toolbar and the images. Nodes are
// closed by hand, so an added level needs its closing tag in the matching run of "</node>".
std::string AddonsXcu(std::string_view domain) {
  std::string x(kHeader);
  x += "oor:name=\"Addons\" oor:package=\"org.openoffice.Office\">\n<node oor:name=\"AddonUI\">\n";
  // The menu goes before Help through menu merging; a path of its own where there is no Help menu.
  x += "<node oor:name=\"OfficeMenuBarMerging\">\n<node oor:name=\"vnd.vlrs.addin\" oor:op=\"replace\">\n"
       "<node oor:name=\"m1\" oor:op=\"replace\">\n";
  x += Prop("MergePoint", ".uno:HelpMenu") + Prop("MergeCommand", "AddBefore") +
       Prop("MergeCommandParameter", "") + Prop("MergeFallback", "AddPath") + Prop("MergeContext", kContext) +
       "\n<node oor:name=\"MenuItems\">\n<node oor:name=\"menu\" oor:op=\"replace\">\n" +
       Prop("URL", std::string(kProtocol) + "menu") + Prop("Title", domain) + Prop("Target", "_self") +
       "\n<node oor:name=\"Submenu\">\n";
  int n = 0;
  for (const AddonCommand& c : kMenuCommands) {
    char name[16];
    // A separator takes a number of its own: commands A, B and C with a group starting at B become
    // m00, m01 for the separator, m02 and m03. The test on n keeps the menu from starting with a
    // separator.
    if (c.beginGroup && n > 0) {
      std::snprintf(name, sizeof name, "m%02d", n++);
      x += std::string("<node oor:name=\"") + name + "\" oor:op=\"replace\">" +
           Prop("URL", "private:separator") + "</node>\n";
    }
    // Two padded digits keep the names in table order when sorted as text, which holds up to 100
    // entries.
    std::snprintf(name, sizeof name, "m%02d", n++);
    x += std::string("<node oor:name=\"") + name + "\" oor:op=\"replace\">" +
         Prop("URL", Url(kMenuPrefix, c)) + Prop("Title", c.caption) + Prop("Target", "_self") +
         Prop("Context", kContext) + "</node>\n";
  }
  // Closes six levels, from Submenu up to OfficeMenuBarMerging; AddonUI stays open for the toolbar
  // and the images.
  x += "</node>\n</node>\n</node>\n</node>\n</node>\n</node>\n";

  x += "<node oor:name=\"OfficeToolBar\">\n<node oor:name=\"" + std::string(kToolbarNode) +
       "\" oor:op=\"replace\">\n";
  n = 0;
  for (const AddonCommand& c : kToolbarCommands) {
    char name[16];
    std::snprintf(name, sizeof name, "t%02d", n++);
    x += std::string("<node oor:name=\"") + name + "\" oor:op=\"replace\">" +
         Prop("URL", Url(kToolbarPrefix, c)) + Prop("Title", c.caption) + Prop("Target", "_self") +
         Prop("Context", kContext) + "</node>\n";
  }
  x += "</node>\n</node>\n";

  x += "<node oor:name=\"Images\">\n";
  n = 0;
  for (const AddonCommand& c : kToolbarCommands) {
    char name[16];
    std::snprintf(name, sizeof name, "i%02d", n++);
    // A picture is tied to its button by the URL, not by the node name, so this must be the same
    // address as in the toolbar section.
    x += std::string("<node oor:name=\"") + name + "\" oor:op=\"replace\">" +
         Prop("URL", Url(kToolbarPrefix, c)) + "<node oor:name=\"UserDefinedImages\">" +
         Prop("ImageSmallURL", "%origin%/" + FaceFile(c)) + Prop("ImageBigURL", "%origin%/" + FaceFile(c)) +
         "</node></node>\n";
  }
  x += "</node>\n</node>\n</oor:component-data>\n";
  return x;
}

// The state belongs to the toolbar through its resource name, "addon_" followed by kToolbarNode,
// which has to be the node name used in AddonsXcu.
std::string WindowStateXcu(std::string_view domain) {
  std::string x(kHeader);
  x += "oor:name=\"CalcWindowState\" oor:package=\"org.openoffice.Office.UI\">\n"
       "<node oor:name=\"UIElements\"><node oor:name=\"States\">\n"
       "<node oor:name=\"private:resource/toolbar/addon_" +
       std::string(kToolbarNode) + "\" oor:op=\"replace\">\n" + Prop("UIName", domain) +
       "<prop oor:name=\"Docked\" oor:type=\"xs:boolean\"><value>true</value></prop>"
       "<prop oor:name=\"DockingArea\" oor:type=\"xs:int\"><value>0</value></prop>"
       "<prop oor:name=\"DockPos\" oor:type=\"xs:string\"><value>0,2</value></prop>"
       "<prop oor:name=\"Visible\" oor:type=\"xs:boolean\"><value>true</value></prop>"
       "<prop oor:name=\"Style\" oor:type=\"xs:int\"><value>2</value></prop>\n"
       "</node>\n</node></node>\n</oor:component-data>\n";
  return x;
}

bool Write(const fs::path& file, const std::string& bytes) {
  // Binary mode keeps line-end translation on Windows from altering the PNG bytes.
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

// Returns 2 for wrong usage, 1 when a write fails and 0 otherwise. After the first failed write
// the remaining files are skipped, while those already written stay in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vlrs-calc-oxt-files OUTPUT_DIR RESELLER_DOMAIN\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const std::string domain = argv[2];
  // Creates the output directory along with images, so neither has to exist beforehand.
  fs::create_directories(dir / "images");
  bool ok =
      Write(dir / "Addons.xcu", AddonsXcu(domain)) && Write(dir / "WindowState.xcu", WindowStateXcu(domain));
  for (const AddonCommand& c : kToolbarCommands)
    ok = ok && Write(dir / FaceFile(c), vlrs::calc::PngBytes(Face(c.key)));
  if (!ok) std::cerr << "vlrs-calc-oxt-files: cannot write into " << dir << "\n";
  return ok ? 0 : 1;
}
