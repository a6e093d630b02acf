#include "cli/workbook_save.h"

#include "base/runtime_error.h"
#include "cli/cli_error.h"
#include "cli/session.h"

namespace vlrs::cli {

std::string SaveWorkbook(Session& session, Workbook& book,
                         const std::optional<std::filesystem::path>& output) {
  const std::string path = output ? output->string() : book.path();
  try {
    if (output) {
      session.app().saveAs(book, path);
    } else {
      session.app().save(book);
    }
  } catch (const RuntimeError& e) {
    throw CliError("cannot save " + path + ": " + e.description());
  }
  return path;
}

}  // namespace vlrs::cli
