#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ports/settings_store.h"

namespace vlrs {

// Settings in an INI file, one section per application and section ("[DOZ_IzazureduruExcel/STARTUP]"),
// values escaped so that line breaks, "=", backslashes and blanks at either end survive. Every save
// re-reads the file, then writes a temporary file in the same folder, syncs it and renames it over the
// old one, so a killed save leaves the previous file whole. File mode 0600, folder mode 0700.
// A missing or unreadable file reads as defaults; a damaged line is skipped.
class IniSettingsStore : public SettingsStore {
 public:
  inline static constexpr const char* kFileName = "settings.ini";

  // `directory` holds settings.ini (UserConfigDir() in the apps); it is created on the first save.
  explicit IniSettingsStore(std::filesystem::path directory);

  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view defaultValue) const override;
  // Throws RuntimeError when the file cannot be written; the previous file then stays as it was.
  void save(std::string_view application, std::string_view section, std::string_view key,
            std::string_view text) override;

  const std::filesystem::path& filePath() const { return file_; }

 private:
  // (application, section) -> key -> value
  using Values = std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>>;
  // What tells a changed file from the one last read.
  struct Stamp {
    bool exists = false;
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::uintmax_t size = 0;
    long long mtimeSec = 0;
    long long mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
  };

  Stamp currentStamp() const;
  void reloadIfChanged() const;
  void writeFile(const Values& values);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  mutable Values values_;
  mutable Stamp stamp_;
  mutable bool loaded_ = false;
};

// How names and values are written in the file.
std::string EscapeIniText(std::string_view text);
// Nothing when the text holds a broken escape.
std::optional<std::string> UnescapeIniText(std::string_view text);

}  // namespace vlrs
