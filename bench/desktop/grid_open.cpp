// Opening a workbook in the desktop window until its grid shows, in the window vlrs-excel builds
// (Qt offscreen unless QT_QPA_PLATFORM says otherwise).
//
//   bench_grid_open WORKBOOK
//
// The session starts (add-in connected, menus built) before the clock does; then the workbook is
// opened as File > Open opens it, and the clock stops when the grid of its sheet has painted once.
// Prints "seconds=S rows=R" (R: the rows the grid spans).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/desktop_session.h"
#include "app/host_window.h"
#include "app/workbook_view.h"
#include "platform/large_buffers.h"

namespace {

// Stops the clock once the grid has painted: the zero timer fires after the paint. Quitting closes
// the window and its workbooks, so the grid's rows are counted here.
class FirstPaint : public QObject {
 public:
  FirstPaint(QElapsedTimer& clock, const QTableView& grid) : clock_(clock), grid_(grid) {}
  qint64 nanoseconds = -1;
  int rows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && nanoseconds < 0) {
      QTimer::singleShot(0, this, [this] {
        nanoseconds = clock_.nsecsElapsed();
        rows = grid_.model() != nullptr ? grid_.model()->rowCount() : 0;
        QApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer& clock_;
  const QTableView& grid_;
};

}  // namespace

int main(int argc, char* argv[]) {
  vlrs::ReturnLargeBuffersToTheSystem();
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_grid_open WORKBOOK\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir config;
  vlrs::qt::DesktopOptions options;
  options.configDir = config.path().toStdString();
  vlrs::qt::DesktopSession session(options);
  session.window().resize(1280, 800);
  session.window().show();
  session.start();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  if (!session.window().openWorkbook(QString::fromLocal8Bit(argv[1]))) return 1;
  vlrs::qt::WorkbookView* view = session.window().currentView();
  if (view == nullptr) {
    std::fprintf(stderr, "no grid was shown\n");
    return 1;
  }
  FirstPaint painted(clock, *view->table());
  view->table()->viewport()->installEventFilter(&painted);
  view->table()->viewport()->update();
  QTimer::singleShot(60000, &application, [] { QApplication::exit(1); });
  if (QApplication::exec() != 0 || painted.nanoseconds < 0) {
    std::fprintf(stderr, "the grid did not paint within a minute\n");
    return 1;
  }
  std::printf("seconds=%.3f rows=%d\n", static_cast<double>(painted.nanoseconds) / 1e9, painted.rows);
  return 0;
}
