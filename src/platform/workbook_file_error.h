#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "base/runtime_error.h"

namespace vlrs {

// Errors of the workbook file adapters: number 1004 as the host raises for a file it cannot use, and a
// description that names the file (not its folder) and the reason.

// "Book1.xlsx" cannot be read: <reason>.
RuntimeError FileReadError(const std::filesystem::path& file, std::string_view reason);
// "Book1.xlsx" cannot be saved: <reason>.
RuntimeError FileSaveError(const std::filesystem::path& file, std::string_view reason);
// "Book1.xlsx" could not be found.
RuntimeError FileNotFoundError(const std::filesystem::path& file);

// 1234567 -> "1,234,567", for limits shown in messages.
std::string GroupedNumber(unsigned long long n);

}  // namespace vlrs
