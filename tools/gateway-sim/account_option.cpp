/*
 * Turns colon-separated account text into SimAccount values, either from a single spec or from a
 * file with one per line. Bad input is reported by std::invalid_argument throughout; the file
 * reader catches the one from a line and rethrows it with the file name and line number in front,
 * so the first bad line ends the whole read.
 */
#include "account_option.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/text.h"

namespace vlrs::sim {

namespace {

std::int64_t ParseBalance(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr check refuses trailing characters such as "12x", and ec catches values too large for
  // 64 bits.
  if (text.empty() || ec != std::errc{} || ptr != end || value < 0) {
    throw std::invalid_argument("balance must be a whole number >= 0, not \"" + std::string(text) + "\"");
  }
  return value;
}

bool ParseBlocked(std::string_view text) {
  const std::string t = ToLowerAscii(text);
  if (t.empty() || t == "0" || t == "no" || t == "false") return false;
  if (t == "1" || t == "yes" || t == "true") return true;
  throw std::invalid_argument("blocked must be 0 or 1, not \"" + std::string(text) + "\"");
}

}  // namespace

SimAccount ParseAccountSpec(std::string_view spec) {
  const auto parts = Split(spec, ":");
  if (parts.size() < 2 || parts.size() > 5) {
    throw std::invalid_argument("an account is user:password[:balance[:blocked[:SENDER1,SENDER2]]]");
  }
  SimAccount account;
  account.user = parts[0];
  if (account.user.empty()) throw std::invalid_argument("an account needs a user name");
  account.password = parts[1];
  // An empty field keeps the default balance, so later fields can still be given: "ann:pw::1:A,,B"
  // is a blocked account with the default balance and senders A and B.
  if (parts.size() > 2 && !parts[2].empty()) account.balance = ParseBalance(parts[2]);
  if (parts.size() > 3) account.blocked = ParseBlocked(parts[3]);
  if (parts.size() > 4) {
    for (auto& id : Split(parts[4], ",")) {
      if (!id.empty()) account.senderIds.push_back(std::move(id));
    }
  }
  return account;
}

std::vector<SimAccount> ReadAccountsFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read the accounts file " + file.string());
  std::vector<SimAccount> accounts;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    try {
      // The untrimmed line is parsed, so spaces at either end stay part of the user name, password
      // or other field; trimming serves only the blank and "#" tests.
      accounts.push_back(ParseAccountSpec(line));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(file.string() + ":" + std::to_string(lineNumber) + ": " + e.what());
    }
  }
  return accounts;
}

}  // namespace vlrs::sim
