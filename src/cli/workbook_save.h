#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vlrs {
class MemoryWorkbook;
}

namespace vlrs::cli {

class Session;

// Where a command saves the workbook: `output`, else the file it came from. A .csv holds one sheet,
// so a command that adds a sheet to a workbook read from a .csv saves a new .xlsx beside it instead
// (the .csv's name with .xlsx, or the first free "NAME (2).xlsx" ...), never over the .csv.
std::filesystem::path SaveTarget(const MemoryWorkbook& book,
                                 const std::optional<std::filesystem::path>& output, bool addsSheet);

// Throws CliError with the reason when the workbook could not be saved as `target` (a format that
// cannot be written, a read-only source); a command checks this before it asks the gateway.
void CheckCanSave(Session& session, MemoryWorkbook& book, const std::filesystem::path& target);

// Saves the workbook as `target` the way the desktop host does: an existing file is replaced only
// after the question (--yes, --no or the terminal) and kept as NAME.bak.EXT first; declined, the
// workbook goes to a free name beside it. Gives the path written. Throws CliError with the host's
// reason when it cannot.
std::string SaveWorkbook(Session& session, MemoryWorkbook& book, const std::filesystem::path& target);

}  // namespace vlrs::cli
