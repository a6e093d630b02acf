#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vlrs {
class Workbook;
}

namespace vlrs::cli {

class Session;

// Saves the workbook to `output`, or over the file it came from; gives the path written. Throws
// CliError with the host's reason when it cannot.
std::string SaveWorkbook(Session& session, Workbook& book,
                         const std::optional<std::filesystem::path>& output);

}  // namespace vlrs::cli
