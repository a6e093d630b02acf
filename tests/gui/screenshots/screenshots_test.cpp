// Pictures of the host window with the add-in's menu open and of every form, for people to look at
// (nothing compares them). They go to $VLRS_SCREENSHOT_DIR, else <build>/screenshots.
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <fstream>

#include "app/workbook_view.h"
#include "gui/support/desktop_fixture.h"
#include "support/add_in_forms.h"

namespace vlrs::guitest {
namespace {

QString ScreenshotDir() {
  const QString dir = qEnvironmentVariableIsEmpty("VLRS_SCREENSHOT_DIR")
                          ? QStringLiteral(VLRS_SCREENSHOT_DEFAULT_DIR)
                          : qEnvironmentVariable("VLRS_SCREENSHOT_DIR");
  QDir().mkpath(dir);
  return dir;
}

class Screenshots : public DesktopTest {
 protected:
  void save(const QPixmap& picture, const char* name) {
    const QString path = ScreenshotDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
  }

  void shoot(ui::Form& form, const char* name) {
    ui().showModeless(form);
    qt::FormView* view = ui().viewOf(form);
    ASSERT_NE(view, nullptr) << name;
    QCoreApplication::processEvents();
    save(view->grab(), name);
  }

  void logIn() {
    ctx().state.UserName = "demo";
    ctx().state.Password = "secret";
    ctx().state.IsLoggedIn = true;
  }

  void openSampleWorkbook() {
    const std::filesystem::path csv = tempPath("Customers.csv");
    std::ofstream out(csv);
    out << "Name,Mobile,Amount\r\nAnn,919800000001,12.5\r\nBen,919800000002,7\r\nCid,919800000003,100\r\n";
    out.close();
    ASSERT_TRUE(window().openWorkbook(QString::fromStdString(csv.string())));
  }
};

TEST_F(Screenshots, HostWindowWithTheAddinMenuOpen) {
  openSampleWorkbook();
  window().resize(1000, 640);
  window().show();
  QCoreApplication::processEvents();
  QMenu* menu = bars().menu(ctx().state.ResellerDomain);
  ASSERT_NE(menu, nullptr);
  const QRect item = window().menuBar()->actionGeometry(menu->menuAction());
  const QPoint at = window().menuBar()->mapTo(&window(), item.bottomLeft());
  menu->popup(window().mapToGlobal(at));
  QCoreApplication::processEvents();
  QPixmap picture = window().grab();
  {
    // A pop-up is a window of its own: drawn onto the host where it opens.
    QPainter painter(&picture);
    painter.drawPixmap(at, menu->grab());
  }
  menu->hide();
  save(picture, "host-window-addin-menu");
}

TEST_F(Screenshots, EveryForm) {
  shoot(ctx().form<frmLogin>(), "frmLogin");
  shoot(ctx().form<frmProxySettings>(), "frmProxySettings");
  frmDisplay& display = ctx().form<frmDisplay>();
  display.Label1.setCaption("Send SMS\r\nPlease wait - Processing Record No. 7");
  display.Cancel_Process.setVisible(true);
  shoot(display, "frmDisplay");

  ctx().state.PreviewMessages = {"", "Dear Ann, your balance is 12.5. Thank you for banking with us.",
                                 "Dear Ben"};
  ctx().state.PreviewNumbers = {"", "919800000001", "919800000002"};
  shoot(ctx().form<frmPreviewSMS>(), "frmPreviewSMS");

  logIn();
  openSampleWorkbook();
  frmSendSMS& send = ctx().form<frmSendSMS>();
  send.ExcelObj(ctx().app());
  ui().showModeless(send);
  // The reseller page arrives from the local gateway.
  WaitUntil([&] { return false; }, 300);
  shoot(send, "frmSendSMS-compact");
  send.chkAdvance.setVisible(true);
  send.chkSetScheduler.setVisible(true);
  send.chkAdvance.setValue(1);
  send.chkSetScheduler.setValue(1);
  shoot(send, "frmSendSMS-expanded");
  send.TabStrip_Scheduler.select(1);
  shoot(send, "frmSendSMS-expanded-dynamic");
#if __has_include("reports/frm_dr.h")
  frmDR& dr = ctx().form<frmDR>();
  dr.ExcelObj(ctx().app());
  shoot(dr, "frmDR");
#endif
#if __has_include("scheduler/frm_scheduler.h")
  frmScheduler& scheduler = ctx().form<frmScheduler>();
  shoot(scheduler, "frmScheduler");
  scheduler.Command1.click();
  shoot(scheduler, "frmScheduler-edit");
#endif
#if __has_include("fill/frm_client_mno_map.h")
  frmClient_MNO_Map& fill = ctx().form<frmClient_MNO_Map>();
  fill.ExcelObj(ctx().app());
  shoot(fill, "frmClient_MNO_Map");
#endif
}

}  // namespace
}  // namespace vlrs::guitest
