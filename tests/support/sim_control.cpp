/*
 * Turns each control call into a blocking HTTP request to the gateway on loopback and reads
 * line-format replies back into maps. Queries go through get and commands through post, each with
 * a fresh client, so calls share no connection. A failed request is recorded as a non-fatal test
 * failure and a query then returns an empty result, so the test carries on without data.
 * ParseLines splits at raw newlines and tabs before it unescapes, which keeps escaped ones inside
 * a value from breaking a record.
 */
#include "support/sim_control.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "text_formats.h"

namespace vlrs::testing {

namespace {

// A final newline adds no empty piece: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the empty
// line in the middle.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The inverse of the line format: "\\", "\t", "\n", "\r" and "\xHH".
std::string Unescape(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (v[i] != '\\' || i + 1 >= v.size()) {
      out.push_back(v[i]);
      continue;
    }
    const char c = v[++i];
    if (c == 't') {
      out.push_back('\t');
    } else if (c == 'n') {
      out.push_back('\n');
    } else if (c == 'r') {
      out.push_back('\r');
    } else if (c == 'x' && i + 2 < v.size()) {
      // Two hex digits make one raw byte, so "\xC3\xBF" gives the two bytes of a single UTF-8
      // character. Text that std::stoi cannot read as hex, such as "zz", makes it throw.
      out.push_back(static_cast<char>(std::stoi(std::string(v.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      // An escaped backslash ends here, and so does an unknown or cut-off escape, which loses only
      // its backslash: "\x4" at the end of a value gives "x4".
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::vector<SimControl::Line> SimControl::ParseLines(const std::string& text) {
  std::vector<Line> out;
  for (const std::string& line : SplitLines(text)) {
    Line fields;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find('\t', start);
      if (end == std::string::npos) end = line.size();
      const std::string pair = line.substr(start, end - start);
      const std::size_t eq = pair.find('=');
      // Only the first equals sign splits, so "text=a=b" gives text the value "a=b". A piece
      // without one is skipped, and a repeated key keeps its last value.
      if (eq != std::string::npos) fields[pair.substr(0, eq)] = Unescape(pair.substr(eq + 1));
      start = end + 1;
    }
    // An empty line still adds an empty map, whereas outboxSize leaves empty lines out of its
    // count.
    out.push_back(std::move(fields));
  }
  return out;
}

std::string SimControl::get(const std::string& path) const {
  httplib::Client client("127.0.0.1", port_);
  const auto reply = client.Get(path.c_str());
  if (!reply || reply->status != 200) {
    ADD_FAILURE() << "GET " << path << " failed";
    return {};
  }
  return reply->body;
}

void SimControl::post(const std::string& path, const std::multimap<std::string, std::string>& params) const {
  httplib::Client client("127.0.0.1", port_);
  httplib::Params p(params.begin(), params.end());
  const auto reply = client.Post(path.c_str(), p);
  if (!reply || reply->status != 200) ADD_FAILURE() << "POST " << path << " failed";
}

void SimControl::reset() const {
  post("/_sim/reset", {});
}

void SimControl::freezeClock(const LocalDateTime& at) const {
  post("/_sim/clock", {{"at", sim::IsoMoment(at)}});
}

void SimControl::setFault(std::string_view page, std::string_view kind, std::string_view text,
                          int delayMs) const {
  std::multimap<std::string, std::string> params{
      {"page", std::string(page)}, {"kind", std::string(kind)}, {"text", std::string(text)}};
  if (delayMs > 0) params.emplace("delay_ms", std::to_string(delayMs));
  post("/_sim/faults", params);
}

std::vector<SimControl::Line> SimControl::outbox() const {
  return ParseLines(get("/_sim/outbox?format=lines"));
}

std::size_t SimControl::outboxSize() const {
  std::size_t count = 0;
  for (const std::string& line : SplitLines(get("/_sim/outbox?format=lines"))) {
    if (!line.empty()) ++count;
  }
  return count;
}

std::vector<SimControl::Line> SimControl::requests() const {
  return ParseLines(get("/_sim/requests?format=lines"));
}

std::vector<std::string> SimControl::pages() const {
  std::vector<std::string> out;
  // A record without a page field adds an empty string, so the list keeps one entry per request;
  // requestsTo skips such records.
  for (auto& r : requests()) out.push_back(r["page"]);
  return out;
}

std::vector<int> SimControl::requestsTo(std::string_view page) const {
  std::vector<int> out;
  for (const Line& r : requests()) {
    const auto p = r.find("page");
    const auto seq = r.find("seq");
    if (p == r.end() || p->second != page || seq == r.end()) continue;
    out.push_back(std::stoi(seq->second));
  }
  return out;
}

std::string SimControl::lastBody() const {
  return get("/_sim/requests/last/body");
}

std::string SimControl::body(int seq) const {
  return get("/_sim/requests/" + std::to_string(seq) + "/body");
}

std::string SimControl::lastReply() const {
  return get("/_sim/requests/last/reply");
}

}  // namespace vlrs::testing
