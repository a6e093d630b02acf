// No text of a form or box is cut: every caption, label, button, check box, option, title, column
// and list entry fits its widget in the widget's font, in every state a user meets the forms in.
#include <QFileDialog>
#include <QTimer>

#include "gui/support/form_states.h"
#include "gui/support/text_fit.h"

namespace vlrs::guitest {
namespace {

class TextFitTest : public FormStatesTest {
 protected:
  std::map<std::string, std::vector<std::string>> cutsByState() {
    std::map<std::string, std::vector<std::string>> out;
    visitEveryFormState([&](ui::Form&, qt::FormView& view, const char* state) {
      TextFit fit;
      fit.checkForm(view, QString::fromLatin1(state));
      out[state] = fit.cuts();
    });
    return out;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST_F(TextFitTest, EveryFormInEveryStateShowsItsTextsWhole) {
  for (const auto& [state, cuts] : cutsByState()) EXPECT_TRUE(cuts.empty()) << state << ":\n" << Joined(cuts);
}

// What a user saw cut, each by where it stood.
TEST_F(TextFitTest, TheTextsSeenCutFitNow) {
  struct Case {
    const char* state;
    const char* where;  // the start of the cut's description
  };
  const Case cases[] = {
      {"frmSendSMS-compact", "frmSendSMS-compact.combo_display_MsgNames"},
      {"frmSendSMS-compact", "frmSendSMS-compact.Label1"},
      {"frmSendSMS-compact", "frmSendSMS-compact.Optrows"},
      {"frmScheduler", "frmScheduler title"},
      {"frmScheduler", "frmScheduler.listScheduledData column \"IDs\""},
      {"frmPreviewSMS", "frmPreviewSMS.Label6"},
      {"frmLogin", "frmLogin.lblPasswd"},
  };
  const auto all = cutsByState();
  for (const Case& c : cases) {
    const auto it = all.find(c.state);
    ASSERT_NE(it, all.end()) << c.state;
    for (const std::string& cut : it->second) EXPECT_NE(cut.rfind(c.where, 0), 0u) << cut;
  }
}

TEST_F(TextFitTest, MessageBoxesShowTitleAndTextWhole) {
  struct Box {
    const char* text;
    const char* title;
  };
  const Box boxes[] = {
      {"Invalid Login.", "DOZ_Izazureduru"},
      {"Work book does not exit. Please check", "DOZ_Izazureduru"},
      {"Done", ""},
      {"Please Enter Valid Mobile Number Column.", "www.dozizazureduru.com"},
  };
  for (const Box& b : boxes) {
    std::vector<std::string> cuts;
    ui().setDialogHook([&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      if (box == nullptr) return;
      QTimer::singleShot(0, box, [box, &cuts, &b] {
        TextFit fit;
        fit.checkMessageBox(*box, QString::fromLatin1(b.text));
        cuts = fit.cuts();
        box->defaultButton()->click();
      });
    });
    ui().messageBox(b.text, ui::Buttons::OK, ui::Icon::Information, b.title);
    EXPECT_TRUE(cuts.empty()) << Joined(cuts);
  }
}

TEST_F(TextFitTest, OpenFileDialogShowsItsColumnsWhole) {
  std::vector<std::string> cuts;
  ui().setDialogHook([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (files == nullptr) return;
    QTimer::singleShot(0, files, [files, &cuts] {
      TextFit fit;
      fit.checkFileDialog(*files, QStringLiteral("Open"));
      cuts = fit.cuts();
      files->reject();
    });
  });
  ui().openFileDialog("Open", "Excel 2003 (*.xls)|*.xls|Excel 2007 (*.xlsx)|*.xlsx");
  EXPECT_TRUE(cuts.empty()) << Joined(cuts);
}

}  // namespace
}  // namespace vlrs::guitest
