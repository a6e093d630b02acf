#pragma once
#include <filesystem>

namespace vlrs {

// What the first bytes of a file say it is, whatever its name.
enum class WorkbookContainer { Zip, OleCompound, Other };
WorkbookContainer SniffWorkbookContainer(const std::filesystem::path& file);

// An encrypted Office package is a compound file with an "EncryptionInfo" stream.
bool HasOleEncryptionInfo(const std::filesystem::path& file);

}  // namespace vlrs
