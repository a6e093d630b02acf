/*
 * Opens a workbook through the session's application and, when a sheet is named, makes that sheet
 * the active one.
 */
#include "cli/workbook_open.h"

#include "base/runtime_error.h"
#include "cli/cli_error.h"
#include "cli/session.h"

namespace vlrs::cli {

MemoryWorkbook& OpenWorkbook(Session& session, const std::filesystem::path& path, bool readOnly,
                             const std::optional<std::string>& sheet) {
  MemoryWorkbook* book = nullptr;
  try {
    book = &session.app().open(path.string(), readOnly);
  } catch (const RuntimeError& e) {
    throw CliError("cannot open " + path.string() + ": " + e.description());
  }
  if (sheet) {
    Sheet* s = book->sheetByName(*sheet);
    // The workbook is already open at this point; a missing sheet throws without closing it.
    if (s == nullptr) throw CliError(path.string() + " has no sheet named " + *sheet);
    book->activate(*s);
  }
  return *book;
}

}  // namespace vlrs::cli
