#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "mini_json.h"
#include "sim_process.h"

namespace vlrs::sim::testing {

inline constexpr std::string_view kDomain = "reseller.example.net";
inline constexpr std::string_view kForm = "application/x-www-form-urlencoded";
inline const LocalDateTime kScrambleTime{2026, 12, 18, 1, 5, 30};

// The accounts every gateway process of these tests starts with.
std::vector<std::string> StandardAccountArgs();

// UrlEncode(ScramblePassword(password)) at a fixed moment and insertion point.
std::string ScrambledField(std::string_view password, double u = 0.5);
// "&user=U&passwd=SCRAMBLED" with the user as the non-login requests send it: Windows-1252, not encoded.
std::string Credentials(std::string_view user, std::string_view password);
// "&ResellerDomain=" and the encoded domain.
std::string DomainField(std::string_view domain = kDomain);

using Record = std::vector<std::pair<std::string, std::string>>;
// MMCellData as the row-wise send writes it: every entry (with its leading STX) encoded on its own,
// literal DEL bytes between records.
std::string CellDataPerEntry(const std::vector<Record>& records);
// MMCellData as the grouped and filtered sends write it: the whole field encoded at once.
std::string CellDataWhole(const std::vector<Record>& records);

struct Reply {
  bool ok = false;  // an HTTP answer came in full
  int status = 0;
  std::string body;
  std::string contentType;
};

Reply Post(const std::string& baseUrl, std::string_view path, std::string_view body,
           std::string_view contentType = kForm);
Reply Get(const std::string& baseUrl, std::string_view pathAndQuery);

// One gateway process for the whole suite, reset before every test.
class SimSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static const std::string& base();
  static Reply page(std::string_view pagePath, std::string_view body);  // POST "/" + pagePath
  static Reply control(std::string_view path, const std::map<std::string, std::string>& params = {});
  static Reply controlGet(std::string_view pathAndQuery);
  static Json outbox();
  static Json requests();
  static long long balance(const std::string& user);

 private:
  static std::unique_ptr<SimProcess> process_;
};

}  // namespace vlrs::sim::testing
