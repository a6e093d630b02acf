#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "app/desktop_session.h"
#include "app/host_window.h"
#include "platform/large_buffers.h"

namespace {

// Qt's own options come first on a command line, so any --help before "--" is a request for help.
bool AsksForHelp(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
  }
  return false;
}

// Help is answered before the window system is opened, so it works without a display (in a terminal
// over ssh, in a package check). Other arguments wait for the GUI application, which takes Qt's own
// options (-platform ...) off the list first.
int AnswerArguments(const vlrs::qt::DesktopArguments& args) {
  if (args.help) {
    std::fputs(args.helpText.c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "vlrs-excel: %s\n\n%s", args.error.c_str(), args.helpText.c_str());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  vlrs::ReturnLargeBuffersToTheSystem();
  if (AsksForHelp(argc, argv)) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vlrs-excel"));
    const vlrs::qt::DesktopArguments args = vlrs::qt::ParseDesktopArguments(QCoreApplication::arguments());
    if (args.help || !args.error.empty()) return AnswerArguments(args);
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vlrs-excel"));
  const vlrs::qt::DesktopArguments args = vlrs::qt::ParseDesktopArguments(QApplication::arguments());
  if (args.help || !args.error.empty()) return AnswerArguments(args);

  vlrs::qt::DesktopSession session(args.options);
  session.window().show();
  session.start();
  return QApplication::exec();
}
