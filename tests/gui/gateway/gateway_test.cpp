// The desktop host against the local gateway: a login typed into the real widgets switches the
// add-in's menu, and a send prepared on the send form from a workbook opened in the host reaches the
// gateway.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "account/frm_login.h"
#include "gui/support/desktop_fixture.h"
#include "host/memory_host.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/workbook_files_disk.h"
#include "send/frm_send_sms.h"

namespace vlrs::guitest {
namespace {

class GatewayTest : public DesktopTest {
 protected:
  QAction* item(const char* caption) const {
    QAction* a = bars().menuItem(ctx().state.ResellerDomain, caption);
    if (a == nullptr) throw std::runtime_error(std::string("no menu item ") + caption);
    return a;
  }

  // Types the account into the login form's boxes and presses its Login button.
  void typeLogin(const char* user, const char* password) {
    onNextModalForm([user, password](qt::FormView& view) {
      QTest::keyClicks(WidgetOf<QLineEdit>(view, "txtUserName"), user);
      QTest::keyClicks(WidgetOf<QLineEdit>(view, "txtPasswd"), password);
      QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdLogin"), Qt::LeftButton);
      // A refused login leaves the form open: close it as the user would.
      if (view.attached() && view.form().isLoaded()) view.close();
    });
  }

  // Writes a workbook with Ann and Ben in rows 2 and 3 (their numbers as text in column B), opens it
  // in the host, logs in and opens the send form, types `message` and the rows, picks column B and
  // presses Send. Gives the send form's view and the gateway's outbox.
  std::string sendToAnnAndBen(const char* fileName, const char* message, qt::FormView*& view) {
    const std::filesystem::path path = tempPath(fileName);
    {
      MemoryWorkbook book(fileName, 1);
      MemorySheet& sheet = book.sheet(1);
      sheet.setLiteralText({1, 1}, "Name");
      sheet.setLiteralText({1, 2}, "Mobile");
      sheet.setLiteralText({2, 1}, "Ann");
      sheet.setLiteralText({2, 2}, "919800000001");
      sheet.setLiteralText({3, 1}, "Ben");
      sheet.setLiteralText({3, 2}, "919800000002");
      DiskWorkbookFiles().save(book, path);
    }
    if (!window().openWorkbook(QString::fromStdString(path.string()))) throw std::runtime_error("not opened");
    typeLogin("demo", "secret");
    item("Send SMS")->trigger();
    if (!ctx().state.IsLoggedIn) throw std::runtime_error("not logged in");
    frmSendSMS& form = ctx().form<frmSendSMS>();
    view = ui().viewOf(form);
    if (view == nullptr || !view->isVisible()) throw std::runtime_error("no send form");
    boxes_.clear();

    QTest::keyClicks(WidgetOf<QPlainTextEdit>(*view, "txtMsg"), message);
    QTest::keyClicks(WidgetOf<QLineEdit>(*view, "txtStartRow"), "2");
    QTest::keyClicks(WidgetOf<QLineEdit>(*view, "txtEndRow"), "3");
    QTest::keyClick(WidgetOf<QComboBox>(*view, "cmbMobileNumbersCell"), Qt::Key_Down);
    EXPECT_EQ(form.cmbMobileNumbersCell.text(), "B");
    QTest::mouseClick(WidgetOf<QPushButton>(*view, "cmdSend"), Qt::LeftButton);
    return ctx().http().HttpGet(gatewayUrl() + "/_sim/outbox?format=lines");
  }
};

TEST_F(GatewayTest, LoginTypedIntoTheFormSwitchesTheMenu) {
  EXPECT_TRUE(item("Login")->isEnabled());
  EXPECT_FALSE(item("Logout")->isEnabled());

  typeLogin("demo", "secret");
  item("Login")->trigger();

  EXPECT_TRUE(ctx().state.IsLoggedIn);
  EXPECT_EQ(ctx().state.UserName, "demo");
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, "Logged in successfully");
  EXPECT_EQ(boxes_.back().title, "DOZ_Izazureduru");
  EXPECT_EQ(boxes_.back().icon, QMessageBox::Information);
  EXPECT_FALSE(item("Login")->isEnabled());
  EXPECT_TRUE(item("Logout")->isEnabled());
  EXPECT_TRUE(item("Send SMS")->isEnabled());

  item("Logout")->trigger();
  EXPECT_FALSE(ctx().state.IsLoggedIn);
  EXPECT_EQ(boxes_.back().text, "Logged out successfully");
  EXPECT_EQ(boxes_.back().title, "VLRS_Excel");
  EXPECT_TRUE(item("Login")->isEnabled());
  EXPECT_FALSE(item("Logout")->isEnabled());
}

TEST_F(GatewayTest, WrongPasswordKeepsTheMenuLoggedOut) {
  typeLogin("demo", "wrong");
  item("Login")->trigger();
  EXPECT_FALSE(ctx().state.IsLoggedIn);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.front().text, "Invalid Password");
  EXPECT_TRUE(item("Login")->isEnabled());
  EXPECT_FALSE(item("Logout")->isEnabled());
}

TEST_F(GatewayTest, SendFromAnOpenedWorkbookReachesTheGateway) {
  qt::FormView* view = nullptr;
  const std::string outbox = sendToAnnAndBen("Customers.xlsx", "Hello #A#", view);
  EXPECT_NE(outbox.find("919800000001"), std::string::npos) << outbox;
  EXPECT_NE(outbox.find("Hello Ann"), std::string::npos) << outbox;
  EXPECT_NE(outbox.find("Hello Ben"), std::string::npos) << outbox;
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, "2 SMS Messages Sent");
  EXPECT_EQ(boxes_.back().title, "DOZ_Izazureduru");
  // The send form comes back after the send.
  EXPECT_TRUE(WaitUntil([view] { return view->isVisible(); }, 2000));
}

TEST_F(GatewayTest, TheDesktopSendLeavesOutTheNumbersOnTheUsersList) {
  // The fixture's own state folder holds the user's journal file.
  std::filesystem::create_directories(tempPath("state") / "vlrs-excel");
  SqliteDoNotSendList(UserSendJournalFile()).add({"+919800000001"}, "STOP", LocalDateTime{2026, 12, 1});

  // A text of its own: the suite's gateway keeps the other tests' messages.
  qt::FormView* view = nullptr;
  const std::string outbox = sendToAnnAndBen("Listed.xlsx", "Unlisted? #A#", view);
  EXPECT_EQ(outbox.find("Unlisted%3F Ann"), std::string::npos) << outbox;
  EXPECT_EQ(outbox.find("Unlisted? Ann"), std::string::npos) << outbox;
  EXPECT_NE(outbox.find("Ben"), std::string::npos) << outbox;
  ASSERT_GE(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[boxes_.size() - 2].text, "1 SMS Messages Sent");
  EXPECT_EQ(boxes_.back().text, "1 numbers were left out because they are on the do-not-send list.");
  EXPECT_EQ(boxes_.back().title, "DOZ_Izazureduru");
}

}  // namespace
}  // namespace vlrs::guitest
