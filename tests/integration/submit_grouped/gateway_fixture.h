#pragma once
// The grouped and filtered sends from "Send" against the suite's local gateway.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "formkit/frm_display.h"
#include "shell/build_constants.h"
#include "support/gateway_send_form.h"

namespace vlrs::testing {

class GatewaySendTest : public GatewaySendFormTest {
 protected:
  static void SetUpTestSuite() {
    StartGateway(
        {"--account", "alice:secret:100000", "--reseller-domain", DefaultBuildConstants().resellerDomain});
  }

  // Row r from column A on: a numeric text in A becomes a number; "" leaves the cell empty;
  // everything else is stored as the text it is.
  void putRow(int r, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CellAddress at{r, static_cast<int>(i) + 1};
      if (cells[i].empty()) continue;
      if (i == 0 && IsNumeric(cells[i])) {
        sheet->setValue(at, CellValue::Number(*ParseNumber(cells[i])));
      } else {
        sheet->setLiteralText(at, cells[i]);
      }
    }
  }
  void rows(int first, int last) {
    form->optRowRange.setValue(true);
    form->txtStartRow.setText(std::to_string(first));
    form->txtEndRow.setText(std::to_string(last));
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui->boxes()) texts.push_back(b.text);
    return texts;
  }
  // Every recipient's number and text, in the order sent.
  std::vector<std::pair<std::string, std::string>> received() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& m : gateway().outbox()) out.emplace_back(m.at("number"), m.at("text"));
    return out;
  }
  bool nothingPosted() const { return noSendPageAsked(); }
  void expectCleanEnd() const {
    EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>()) << "progress window left open";
    EXPECT_EQ(ui->pointer(), ui::Pointer::Default);
    EXPECT_TRUE(form->isShown());
    EXPECT_TRUE(ctx.state.PreviewMessages.empty());
  }
};

}  // namespace vlrs::testing
