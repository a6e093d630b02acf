#include <QApplication>
#include <cstdio>

#include "app/desktop_session.h"
#include "app/host_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vlrs-excel"));

  const vlrs::qt::DesktopArguments args = vlrs::qt::ParseDesktopArguments(QApplication::arguments());
  if (args.help) {
    std::fputs(args.helpText.c_str(), stdout);
    return 0;
  }
  if (!args.error.empty()) {
    std::fprintf(stderr, "vlrs-excel: %s\n\n%s", args.error.c_str(), args.helpText.c_str());
    return 2;
  }

  vlrs::qt::DesktopSession session(args.options);
  session.window().show();
  session.start();
  return QApplication::exec();
}
