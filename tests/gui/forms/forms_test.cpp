// Each form of the add-in drawn by the generic renderer: its widgets carry the model's captions and
// states, changes travel both ways, and keys and the close box go through the form.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "app/qt_file_filter.h"
#include "app/qt_look.h"
#include "gui/support/desktop_fixture.h"
#include "host/memory_host.h"
#include "shell/frm_add_in.h"
#include "support/add_in_forms.h"
#include "ui/controls.h"

namespace vlrs::guitest {
namespace {

// Drives the add-in's forms through their Qt widgets and compares what the widgets show with what
// the form models hold. A test takes a form from ctx(), opens it with show(), finds widgets by
// control name, works them with QTest, then reads the widget, the model or boxes_, where the
// message boxes are recorded. Data that a form needs, such as the login or the preview arrays,
// goes into ctx().state before the form is fetched. ExpectControlsInside reads the models'
// geometry alone and needs no window, and the file filter test runs without the fixture.
class FormsTest : public DesktopTest {
 protected:
  // Opens the form modeless, so the call returns and the test can go on driving it. It throws
  // because gtest's ASSERT macros work only in functions that return void. The reference holds
  // until the form's window is destroyed, soon after the form closes.
  qt::FormView& show(ui::Form& form) {
    ui().showModeless(form);
    qt::FormView* view = ui().viewOf(form);
    if (view == nullptr) throw std::runtime_error("the form has no window");
    return *view;
  }

  // Logged in as the local gateway's demo account, as the send form expects when it loads.
  void logIn() {
    // The state is written directly, so no login form or login request is involved.
    ctx().state.UserName = "demo";
    ctx().state.Password = "secret";
    ctx().state.IsLoggedIn = true;
  }
};

TEST_F(FormsTest, LoginFormCarriesItsCaptionsAndStates) {
  frmLogin& form = ctx().form<frmLogin>();
  qt::FormView& view = show(form);
  EXPECT_EQ(view.windowTitle(), "Login");
  // The expected size comes from the view's own conversion, so this proves that the window follows
  // the model's size, not that the conversion's arithmetic is right.
  EXPECT_EQ(view.size(), qt::FormView::ClientSize(form.width(), form.height()));
  EXPECT_EQ(WidgetOf<QGroupBox>(view, "Frame1")->title(), "Login");
  EXPECT_EQ(WidgetOf<QLabel>(view, "lblUserName")->text(), "User Name :");
  EXPECT_EQ(WidgetOf<QLabel>(view, "lblPasswd")->text(), "Password   :");
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txtPasswd")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txtUserName")->echoMode(), QLineEdit::Normal);
  auto* login = WidgetOf<QPushButton>(view, "cmdLogin");
  // The lines below read through this pointer, so a missing button has to end the test here.
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->text(), "Login");
  EXPECT_TRUE(login->isDefault());
  EXPECT_EQ(WidgetOf<QPushButton>(view, "cmdCancel")->text(), "Cancel");
  // The boxes sit inside their frame.
  EXPECT_EQ(view.widgetFor("txtUserName")->parentWidget(), view.widgetFor("Frame1"));
  EXPECT_EQ(view.widgetFor("cmdLogin")->parentWidget(), view.widgetFor("Frame2"));
  // Twips to pixels: 15 to one.
  EXPECT_EQ(view.widgetFor("txtUserName")->geometry(), QRect(1440 / 15, 330 / 15, 2295 / 15, 315 / 15));
}

TEST_F(FormsTest, TypingReachesTheModelAndCodeReachesTheWidget) {
  frmLogin& form = ctx().form<frmLogin>();
  qt::FormView& view = show(form);
  auto* user = WidgetOf<QLineEdit>(view, "txtUserName");
  QTest::keyClicks(user, "demo");
  EXPECT_EQ(form.txtUserName.text(), "demo");
  // The caret position counts from 0 in front of the first letter, so after the four letters of
  // "demo" it is 4.
  EXPECT_EQ(form.txtUserName.selStart(), 4);

  // From here the direction turns round: code changes the model and the widget has to follow
  // without any user event.
  form.txtUserName.setText("someone else");
  EXPECT_EQ(user->text(), "someone else");
  form.txtUserName.selectAll();
  EXPECT_EQ(user->selectedText(), "someone else");

  form.cmdCancel.setEnabled(false);
  EXPECT_FALSE(view.widgetFor("cmdCancel")->isEnabled());
  form.cmdCancel.setToolTip("Closes the form");
  EXPECT_EQ(view.widgetFor("cmdCancel")->toolTip(), "Closes the form");
  form.lblPasswd.setVisible(false);
  // isHidden() asks whether this label itself was hidden; isVisible() would also be false whenever
  // a parent is not on screen.
  EXPECT_TRUE(view.widgetFor("lblPasswd")->isHidden());
  form.setCaption("Login again");
  EXPECT_EQ(view.windowTitle(), "Login again");
}

TEST_F(FormsTest, RefusedLoginShowsItsBoxWithTitleAndIcon) {
  frmLogin& form = ctx().form<frmLogin>();
  qt::FormView& view = show(form);
  // Three blanks must count as no name: the refusal is the same one that an untouched box gets in
  // the Enter test below.
  QTest::keyClicks(WidgetOf<QLineEdit>(view, "txtUserName"), "   ");
  QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdLogin"), Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Please enter user name");
  EXPECT_EQ(boxes_[0].title, "DOZ_Izazureduru");
  EXPECT_EQ(boxes_[0].icon, QMessageBox::Information);
  EXPECT_EQ(boxes_[0].buttons, QMessageBox::Ok);
  // The box was emptied, as the form does.
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txtUserName")->text(), "");
  // A refusal leaves the form loaded, so the user can try again.
  EXPECT_TRUE(form.isLoaded());
}

TEST_F(FormsTest, EnterPressesTheDefaultButtonAndTheCloseBoxUnloads) {
  frmLogin& form = ctx().form<frmLogin>();
  qt::FormView& view = show(form);
  // The key goes to the password box, not to the button. The complaint about the missing user name
  // shows that Enter was passed on to cmdLogin, the default button.
  QTest::keyClick(WidgetOf<QLineEdit>(view, "txtPasswd"), Qt::Key_Return);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Please enter user name");

  // A QPointer turns null by itself when its object is destroyed, so the test can ask about the
  // window after it is gone. It must be taken before close(); the plain reference is not to be
  // used after that.
  QPointer<qt::FormView> gone(&view);
  view.close();
  EXPECT_FALSE(form.isLoaded());
  Settle();
  EXPECT_TRUE(gone.isNull());
}

TEST_F(FormsTest, ProxyFormFollowsTheConnectionMode) {
  frmProxySettings& form = ctx().form<frmProxySettings>();
  qt::FormView& view = show(form);
  EXPECT_EQ(view.windowTitle(), "Proxy Settings");
  auto* type = WidgetOf<QComboBox>(view, "cboProxyType");
  ASSERT_NE(type, nullptr);
  EXPECT_FALSE(type->isEditable());
  ASSERT_EQ(type->count(), 3);
  EXPECT_EQ(type->itemText(2), "Use proxy list");
  // Entry 0 needs no proxy host, so the host box starts disabled; choosing entry 2 below enables
  // it.
  EXPECT_EQ(type->currentIndex(), 0);
  EXPECT_FALSE(view.widgetFor("txtHostName")->isEnabled());
  // Five characters are enough for the highest port number, 65535.
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txtPort")->maxLength(), 5);
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txtPassword")->echoMode(), QLineEdit::Password);
  // The ampersand is Qt's mnemonic mark: text() gives it back, while the button draws it as an
  // underlined letter.
  EXPECT_EQ(WidgetOf<QPushButton>(view, "cmdOk")->text(), "&Ok");

  // Choosing with the keyboard runs the model's Click.
  QTest::keyClick(type, Qt::Key_Down);
  // The list starts at index 0, so the two presses go 0, 1, 2 and end on "Use proxy list".
  QTest::keyClick(type, Qt::Key_Down);
  EXPECT_EQ(form.cboProxyType.listIndex(), 2);
  EXPECT_TRUE(view.widgetFor("txtHostName")->isEnabled());

  // The host box is enabled but still empty, so Ok is refused and the form stays open for the Esc
  // check.
  QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdOk"), Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Invalid Proxy Name/Address");
  EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes_[0].title, "DOZ_Izazureduru");

  // The form sees keys first: Esc unloads it without saving.
  QTest::keyClick(WidgetOf<QLineEdit>(view, "txtHostName"), Qt::Key_Escape);
  EXPECT_FALSE(form.isLoaded());
}

TEST_F(FormsTest, SendFormSwitchesBetweenItsTwoHeights) {
  logIn();
  frmSendSMS& form = ctx().form<frmSendSMS>();
  qt::FormView& view = show(form);
  // The model keeps its caption; the title bar shows it without the blanks that padded it.
  EXPECT_EQ(form.caption(), "Send English SMS ");
  EXPECT_EQ(view.windowTitle(), "Send English SMS");
  // Measured against the named constant and not form.height(), so the test pins which of the two
  // heights is in use.
  EXPECT_EQ(view.size(), qt::FormView::ClientSize(form.width(), frmSendSMS::kCompactHeight));
  EXPECT_TRUE(view.widgetFor("chkAdvance")->isHidden());
  EXPECT_TRUE(view.widgetFor("frame_Grouping_Details")->isHidden());

  // The switches start hidden; code shows them as a later layout would.
  form.chkAdvance.setVisible(true);
  QTest::mouseClick(WidgetOf<QCheckBox>(view, "chkAdvance"), Qt::LeftButton);
  EXPECT_TRUE(form.chkAdvance.checked());
  EXPECT_EQ(view.size(), qt::FormView::ClientSize(form.width(), frmSendSMS::kExpandedHeight));
  EXPECT_FALSE(view.widgetFor("frame_Grouping_Details")->isHidden());
  // Expanding shows the frame but does not enable the row box; that depends on the row option,
  // which the next test chooses.
  EXPECT_FALSE(view.widgetFor("txtRows")->isEnabled());

  // The second click clears the check box and has to undo both changes, the height and the frame.
  QTest::mouseClick(WidgetOf<QCheckBox>(view, "chkAdvance"), Qt::LeftButton);
  EXPECT_EQ(view.size(), qt::FormView::ClientSize(form.width(), frmSendSMS::kCompactHeight));
  EXPECT_TRUE(view.widgetFor("frame_Grouping_Details")->isHidden());
}

TEST_F(FormsTest, SendFormListsOptionsAndPlaceholders) {
  logIn();
  frmSendSMS& form = ctx().form<frmSendSMS>();
  qt::FormView& view = show(form);
  auto* mobile = WidgetOf<QComboBox>(view, "cmbMobileNumbersCell");
  ASSERT_NE(mobile, nullptr);
  EXPECT_FALSE(mobile->isEditable());
  ASSERT_EQ(mobile->count(), 256);
  // Columns are named as in a sheet of 256 columns. Index 255 is column 256, and 256 = 9 * 26 +
  // 22, which gives the ninth letter, I, and then the twenty-second, V.
  EXPECT_EQ(mobile->itemText(255), "IV");
  EXPECT_EQ(mobile->currentText(), "A");
  auto* columns = WidgetOf<QListWidget>(view, "lstExcelCells");
  ASSERT_EQ(columns->count(), 256);
  EXPECT_EQ(columns->currentRow(), 0);
  EXPECT_TRUE(WidgetOf<QComboBox>(view, "combo_display_MsgNames")->isEditable());
  EXPECT_EQ(WidgetOf<QComboBox>(view, "Combo_SenderID")->currentText(), "VuzaDOZ");
  EXPECT_EQ(view.widgetFor("txtMsg")->toolTip(), "Enter SMS Text Message");
  EXPECT_NE(WidgetOf<QPlainTextEdit>(view, "txtMsg"), nullptr);
  EXPECT_EQ(WidgetOf<QPushButton>(view, "cmdSend")->text(), "Send");

  // Row options: the model clears the other button of the group.
  auto* rows = WidgetOf<QRadioButton>(view, "optRows");
  // The range option is the one chosen at the start, which is why the box for single rows is
  // disabled until optRows is clicked.
  EXPECT_TRUE(WidgetOf<QRadioButton>(view, "optRowRange")->isChecked());
  EXPECT_FALSE(view.widgetFor("txtRows")->isEnabled());
  QTest::mouseClick(rows, Qt::LeftButton);
  EXPECT_TRUE(form.optRows.value());
  EXPECT_FALSE(WidgetOf<QRadioButton>(view, "optRowRange")->isChecked());
  EXPECT_TRUE(view.widgetFor("txtRows")->isEnabled());
  // A second click on the chosen button keeps it chosen.
  QTest::mouseClick(rows, Qt::LeftButton);
  EXPECT_TRUE(rows->isChecked());

  // A placeholder goes in at the caret, typed text and line breaks as the model keeps them.
  auto* msg = WidgetOf<QPlainTextEdit>(view, "txtMsg");
  QTest::keyClicks(msg, "Dear ");
  QTest::keyClick(msg, Qt::Key_Return);
  // The model keeps a line break as CR LF while the widget holds a single newline, so the two
  // texts differ in length after the first line.
  EXPECT_EQ(form.txtMsg.text(), "Dear \r\n");
  // Return left the caret on the empty second line. Up and End bring it behind "Dear ", position
  // 5, so the placeholder must land before the line break and not at the end of the text.
  QTest::keyClick(msg, Qt::Key_Up);
  QTest::keyClick(msg, Qt::Key_End);
  EXPECT_EQ(form.txtMsg.selStart(), 5);
  columns->setCurrentRow(1);  // "B"
  EXPECT_EQ(form.lstExcelCells.listIndex(), 1);
  QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdAddCellToSMS"), Qt::LeftButton);
  // No workbook is open: the form refuses and the text stays.
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().text, "Work book does not exit. Please check");
  EXPECT_EQ(form.txtMsg.text(), "Dear \r\n");

  // The cast is unchecked: it relies on the fixture's application being the in-memory one.
  static_cast<MemoryApplication&>(ctx().app()).newWorkbook(1);
  // The form is given the application once a workbook exists, and before the second click on the
  // same button.
  form.ExcelObj(ctx().app());
  QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdAddCellToSMS"), Qt::LeftButton);
  EXPECT_EQ(form.txtMsg.text(), "Dear #B#\r\n");
  // The same text as the widget holds it, with the line break as one newline.
  EXPECT_EQ(msg->toPlainText(), "Dear #B#\n");
  // The caret moves behind the inserted text: 5 before it plus the three characters of "#B#" make
  // 8.
  EXPECT_EQ(msg->textCursor().position(), 8);
}

TEST_F(FormsTest, SendFormShowsTheResellerPageFromTheGateway) {
  logIn();
  frmSendSMS& form = ctx().form<frmSendSMS>();
  qt::FormView& view = show(form);
  auto* page = WidgetOf<QTextBrowser>(view, "WebBrowser1");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(form.WebBrowser1.address().empty());
  // The page arrives after show() has returned, so the test waits for visible text instead of
  // reading it at once.
  EXPECT_TRUE(WaitUntil([page] { return !page->toPlainText().trimmed().isEmpty(); }));
  // With openLinks off, QTextBrowser does not follow a clicked link itself; it only signals the
  // click.
  EXPECT_FALSE(page->openLinks());
}

TEST_F(FormsTest, PreviewStepsThroughTheMessages) {
  GlobalState& s = ctx().state;
  // Entry 0 is a filler and messages count from 1, so three entries give two messages and the
  // label reads "1/2". PreviewNumbers has to run in step, with the same index for the same
  // message.
  s.PreviewMessages = {"", "Hello Ann", std::string(170, 'x')};
  s.PreviewNumbers = {"", "919800000001", "919800000002"};
  frmPreviewSMS& form = ctx().form<frmPreviewSMS>();
  qt::FormView& view = show(form);
  EXPECT_EQ(view.windowTitle(), "Preview And Send SMS");
  EXPECT_EQ(WidgetOf<QLabel>(view, "label_SMSIndex")->text(), "1/2");
  EXPECT_TRUE(WidgetOf<QLabel>(view, "label_SMSIndex")->font().bold());
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txt_mno")->text(), "919800000001");
  EXPECT_FALSE(view.widgetFor("txt_mno")->isEnabled());
  EXPECT_EQ(WidgetOf<QPlainTextEdit>(view, "txt_msg")->toPlainText(), "Hello Ann");
  QTest::mouseClick(WidgetOf<QPushButton>(view, "cmdNext"), Qt::LeftButton);
  EXPECT_EQ(WidgetOf<QLabel>(view, "label_SMSIndex")->text(), "2/2");
  // A single SMS holds 160 characters of the basic alphabet, so 170 need two parts.
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txt_sms_count")->text(), "2");
  EXPECT_EQ(WidgetOf<QLineEdit>(view, "txt_char_count")->text(), "170");
}

TEST_F(FormsTest, ProgressWindowShowsItsTextAndHidesCancel) {
  frmDisplay& form = ctx().form<frmDisplay>();
  qt::FormView& view = show(form);
  EXPECT_EQ(WidgetOf<QLabel>(view, "Label1")->text(), "Delivery Report is retrieving please wait");
  EXPECT_TRUE(view.widgetFor("Cancel_Process")->isHidden());
  // The model's CR LF has to reach the label as one newline.
  form.Label1.setCaption("Send SMS\r\nPlease wait - Processing Record No. 7");
  EXPECT_EQ(WidgetOf<QLabel>(view, "Label1")->text(), "Send SMS\nPlease wait - Processing Record No. 7");
  form.Cancel_Process.setVisible(true);
  QTest::mouseClick(WidgetOf<QPushButton>(view, "Cancel_Process"), Qt::LeftButton);
  // The click leaves its mark in the shared state, which outlives the form that it unloads.
  EXPECT_TRUE(ctx().state.CancelRequested);
  EXPECT_FALSE(form.isLoaded());
}

// Every control the form shows lies inside its container (a frame, or the form's inner area).
void ExpectControlsInside(const ui::Form& form, const std::string& state) {
  // Size is read at the time of the call, so a caller that changes the form's state has to call
  // again to have the new layout measured.
  const QSize client = qt::FormView::ClientSize(form.width(), form.height());
  for (const ui::Control* c : form.controls()) {
    // Controls that do not show are skipped, so a caller has to make optional ones visible first
    // or they go unchecked.
    if (!c->effectivelyVisible()) continue;
    const ui::Geometry& g = c->geometry();
    const ui::Control* container = c->container();
    const int width = container != nullptr ? qt::Px(container->geometry().width) : client.width();
    const int height = container != nullptr ? qt::Px(container->geometry().height) : client.height();
    // A control's position is relative to its container, so the container's area starts at 0,0 and
    // its own left and top play no part.
    const QRect inner(0, 0, width, height);
    // The login form's user name box, 1440,330 and 2295x315 twips, becomes 96,22 and 153x21
    // pixels, so its frame must be at least 249 wide and 43 high. Touching the edge still counts
    // as inside.
    const QRect rect(qt::Px(g.left), qt::Px(g.top), qt::Px(g.width), qt::Px(g.height));
    EXPECT_TRUE(inner.contains(rect))
        << form.name() << " (" << state << "): " << c->name() << " at " << g.left << "," << g.top << " size "
        << g.width << "x" << g.height << " twips lies outside "
        << (container != nullptr ? container->name() : std::string("the form"));
  }
}

TEST_F(FormsTest, EveryShownControlLiesInsideItsContainer) {
  ExpectControlsInside(ctx().form<frmLogin>(), "open");
  ExpectControlsInside(ctx().form<frmProxySettings>(), "open");
  ExpectControlsInside(ctx().form<frmDisplay>(), "open");
  // One message behind the filler entry is enough to give the preview form something to show.
  ctx().state.PreviewMessages = {"", "Hello"};
  ctx().state.PreviewNumbers = {"", "919800000001"};
  ExpectControlsInside(ctx().form<frmPreviewSMS>(), "open");
  logIn();
  frmSendSMS& send = ctx().form<frmSendSMS>();
  ExpectControlsInside(send, "compact");
  // These controls are shown only after the compact pass, so that the expanded passes take them
  // in. The casts give the braced list a single element type.
  for (ui::Control* c :
       {static_cast<ui::Control*>(&send.chkAdvance), static_cast<ui::Control*>(&send.chkSetScheduler),
        static_cast<ui::Control*>(&send.cmdFilter)}) {
    c->setVisible(true);
  }
  send.chkAdvance.setValue(1);
  send.chkSetScheduler.setValue(1);
  ExpectControlsInside(send, "expanded, static scheduler");
  // The other tab brings up other controls, so it needs a pass of its own.
  send.TabStrip_Scheduler.select(1);
  ExpectControlsInside(send, "expanded, dynamic scheduler");
#if __has_include("reports/frm_dr.h")
  // Compiled only where the form's header is found, so the test also builds without that form.
  ExpectControlsInside(ctx().form<frmDR>(), "open");
#endif
#if __has_include("scheduler/frm_scheduler.h")
  frmScheduler& scheduler = ctx().form<frmScheduler>();
  ExpectControlsInside(scheduler, "open");
  // The click goes through the model, as no window is open here.
  scheduler.Command1.click();
  ExpectControlsInside(scheduler, "editing a date");
#endif
#if __has_include("fill/frm_client_mno_map.h")
  ExpectControlsInside(ctx().form<frmClient_MNO_Map>(), "open");
#endif
}

TEST_F(FormsTest, PictureFormDrawsItsFaces) {
  frmAddIn& form = ctx().form<frmAddIn>();
  // The view is built directly on the form instead of through showModeless(), and it goes away
  // with the test's scope.
  qt::FormView view(form, ui(), nullptr);
  auto* face = WidgetOf<QLabel>(view, "picSendSMS");
  ASSERT_NE(face, nullptr);
  ASSERT_FALSE(face->pixmap().isNull());
  EXPECT_EQ(face->pixmap().size(), QSize(26, 26));
}

TEST_F(FormsTest, MessageBoxesHaveTheirTitlesButtonsAndAnswers) {
  // No answer has been set yet, so this also pins the fixture's default, Yes; answerBoxes()
  // changes it for the boxes that follow.
  EXPECT_EQ(ui().messageBox("Proceed?", ui::Buttons::YesNo, ui::Icon::None, ""), ui::Answer::Yes);
  answerBoxes(QMessageBox::No);
  EXPECT_EQ(ui().messageBox("Proceed?", ui::Buttons::YesNo, ui::Icon::None, ""), ui::Answer::No);
  answerBoxes(QMessageBox::Cancel);
  EXPECT_EQ(ui().messageBox("Go on?", ui::Buttons::OKCancel, ui::Icon::Critical, "Title"),
            ui::Answer::Cancel);
  ASSERT_EQ(boxes_.size(), 3u);
  // An empty title is replaced by the add-in's default one, while the third box keeps the title it
  // was given.
  EXPECT_EQ(boxes_[0].title, "VLRS_Excel");
  EXPECT_EQ(boxes_[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(boxes_[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes_[2].title, "Title");
  EXPECT_EQ(boxes_[2].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(boxes_[2].icon, QMessageBox::Critical);

  // One answer is queued for two calls: the first uses it up, and the second gets nothing, which
  // must come back as nullopt and not as an empty text or the default "x".
  inputs_ = {QStringLiteral("typed")};
  EXPECT_EQ(ui().inputBox("Condition:", "", "x"), std::optional<std::string>("typed"));
  EXPECT_EQ(ui().inputBox("Condition:", "", "x"), std::nullopt);
}

TEST_F(FormsTest, PointerAndClipboardPicture) {
  ui().setPointer(ui::Pointer::Hourglass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack for the whole application, so Default has to take the
  // hourglass off again; a null cursor afterwards shows that none is left.
  ui().setPointer(ui::Pointer::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A picture 2 wide and 1 high, hence two pixel values; size and pixels must both survive the
  // trip through the clipboard.
  ui::Image picture{2, 1, {0xFF112233u, 0x80FFFFFFu}};
  ui().setClipboardPicture(picture);
  EXPECT_EQ(ui().clipboardPicture(), std::optional<ui::Image>(picture));
  EXPECT_FALSE(ui().shellOpen("file:///etc/passwd"));
}

// One filter in both notations: vb separates description and pattern with bars and patterns with
// semicolons, while qt puts the patterns in parentheses, separated by blanks, and joins entries
// with ";;".
struct FilterCase {
  const char* vb;
  const char* qt;
};

// The parenthesised pattern in a description is replaced, not doubled, and "*.*" becomes "*". An
// entry without a description gives the bare pattern, and an empty filter stays empty.
TEST(FileFilter, DesignerFiltersBecomeQtFilters) {
  const FilterCase cases[] = {
      {"Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx", "Excel Files (*.xls *.xlsx)"},
      {"Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*",
       "Excel Files (*.xls *.xlsx);;All Files (*)"},
      {"Text|*.txt", "Text (*.txt)"},
      {"", ""},
      {"|*.csv", "*.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(qt::ToQtFileFilter(c.vb), QString::fromUtf8(c.qt)) << c.vb;
}

}  // namespace
}  // namespace vlrs::guitest
