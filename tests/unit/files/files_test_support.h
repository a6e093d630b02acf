/*
 * Gives file tests readable values, a sink that remembers and a folder that cleans up after
 * itself. A test writes bytes into a TempDir, runs a reader on the path with a RecordingSink, and
 * then looks cells up by sheet, row and column. The PrintTo overloads let GoogleTest show values
 * in failures; they must stay in the namespace of the types they print to be found.
 */
#pragma once
// Shared by the files unit and integration tests: readable failure output and a sink that records.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/cell_value.h"
#include "platform/workbook_sink.h"

namespace vlrs {

inline void PrintTo(const LocalDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
}

inline void PrintTo(const CellValue& v, std::ostream* os) {
  // Each accessor is called only under its own kind; an Error prints its text, such as #N/A.
  switch (v.kind()) {
    case CellValue::Kind::Empty:
      *os << "Empty";
      break;
    case CellValue::Kind::Number:
      *os << "Number(" << v.number() << ")";
      break;
    case CellValue::Kind::DateTime:
      *os << "Date(";
      PrintTo(v.date(), os);
      *os << ")";
      break;
    case CellValue::Kind::Text:
      *os << "Text(\"" << v.text() << "\")";
      break;
    case CellValue::Kind::Boolean:
      *os << "Boolean(" << v.boolean() << ")";
      break;
    case CellValue::Kind::Error:
      *os << "Error(" << v.error().text << ")";
      break;
  }
}

// Without a time the result is midnight. The parts are passed by position and not checked here.
inline LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return LocalDateTime{y, mo, d, h, mi, s};
}

// Keeps what a reader delivers, by sheet and address.
class RecordingSink : public WorkbookSink {
 public:
  struct Sheet {
    std::string name;
    std::map<std::pair<int, int>, CellData> cells;  // (row, column)
    bool hidden = false;
  };

  // The name is copied, because the view need not outlive the call.
  void beginSheet(std::string_view name) override { sheets.push_back(Sheet{std::string(name), {}}); }
  // A second cell at the same address replaces the first, so the map's size counts distinct
  // addresses.
  void cell(const CellAddress& a, CellData&& data) override {
    // A cell that arrives before any sheet opens a nameless one, since back() needs an element.
    if (sheets.empty()) beginSheet("");
    sheets.back().cells[{a.row, a.column}] = std::move(data);
  }
  void activateSheet(int position) override { active = position; }
  // Applies to the sheet begun last, so one must have been begun.
  void hideSheet() override { sheets.back().hidden = true; }

  // The sheet index counts from 0 and throws when out of range; an absent cell gives null. The
  // pointer refers into this sink and must not outlive it.
  const CellData* find(std::size_t sheet, int row, int column) const {
    const auto& cells = sheets.at(sheet).cells;
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
  }

  std::vector<Sheet> sheets;
  int active = 0;
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("vlrs-files-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the original still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto p = path_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is handed out.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // Names of the files in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      out.push_back(e.path().filename().string());
    // Directory iteration has no defined order, and tests compare the whole list.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path FilesData(const std::string& name) {
  // The build must define this macro for every source that includes the header.
  return std::filesystem::path(VLRS_TEST_DATA_DIR) / "files" / name;
}

}  // namespace vlrs
