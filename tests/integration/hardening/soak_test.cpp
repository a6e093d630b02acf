// Long runs in one process: two hundred sends from one Context against the local gateway, and one
// workbook opened and closed two hundred times through the workbook files adapter. Past the first
// twenty rounds (caches, allocator pools and the like have settled by then) resident memory stays
// flat.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "formkit/frm_display.h"
#include "host_session.h"
#include "integration/transport/loopback.h"
#include "platform/workbook_files_disk.h"
#include "resident_memory.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "support/gateway_suite.h"
#include "support/temp_dir.h"

namespace vlrs::testing {
namespace {

constexpr int kRounds = 200;
constexpr int kWarmUpRounds = 20;
// 8 x 1,048,576 = 8,388,608 bytes, or 8 MB; the check is strict, so growth of exactly this much
// fails.
constexpr std::int64_t kAllowedGrowth = 8 << 20;

// Prints the figures in every build, dividing bytes by 1,048,576 for MB, but checks the growth
// only where resident memory can be trusted to show a leak.
void ReportGrowth(const char* what, std::int64_t afterWarmUp, std::int64_t atEnd) {
  std::printf("%s: resident %.1f MB after %d rounds, %.1f MB after %d (growth %+.1f MB)\n", what,
              afterWarmUp / 1048576.0, kWarmUpRounds, atEnd / 1048576.0, kRounds,
              (atEnd - afterWarmUp) / 1048576.0);
  if (kMemoryFiguresMeanSomething) {
    EXPECT_LT(atEnd - afterWarmUp, kAllowedGrowth) << what << " keeps memory it no longer needs";
  }
}

class SoakTest : public GatewaySuite {
 protected:
  static void SetUpTestSuite() {
    StartGateway(
        {"--account", "alice:secret:100000000", "--reseller-domain", DefaultBuildConstants().resellerDomain});
  }

  ScopedProxyEnvironment env_;
};

TEST_F(SoakTest, TwoHundredSendsFromOneContext) {
  ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
  gateway().reset();
  HostSession host(HostOptions{gateway().baseUrl(), {}, false});
  host.logIn("alice", "secret");
  MemorySheet& sheet = *host.app->newWorkbook(1).activeSheet();
  // Rows 2 to 6 give five numbers, 9800000002 to 9800000006, hence the five messages expected in
  // each round.
  for (int r = 2; r <= 6; ++r) {
    sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
    sheet.setLiteralText({r, 2}, "customer " + std::to_string(r));
  }
  frmSendSMS& form = host.openSendForm();
  form.txtStartRow.setText("2");
  form.txtEndRow.setText("6");
  form.txtMsg.setText("Dear #B#, your order is ready");

  std::int64_t afterWarmUp = 0;
  for (int round = 1; round <= kRounds; ++round) {
    // Without this the recorded boxes would pile up in the memory being measured, and a message
    // from the round before could pass for this round's.
    host.ui->clearBoxes();
    form.cmdSend_Click();
    // Has to come before the check below, which wants no frmDisplay left loaded from one round to
    // the next.
    host.ctx.collectUnloadedForms();
    ASSERT_EQ(host.lastBox(), "5 SMS Messages Sent") << "round " << round;
    ASSERT_FALSE(host.ctx.isFormLoaded<frmDisplay>());
    // The baseline is read at the end of round 20, so the growth covers the remaining 180 rounds.
    if (round == kWarmUpRounds) afterWarmUp = ResidentBytes();
  }
  // The gateway was reset at the start, so 5 x 200 = 1000 messages must be there, one set for each
  // round.
  EXPECT_EQ(gateway().outboxSize(), static_cast<std::size_t>(5 * kRounds));
  ReportGrowth("sends", afterWarmUp, ResidentBytes());
}

TEST_F(SoakTest, AWorkbookOpenedAndClosedTwoHundredTimes) {
  TempDir dir;
  const std::string path = (dir.path() / "customers.xlsx").string();
  {
    // The source workbook lives only in this block, so it is gone before the first measurement.
    MemoryWorkbook book("customers.xlsx", 1);
    MemorySheet& sheet = book.sheet(1);
    for (int r = 1; r <= 2000; ++r) {
      sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
      sheet.setLiteralText({r, 2}, "customer " + std::to_string(r));
      sheet.setValue({r, 3}, CellValue::Date(LocalDateTime{2026, 12, 18, 10, 30, 0}));
    }
    DiskWorkbookFiles().save(book, path);
  }

  // One application serves all the rounds, so whatever it kept from a closed workbook would add
  // up.
  MemoryApplication app(std::make_unique<DiskWorkbookFiles>());
  std::int64_t afterWarmUp = 0;
  for (int round = 1; round <= kRounds; ++round) {
    MemoryWorkbook& book = app.open(path, true);
    // 2000 rows of 3 columns make 6000 cells; a round that loaded only part of the file would
    // measure too little.
    ASSERT_EQ(book.sheet(1).cellCount(), 6000u) << "round " << round;
    app.close(book);
    if (round == kWarmUpRounds) afterWarmUp = ResidentBytes();
  }
  EXPECT_EQ(app.workbookCount(), 0);
  ReportGrowth("workbook open and close", afterWarmUp, ResidentBytes());
}

}  // namespace
}  // namespace vlrs::testing
