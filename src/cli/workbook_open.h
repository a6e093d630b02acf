#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vlrs {
class MemoryWorkbook;
}

namespace vlrs::cli {

class Session;

// Opens a workbook file into the session's host (it becomes the active workbook) and activates the
// named sheet. Throws CliError when the file cannot be opened or has no such sheet.
MemoryWorkbook& OpenWorkbook(Session& session, const std::filesystem::path& path, bool readOnly,
                             const std::optional<std::string>& sheet);

}  // namespace vlrs::cli
