#pragma once
// `vlrs` run as a process against the local gateway (itself a process on an ephemeral loopback
// port), each test with its own settings folder and password file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/temp_dir.h"

namespace vlrs::testing {

// The built `vlrs`: beside the gateway's build folder (build/src/cli/vlrs).
std::string VlrsPath();

// One recipient's copy of a message as the gateway's outbox lists it ("number", "text", "sender", ...).
using OutboxEntry = std::map<std::string, std::string>;

class CliTest : public ::testing::Test {
 protected:
  static constexpr const char* kUser = "bob";
  static constexpr const char* kPassword = "abc";

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // vlrs --gateway URL --config-dir DIR ARGS..., with no password, gateway or proxy in its
  // environment besides `env`.
  ProcessResult vlrs(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                     const std::string& input = "");
  // The same with the account options of `command` put after it: --user bob --password-file F.
  ProcessResult vlrsAs(const std::string& command, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {});

  static const std::string& gatewayUrl();
  std::vector<OutboxEntry> outbox() const;
  // GET or POST of a /_sim/ control path; the reply body.
  std::string control(const std::string& method, const std::string& path, const std::string& body = "") const;

  // A .csv workbook in the test's folder; each row's cells joined by ",".
  std::filesystem::path writeCsv(const std::string& name, const std::vector<std::string>& lines) const;
  const std::filesystem::path& dir() const { return dir_.path(); }
  const std::filesystem::path& passwordFile() const { return passwordFile_; }

 private:
  TempDir dir_;
  std::filesystem::path configDir_;
  std::filesystem::path passwordFile_;
};

// Today as the report command's --from and --to take it: M/D/YYYY.
std::string TodayDayText();

// Every line of `text` that contains `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part);
bool Contains(const std::string& text, const std::string& part);

}  // namespace vlrs::testing
