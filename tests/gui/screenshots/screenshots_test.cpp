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
#include "gui/support/form_states.h"

namespace vlrs::guitest {
namespace {

QString ScreenshotDir() {
  const QString dir = qEnvironmentVariableIsEmpty("VLRS_SCREENSHOT_DIR")
                          ? QStringLiteral(VLRS_SCREENSHOT_DEFAULT_DIR)
                          : qEnvironmentVariable("VLRS_SCREENSHOT_DIR");
  QDir().mkpath(dir);
  return dir;
}

class Screenshots : public FormStatesTest {
 protected:
  void save(const QPixmap& picture, const char* name) {
    const QString path = ScreenshotDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
  }
};

TEST_F(Screenshots, HostWindowWithTheAddinMenuOpen) {
  openSampleWorkbook();
  window().resize(1000, 640);
  window().show();
  QCoreApplication::processEvents();
  save(window().grab(), "host-window");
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
  visitEveryFormState([this](ui::Form&, qt::FormView& view, const char* state) { save(view.grab(), state); });
}

}  // namespace
}  // namespace vlrs::guitest
