#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "gateway/do_not_send_list.h"
#include "ports/clock.h"

namespace vlrs::cli {

// One number read from an import file, with where it stood.
struct ImportedLine {
  std::size_t line = 0;  // 1-based: the line of a text file, the row of a .csv or .xlsx
  std::string text;
};

// The numbers of an import file: the first column of a .csv, .xlsx, .xlsm or .xls (its first sheet),
// else one per line of UTF-8 text. Empty lines and cells are passed over. Throws CliError when the
// file cannot be read.
std::vector<ImportedLine> ReadImportFile(const std::filesystem::path& file);

// `vlrs do-not-send add|remove|list|import|export` on `list`. Gives the exit status; throws CliError
// (a number that is no number: usage) and RuntimeError (the list cannot be read or written).
int RunDoNotSendOn(DoNotSendList& list, const DoNotSendOptions& o, const Clock& clock, std::ostream& out,
                   std::ostream& err);

// The same on the user's own list, in the journal's file.
int RunDoNotSend(const DoNotSendOptions& o, std::ostream& out, std::ostream& err);

}  // namespace vlrs::cli
