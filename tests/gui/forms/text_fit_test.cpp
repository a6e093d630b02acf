// No text of a form or box is cut: every caption, label, button, check box, option, title, column
// and list entry fits its widget in the widget's font, in every state a user meets the forms in.
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <algorithm>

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
      {"frmSendSMS-compact", "frmSendSMS-compact.combo_display_MsgNames"},  // "Select a messag"
      {"frmScheduler", "frmScheduler title"},                               // the padded title
      {"frmScheduler", "frmScheduler.listScheduledData column \"IDs\""},    // the IDs column
  };
  const auto all = cutsByState();
  for (const Case& c : cases) {
    const auto it = all.find(c.state);
    ASSERT_NE(it, all.end()) << c.state;
    for (const std::string& cut : it->second) EXPECT_NE(cut.rfind(c.where, 0), 0u) << cut;
  }
}

// Labels padded with blanks so that their colons stand one under the other ("User Name :",
// "Password   :") do so in the face they are drawn in.
TEST_F(TextFitTest, PaddedLabelsLineUpTheirColons) {
  struct Case {
    const char* state;
    std::vector<const char*> labels;
  };
  const Case cases[] = {
      {"frmLogin", {"lblUserName", "lblPasswd"}},
      {"frmDR", {"lblSheetName", "Label1", "Label2"}},
  };
  std::map<std::string, std::vector<int>> colons;
  visitEveryFormState([&](ui::Form&, qt::FormView& view, const char* state) {
    for (const Case& c : cases) {
      if (std::string(c.state) != state) continue;
      for (const char* name : c.labels) {
        auto* label = WidgetOf<QLabel>(view, name);
        ASSERT_NE(label, nullptr) << name;
        const QString text = label->text();
        colons[state].push_back(
            label->x() + QFontMetrics(label->font()).horizontalAdvance(text.left(text.lastIndexOf(':'))));
      }
    }
  });
  for (const Case& c : cases) {
    const auto& at = colons[c.state];
    ASSERT_EQ(at.size(), c.labels.size()) << c.state;
    const auto [low, high] = std::minmax_element(at.begin(), at.end());
    EXPECT_LE(*high - *low, 2) << c.state << ": the colons stand " << *low << " to " << *high;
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
