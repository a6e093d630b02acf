#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_bars.h"
#include "ui/ui_port.h"

class QMainWindow;
class QMenu;
class QToolBar;
class QAction;
class QIcon;
class QString;

namespace vlrs::qt {

class QtCommandBar;

// The host's command bars on Qt: the window's menu bar is the worksheet menu bar (the menus already on
// it are its built-in controls, "&Help" last), and every bar that add() makes is a toolbar docked in
// the window. Buttons are actions; a group line is a separator before the control; pasting a face
// takes the Ui's clipboard picture as the action's icon; a click runs the button's handler.
class QtCommandBars : public CommandBars {
 public:
  QtCommandBars(QMainWindow& window, ui::Ui& ui);
  ~QtCommandBars() override;
  QtCommandBars(const QtCommandBars&) = delete;
  QtCommandBars& operator=(const QtCommandBars&) = delete;

  CommandBar& add(std::string_view name, BarPosition position, bool temporary) override;
  CommandBar& worksheetMenuBar() override;

  // Runs after every click has been handled (the host brings its views up to date).
  void setAfterClick(std::function<void()> f) { afterClick_ = std::move(f); }
  void clicked() const {
    if (afterClick_) afterClick_();
  }
  ui::Ui& ui() const { return ui_; }
  QMainWindow& window() const { return window_; }

  // For tests and screenshots: a toolbar by name, a pop-up of the menu bar by caption (access-key
  // marks ignored), and an item of such a pop-up by caption; nothing when there is none.
  QToolBar* toolBar(std::string_view name) const;
  QMenu* menu(std::string_view caption) const;
  QAction* menuItem(std::string_view menuCaption, std::string_view itemCaption) const;
  QAction* toolBarButton(std::string_view barName, std::string_view caption) const;

  // The face a menu item shows when it has none of its own: its command's toolbar face, else a face
  // of the desktop's style for the commands the toolbar does not carry.
  QIcon menuFaceFor(const QString& caption) const;

 private:
  QMainWindow& window_;
  ui::Ui& ui_;
  std::vector<std::unique_ptr<QtCommandBar>> bars_;  // [0] is the menu bar
  std::function<void()> afterClick_;
};

}  // namespace vlrs::qt
