#pragma once
// A small writer of .xls bytes for the reader's tests: BIFF records, a workbook stream with its
// globals and sheets, and the compound file around it. Only what the tests need; byte fields are
// little-endian as the format wants.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vlrs::xlstest {

inline std::string Le16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Le32(std::uint32_t v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}
inline std::string F64(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return Le32(static_cast<std::uint32_t>(bits)) + Le32(static_cast<std::uint32_t>(bits >> 32));
}
inline std::string Rec(unsigned type, const std::string& data) {
  return Le16(type) + Le16(static_cast<unsigned>(data.size())) + data;
}
// Cell header: row and column (0-based) and the XF index.
inline std::string CellAt(unsigned row, unsigned column, unsigned xf) {
  return Le16(row) + Le16(column) + Le16(xf);
}
// An Excel 97 string with one-byte characters (Latin-1) and a 2-byte count.
inline std::string Str8(const std::string& latin1) {
  return Le16(static_cast<unsigned>(latin1.size())) + std::string(1, '\0') + latin1;
}
// The same with two-byte characters, given as UTF-16 code units.
inline std::string Str16(const std::u16string& text) {
  std::string out = Le16(static_cast<unsigned>(text.size())) + std::string(1, '\1');
  for (const char16_t c : text) out += Le16(c);
  return out;
}
// An Excel 95 string: a 2-byte count and the bytes.
inline std::string Bytes5(const std::string& bytes) {
  return Le16(static_cast<unsigned>(bytes.size())) + bytes;
}

struct XlsSheet {
  std::string name = "Sheet1";
  std::string records;  // cell and other records, without BOF and EOF
  std::uint8_t hidden = 0;
  std::uint8_t kind = 0;
};

struct XlsBook {
  bool biff5 = false;
  std::string globals;  // records between BOF and the BOUNDSHEETs: CODEPAGE, DATEMODE, FORMAT, SST ...
  // Extra cell formats as (font, number format id), XF 1, 2 ... in order; XF 0 is the default.
  std::vector<std::pair<unsigned, unsigned>> xfs;
  std::vector<XlsSheet> sheets{XlsSheet{}};
};

inline std::string Bof(bool biff5, unsigned kind) {
  return Rec(0x0809, Le16(biff5 ? 0x0500 : 0x0600) + Le16(kind) + std::string(biff5 ? 4 : 12, '\0'));
}

inline std::string Font(bool biff5, bool bold, bool italic) {
  std::string name = biff5 ? std::string("\5Arial") : std::string("\5\0Arial", 7);
  return Rec(0x0031, Le16(200) + Le16(italic ? 0x02 : 0) + Le16(0x7FFF) + Le16(bold ? 700 : 400) + Le16(0) +
                         std::string(1, '\0') + std::string(3, '\0') + name);
}

// The workbook stream: globals (fonts 0 regular, 1 bold, 2 italic; the XFs; what `globals` holds;
// one BOUNDSHEET a sheet), then each sheet.
inline std::string WorkbookStream(const XlsBook& book) {
  std::string globals = Bof(book.biff5, 0x0005) + book.globals;
  globals += Font(book.biff5, false, false) + Font(book.biff5, true, false) + Font(book.biff5, false, true);
  const std::size_t xfSize = book.biff5 ? 16 : 20;
  globals += Rec(0x00E0, Le16(0) + Le16(0) + std::string(xfSize - 4, '\0'));
  for (const auto& [font, format] : book.xfs) {
    globals += Rec(0x00E0, Le16(font) + Le16(format) + std::string(xfSize - 4, '\0'));
  }
  std::vector<std::string> bodies;
  std::size_t boundSheets = 0;
  for (const XlsSheet& s : book.sheets) {
    bodies.push_back(Bof(book.biff5, s.kind == 2 ? 0x0020 : 0x0010) + s.records + Rec(0x000A, ""));
    boundSheets += 4 + 4 + 2 + 1 + s.name.size() + (book.biff5 ? 0 : 1);
  }
  std::size_t offset = globals.size() + boundSheets + 4;  // + EOF
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const XlsSheet& s = book.sheets[i];
    std::string name =
        std::string(1, static_cast<char>(s.name.size())) + (book.biff5 ? "" : std::string(1, '\0')) + s.name;
    globals +=
        Rec(0x0085, Le32(static_cast<std::uint32_t>(offset)) + std::string(1, static_cast<char>(s.hidden)) +
                        std::string(1, static_cast<char>(s.kind)) + name);
    offset += bodies[i].size();
  }
  globals += Rec(0x000A, "");
  for (const std::string& b : bodies) globals += b;
  return globals;
}

// A compound file (512-byte sectors) holding the streams in the root. Streams under 4,096 bytes go
// to the mini stream as the format wants. Sector 0 is the FAT, 1 the directory, 2 the mini FAT;
// `firstSector` gives, for each stream kept in big sectors, the sector it starts at.
struct CompoundImage {
  std::string bytes;
  std::vector<std::uint32_t> firstSector;
};

inline CompoundImage Compound(const std::vector<std::pair<std::u16string, std::string>>& streams) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
  std::vector<std::uint32_t> fat{kFatSect, kEnd, kEnd};
  std::vector<std::string> sectors(3, std::string(512, '\0'));
  const auto addChain = [&](const std::string& data, std::size_t unit) {
    const auto first = static_cast<std::uint32_t>(sectors.size());
    const std::size_t count = (data.size() + unit - 1) / unit;
    for (std::size_t i = 0; i < count; ++i) {
      std::string s = data.substr(i * unit, unit);
      s.resize(unit, '\0');
      sectors.push_back(s);
      fat.push_back(i + 1 == count ? kEnd : static_cast<std::uint32_t>(sectors.size()));
    }
    return count == 0 ? kEnd : first;
  };
  std::string mini;
  std::vector<std::uint32_t> miniFat;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> starts;  // start, size
  CompoundImage image;
  for (const auto& [name, data] : streams) {
    if (data.size() < 4096) {
      const auto first = static_cast<std::uint32_t>(mini.size() / 64);
      const std::size_t count = (data.size() + 63) / 64;
      for (std::size_t i = 0; i < count; ++i) miniFat.push_back(i + 1 == count ? kEnd : first + i + 1);
      std::string padded = data;
      padded.resize(count * 64, '\0');
      mini += padded;
      starts.emplace_back(count == 0 ? kEnd : first, static_cast<std::uint32_t>(data.size()));
      image.firstSector.push_back(kEnd);
    } else {
      const std::uint32_t first = addChain(data, 512);
      starts.emplace_back(first, static_cast<std::uint32_t>(data.size()));
      image.firstSector.push_back(first);
    }
  }
  const std::uint32_t miniStart = mini.empty() ? kEnd : addChain(mini, 512);
  for (std::size_t i = 0; i < miniFat.size(); ++i) sectors[2].replace(4 * i, 4, Le32(miniFat[i]));
  const auto entry = [](const std::u16string& name, std::uint8_t type, std::uint32_t left,
                        std::uint32_t right, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    std::string e(128, '\0');
    for (std::size_t i = 0; i < name.size(); ++i) e.replace(2 * i, 2, Le16(name[i]));
    e.replace(0x40, 2, Le16(static_cast<unsigned>(2 * (name.size() + 1))));
    e[0x42] = static_cast<char>(type);
    e[0x43] = 1;
    e.replace(0x44, 4, Le32(left));
    e.replace(0x48, 4, Le32(right));
    e.replace(0x4C, 4, Le32(child));
    e.replace(0x74, 4, Le32(start));
    e.replace(0x78, 4, Le32(size));
    return e;
  };
  // The root's children as a chain of right links: 1 -> 2 -> 3.
  std::string dir = entry(u"Root Entry", 5, kFree, kFree, streams.empty() ? kFree : 1, miniStart,
                          static_cast<std::uint32_t>(mini.size()));
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree;
    dir += entry(streams[i].first, 2, kFree, right, kFree, starts[i].first, starts[i].second);
  }
  dir.resize(512, '\0');
  for (std::size_t at = 128 * (streams.size() + 1); at < 512; at += 128)
    dir.replace(at + 0x44, 12, std::string(12, '\xFF'));
  sectors[1] = dir;
  // Sector 0 holds the first 128 FAT entries; a larger file gets more FAT sectors at its end (up to
  // the 109 the header lists, about 7 MB).
  std::vector<std::uint32_t> fatSectors{0};
  while (sectors.size() > fatSectors.size() * 128) {
    fatSectors.push_back(static_cast<std::uint32_t>(sectors.size()));
    sectors.emplace_back(512, '\0');
    fat.push_back(kFatSect);
  }
  if (fatSectors.size() > 109) throw std::length_error("more than the header's 109 FAT sectors");
  fat.resize(fatSectors.size() * 128, kFree);
  for (std::size_t k = 0; k < fatSectors.size(); ++k) {
    std::string fatSector;
    for (std::size_t i = 0; i < 128; ++i) fatSector += Le32(fat[k * 128 + i]);
    sectors[fatSectors[k]] = fatSector;
  }

  std::string header(512, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  header.replace(0x18, 2, Le16(0x3E));
  header.replace(0x1A, 2, Le16(3));
  header.replace(0x1C, 2, Le16(0xFFFE));
  header.replace(0x1E, 2, Le16(9));
  header.replace(0x20, 2, Le16(6));
  header.replace(0x2C, 4, Le32(static_cast<std::uint32_t>(fatSectors.size())));
  header.replace(0x30, 4, Le32(1));
  header.replace(0x38, 4, Le32(4096));
  header.replace(0x3C, 4, Le32(miniFat.empty() ? kEnd : 2));
  header.replace(0x40, 4, Le32(miniFat.empty() ? 0 : 1));
  header.replace(0x44, 4, Le32(kEnd));
  for (std::size_t i = 0; i < 109; ++i) {
    header.replace(0x4C + 4 * i, 4, Le32(i < fatSectors.size() ? fatSectors[i] : kFree));
  }
  image.bytes = header;
  for (const std::string& s : sectors) image.bytes += s;
  return image;
}

inline std::string XlsFile(const XlsBook& book) {
  return Compound({{book.biff5 ? u"Book" : u"Workbook", WorkbookStream(book)}}).bytes;
}

}  // namespace vlrs::xlstest
