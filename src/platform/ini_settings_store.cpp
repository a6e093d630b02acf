/*
 * Keeps settings as escaped text on disk and their parsed form in memory. A read compares the
 * file's stamp with that of the last load and parses again only when they differ. A save goes past
 * that cache: it merges one value into what the disk holds, renders the whole map and swaps the
 * file. The cache takes the new state only after the swap, so a failed save leaves it alone. Parse
 * relies on the escapes Render writes, so a character given a meaning in one needs handling in the
 * other.
 */
#include "platform/ini_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/runtime_error.h"
#include "platform/user_dirs.h"

namespace vlrs {

namespace {

constexpr int kErrPathFileAccess = 75;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) {
    // A blank after an escaping backslash belongs to the text.
    std::size_t slashes = 0;
    // Backslashes pair up from the left, so an odd run means the last one escapes the blank. One
    // before the blank keeps it; two are an escaped backslash, and the blank is trimmed.
    for (std::size_t i = s.size() - 1; i > 0 && s[i - 1] == '\\'; --i) ++slashes;
    if (slashes % 2 == 1) break;
    s.remove_suffix(1);
  }
  return s;
}

// Position of the first `c` not taken by an escape, or npos.
std::size_t FindUnescaped(std::string_view s, char c) {
  // Skips the character after each backslash: in "a\=b=c" the "=" at 2 is passed over and 4 is
  // returned. A backslash at the very end just ends the search.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

using Values = std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>>;

// Never fails: what it cannot understand is skipped line by line. A section that appears twice is
// merged, and of two equal keys the later one wins.
Values Parse(std::string_view text) {
  Values values;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Values::mapped_type* current = nullptr;
  std::size_t pos = 0;
  // The last line needs no line break: end becomes the text's size, pos goes one past it and the
  // loop stops.
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Cleared before the header is checked, so keys under a damaged header are dropped instead
      // of landing in the section above.
      current = nullptr;
      if (line.size() < 2 || line.back() != ']') continue;
      const auto inner = line.substr(1, line.size() - 2);
      // Searched before unescaping, since a "/" inside a name is written "\/" and would look like
      // the separator afterwards.
      const auto slash = FindUnescaped(inner, '/');
      if (slash == std::string_view::npos) continue;
      auto app = UnescapeIniText(inner.substr(0, slash));
      auto section = UnescapeIniText(inner.substr(slash + 1));
      if (!app || !section || app->empty() || section->empty()) continue;
      // The pointer stays good while more sections are added, because a std::map does not move its
      // elements.
      current = &values[{std::move(*app), std::move(*section)}];
      continue;
    }
    if (current == nullptr) continue;  // a key outside any section
    // Only the first free "=" splits the line, so a hand-written "k=a=b" gives "k" the value
    // "a=b".
    const auto eq = FindUnescaped(line, '=');
    if (eq == std::string_view::npos) continue;
    auto key = UnescapeIniText(TrimBlanks(line.substr(0, eq)));
    auto value = UnescapeIniText(TrimBlanks(line.substr(eq + 1)));
    if (!key || !value || key->empty()) continue;
    (*current)[std::move(*key)] = std::move(*value);
  }
  return values;
}

// Nothing when the file cannot be read (a missing file reads as no values).
std::optional<Values> ReadValues(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // Only a file known to be missing counts as empty. If the check itself fails, the result is
    // nothing, which keeps save() from writing over it.
    if (!std::filesystem::exists(file, ec) && !ec) return Values{};
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return Parse(ss.str());
}

// Writes sections and keys in map order, so equal values give equal text. Only parsed values are
// here, so comments and skipped lines do not outlive a save.
std::string Render(const Values& values) {
  std::string out;
  for (const auto& [names, keys] : values) {
    if (!out.empty()) out += "\n";
    out += "[" + EscapeIniText(names.first) + "/" + EscapeIniText(names.second) + "]\n";
    for (const auto& [key, value] : keys) out += EscapeIniText(key) + "=" + EscapeIniText(value) + "\n";
  }
  return out;
}

[[noreturn]] void ThrowSaveError(const std::filesystem::path& file, int err) {
  throw RuntimeError(kErrPathFileAccess,
                     "The settings cannot be saved to " + file.string() + ": " + std::strerror(err) + ".");
}

}  // namespace

std::string EscapeIniText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    // Blanks need an escape only at the ends, where TrimBlanks would take them: "a b " becomes "a
    // b\s", and a single blank is "\s".
    const bool atEdge = i == 0 || i + 1 == text.size();
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '=':
      case '[':
      case ']':
      case '/':
        out += '\\';
        out += c;
        break;
      case ' ':
        out += atEdge ? "\\s" : " ";
        break;
      case ';':
      case '#':
        // Only a leading ";" or "#" would make Parse take the line for a comment.
        if (i == 0) out += '\\';
        out += c;
        break;
      default:
        // The unsigned value matters: bytes from 0x80 up, as in UTF-8 text, pass unchanged, where
        // a signed char would count as below 0x20. Byte 0x1F becomes "\x1F".
        if (u < 0x20 || u == 0x7F) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::optional<std::string> UnescapeIniText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 's':
        out += ' ';
        break;
      case 'x': {
        // Both digits must be there: "\x4" has size 3 with i at 1 and is refused, while "\x41"
        // gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      case '\\':
      case '=':
      case '[':
      case ']':
      case '/':
      case ';':
      case '#':
        out += text[i];
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

IniSettingsStore::IniSettingsStore(std::filesystem::path directory)
    : dir_(std::move(directory)), file_(dir_ / kFileName) {}

IniSettingsStore::Stamp IniSettingsStore::currentStamp() const {
  struct stat st {};
  // Any failure of stat gives the stamp of a missing file.
  if (::stat(file_.c_str(), &st) != 0) return {};
  Stamp s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.mtimeSec = st.st_mtim.tv_sec;
  s.mtimeNsec = st.st_mtim.tv_nsec;
  return s;
}

void IniSettingsStore::reloadIfChanged() const {
  // Taken before reading, so a change made during the read leaves an older stamp behind and the
  // next call loads again.
  const Stamp now = currentStamp();
  if (loaded_ && now == stamp_) return;
  // An unreadable file is remembered as empty too, and is not tried again until its stamp changes.
  values_ = now.exists ? ReadValues(file_).value_or(Values{}) : Values{};
  stamp_ = now;
  loaded_ = true;
}

std::string IniSettingsStore::read(std::string_view application, std::string_view section,
                                   std::string_view key, std::string_view defaultValue) const {
  reloadIfChanged();
  const auto s = values_.find({std::string(application), std::string(section)});
  if (s == values_.end()) return std::string(defaultValue);
  const auto k = s->second.find(std::string(key));
  // A key stored with an empty value returns that empty text, not the default.
  return k == s->second.end() ? std::string(defaultValue) : k->second;
}

void IniSettingsStore::save(std::string_view application, std::string_view section, std::string_view key,
                            std::string_view text) {
  // Parse skips empty names, so such a setting would be written but never read back.
  if (application.empty() || section.empty() || key.empty()) {
    throw RuntimeError(kErrPathFileAccess, "A setting needs an application, a section and a key name.");
  }
  EnsurePrivateDir(dir_);
  // Start from what is on disk now, so a value another process saved meanwhile is kept.
  std::optional<Values> onDisk = ReadValues(file_);
  // Writing over a file that cannot be read would lose every other setting in it.
  if (!onDisk) {
    throw RuntimeError(kErrPathFileAccess,
                       "The settings cannot be saved: " + file_.string() + " exists but cannot be read.");
  }
  Values values = std::move(*onDisk);
  values[{std::string(application), std::string(section)}][std::string(key)] = std::string(text);
  writeFile(values);
  values_ = std::move(values);
  // The stamp of the file just written spares the next read a parse.
  stamp_ = currentStamp();
  loaded_ = true;
}

void IniSettingsStore::writeFile(const Values& values) {
  const std::string content = Render(values);
  // In the same folder because rename() replaces a file in one step only within one file system.
  std::string tmp = (dir_ / (std::string(kFileName) + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());  // created with mode 0600
  if (fd < 0) ThrowSaveError(file_, errno);
  // Takes the error as an argument because close and unlink may overwrite errno.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    ThrowSaveError(file_, err);
  };
  if (::fchmod(fd, 0600) != 0) fail(errno);
  std::size_t done = 0;
  while (done < content.size()) {
    // A write may take only part of the content; done moves on by what was accepted.
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, or a crash could leave the final name on a file whose content never
  // reached the disk.
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    // Not through fail(), which would close the descriptor a second time.
    const int err = errno;
    ::unlink(tmp.c_str());
    ThrowSaveError(file_, err);
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    ThrowSaveError(file_, err);
  }
  // Make the rename itself durable.
  const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new file is already in place, so a failure here is not reported.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace vlrs
