/*
 * Puts a bar-and-control object model on top of Qt actions. QtCommandBars owns the bars, each bar
 * holds a QtControlList, and a pop-up holds a further list whose surface is its own QMenu. Each
 * control pairs its action with a separator, and the list keeps its own order and the order of
 * actions on the widget in step. A click goes from the QAction to the stored handler and then to
 * the window-wide after-click callback. The wrappers do not delete their actions, menus or
 * toolbars; those are left to Qt's parent-child ownership.
 */
#include "app/qt_command_bars.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "account/handler_error.h"
#include "app/qt_image.h"
#include "app/qt_text.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs::qt {

namespace {

constexpr int kErrInvalidCall = 5;
constexpr std::string_view kMenuBarName = "Worksheet Menu Bar";

// The host's numbers of its standard menus, by caption without access keys.
int BuiltInMenuId(const QString& caption) {
  // The match is exact in case once the marks are gone: "&File" becomes "File" and gives 30002. A
  // caption outside the table falls through to 30000.
  static const std::pair<const char*, int> kIds[] = {
      {"File", 30002},  {"Edit", 30003}, {"View", 30004},   {"Insert", 30005}, {"Format", 30006},
      {"Tools", 30007}, {"Data", 30011}, {"Window", 30009}, {"Help", 30010},
  };
  const QString plain = WithoutAccessKeys(caption);
  for (const auto& [name, id] : kIds) {
    if (plain == QLatin1String(name)) return id;
  }
  return 30000;
}

bool SameCaption(const QString& shown, std::string_view caption) {
  return WithoutAccessKeys(shown) == WithoutAccessKeys(ToQString(caption));
}

// Positions count from 1, and count + 1 means "append". With two controls 1, 2 and 3 pass and 0 or
// 4 throw; an empty list accepts just 1.
void CheckBefore(int before, int count) {
  if (before < 1 || before > count + 1)
    throw RuntimeError{kErrInvalidCall, "Invalid procedure call or argument"};
}

class QtControlList;

// What a control of a bar or pop-up is on screen: its action and the separator of its group line.
class QtItem {
 public:
  // Both actions are children of the surface. The separator starts hidden, so a control shows no
  // group line until setGroup(true).
  QtItem(QWidget* surface, QAction* action)
      : surface_(surface), action_(action), separator_(new QAction(surface)) {
    separator_->setSeparator(true);
    separator_->setVisible(false);
  }
  virtual ~QtItem() = default;
  QtItem(const QtItem&) = delete;
  QtItem& operator=(const QtItem&) = delete;

  virtual CommandBarControl& control() = 0;
  // The control's actions are in their place (a toolbar has made its button).
  virtual void inserted() {}

  QWidget* surface() const { return surface_; }
  QAction* action() const { return action_; }
  QAction* separator() const { return separator_; }
  // Set while the control sits in a list and null after removal, which makes a second
  // deleteControl() do nothing.
  QtControlList* owner = nullptr;

 protected:
  void setShown(bool visible) {
    visible_ = visible;
    apply();
  }
  void setGroup(bool beginGroup) {
    beginGroup_ = beginGroup;
    apply();
  }

 private:
  // The group line depends on both flags. Beginning a group on a hidden control shows nothing yet;
  // the line appears together with the control when it is made visible, and goes away with it
  // again.
  void apply() {
    action_->setVisible(visible_);
    separator_->setVisible(visible_ && beginGroup_);
  }

  QWidget* surface_;
  QAction* action_;
  QAction* separator_;
  bool visible_ = true;
  bool beginGroup_ = false;
};

// The controls of a bar or pop-up in position order; removed ones are kept so that references to
// them stay harmless.
class QtControlList {
 public:
  explicit QtControlList(QWidget* surface) : surface_(surface) {}
  int count() const { return static_cast<int>(items_.size()); }
  QtItem& at(int position) const {
    if (position < 1 || position > count()) throw RuntimeError{kErrSubscript, "Subscript out of range"};
    return *items_[static_cast<std::size_t>(position - 1)];
  }
  // Returns the first match in position order. Controls made by addButton and addPopup share
  // kCustomControlId, so a search for that id finds the leftmost or topmost one of the type.
  // Removed controls are not searched.
  CommandBarControl* find(ControlType type, int id) const {
    for (const auto& item : items_) {
      CommandBarControl& c = item->control();
      if (c.type() == type && c.id() == id) return &c;
    }
    return nullptr;
  }
  template <class T>
  T& insert(std::unique_ptr<T> item, int before) {
    CheckBefore(before, count());
    // New actions go in front of the next control's separator, not its action, or they would land
    // between that control and its group line. With controls A and B, before = 2 gives A, new
    // separator, new action, B's separator, B. For before = count + 1 the pointer is null, which
    // makes Qt append.
    QAction* next = before <= count() ? items_[static_cast<std::size_t>(before - 1)]->separator() : nullptr;
    surface_->insertAction(next, item->separator());
    surface_->insertAction(next, item->action());
    item->owner = this;
    T& ref = *item;
    items_.insert(items_.begin() + (before - 1), std::move(item));
    // This comes last because a toolbar creates the button widget during insertAction, and the
    // button's style can be applied to nothing earlier.
    ref.inserted();
    return ref;
  }
  // Takes both actions off the surface but moves the object to removed_ instead of destroying it.
  // A handler may delete the very button that was clicked, and click() still uses that object
  // after the handler returns. The loop must end right after erase, which invalidates the
  // iterator.
  void remove(QtItem& item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->get() != &item) continue;
      surface_->removeAction(item.separator());
      surface_->removeAction(item.action());
      item.owner = nullptr;
      removed_.push_back(std::move(*it));
      items_.erase(it);
      return;
    }
  }
  // Adopts a control that is already on the surface (the host's own menus).
  void adopt(std::unique_ptr<QtItem> item) {
    // The menu's action is already in place, so just the separator is added in front of it.
    // Callers must adopt in screen order, because the item is appended to the list whatever its
    // place on the surface.
    surface_->insertAction(item->action(), item->separator());
    item->owner = this;
    items_.push_back(std::move(item));
  }
  const std::vector<std::unique_ptr<QtItem>>& items() const { return items_; }

 private:
  QWidget* surface_;
  std::vector<std::unique_ptr<QtItem>> items_;
  std::vector<std::unique_ptr<QtItem>> removed_;
};

class QtButton : public CommandBarButton, public QtItem {
 public:
  QtButton(QtCommandBars& bars, QWidget* surface, int id)
      : QtItem(surface, new QAction(surface)), bars_(bars), id_(id) {
    // The lambda holds `this`, while the action belongs to the surface and can outlive this
    // object; the destructor therefore cuts the connection.
    connection_ = QObject::connect(action(), &QAction::triggered, [this] { click(); });
  }
  ~QtButton() override { QObject::disconnect(connection_); }

  CommandBarControl& control() override { return *this; }
  void inserted() override { applyStyle(); }

  ControlType type() const override { return ControlType::Button; }
  int id() const override { return id_; }
  std::string caption() const override { return caption_; }
  void setCaption(std::string_view caption) override {
    caption_ = std::string(caption);
    action()->setText(ToQString(caption));
    // A tool tip does not interpret access-key marks, so they are stripped here, while the
    // action's text keeps them.
    action()->setToolTip(WithoutAccessKeys(ToQString(caption)));
    // The face of a menu item is looked up by caption, so a new caption needs a new lookup.
    applyStyle();
  }
  void setVisible(bool visible) override { setShown(visible); }
  void setEnabled(bool enabled) override { action()->setEnabled(enabled); }
  void setBeginGroup(bool beginGroup) override { setGroup(beginGroup); }
  void deleteControl() override {
    if (owner != nullptr) owner->remove(*this);
  }
  void setStyle(ButtonStyle style) override {
    style_ = style;
    applyStyle();
  }
  void setFaceId(int faceId) override {
    faceId_ = faceId;
    // A numbered face of the host's own is a plain, empty one here.
    action()->setIcon(QIcon());
  }
  void pasteFace() override {
    auto picture = bars_.ui().clipboardPicture();
    // Thrown before anything changes, so the button keeps its present icon when there is no
    // picture.
    if (!picture) throw RuntimeError{kErrApplication, "The clipboard holds no picture to paste as a face"};
    action()->setIcon(ToQIcon(*picture));
    // From here on applyStyle() no longer replaces the icon with one found by caption.
    ownFace_ = true;
  }
  void setOnClick(CommandBarClickHandler handler) override { onClick_ = std::move(handler); }

 private:
  // Works for either kind of surface. In a menu the style decides whether the icon is visible, and
  // an item with icon and caption but no pasted face borrows one from menuFaceFor(). On a toolbar
  // the style is set on the QToolButton that the bar made for the action.
  void applyStyle() {
    action()->setIconVisibleInMenu(style_ != ButtonStyle::Caption);
    if (qobject_cast<QMenu*>(surface()) != nullptr && style_ == ButtonStyle::IconAndCaption && !ownFace_) {
      action()->setIcon(bars_.menuFaceFor(action()->text()));
    }
    auto* bar = qobject_cast<QToolBar*>(surface());
    if (bar == nullptr) return;
    // widgetForAction() gives null until the action is on the bar; inserted() calls applyStyle()
    // again once it is.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action()))) {
      switch (style_) {
        case ButtonStyle::Icon:
          button->setToolButtonStyle(Qt::ToolButtonIconOnly);
          break;
        case ButtonStyle::Caption:
          button->setToolButtonStyle(Qt::ToolButtonTextOnly);
          break;
        case ButtonStyle::IconAndCaption:
          button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
          break;
      }
    }
  }

  void click() {
    bool cancelDefault = false;
    // A copy: the handler may replace itself while it runs.
    const CommandBarClickHandler handler = onClick_;
    // Qt does not support exceptions leaving a slot, so whatever the handler throws ends here as a
    // message box.
    try {
      if (handler) handler(*this, cancelDefault);
    } catch (...) {
      bars_.ui().critical(CurrentHandlerError().description);
    }
    // Runs after a failed handler as well, since it may have changed something before it threw.
    bars_.clicked();
  }

  QtCommandBars& bars_;
  int id_;
  std::string caption_;
  ButtonStyle style_ = ButtonStyle::Caption;
  int faceId_ = 0;
  bool ownFace_ = false;
  CommandBarClickHandler onClick_;
  QMetaObject::Connection connection_;
};

class QtPopup : public CommandBarPopup, public QtItem {
 public:
  // Two surfaces are in play: the pop-up's own action lies on the bar, while items_ works on the
  // menu itself. Hiding or disabling the control thus acts on the menu's title entry, and its
  // buttons are inserted inside the menu.
  QtPopup(QtCommandBars& bars, QWidget* surface, QMenu* menu, int id)
      : QtItem(surface, menu->menuAction()), bars_(bars), menu_(menu), id_(id), items_(menu) {
    caption_ = ToStd(menu->title());
  }

  CommandBarControl& control() override { return *this; }
  ControlType type() const override { return ControlType::Popup; }
  int id() const override { return id_; }
  std::string caption() const override { return caption_; }
  void setCaption(std::string_view caption) override {
    caption_ = std::string(caption);
    menu_->setTitle(ToQString(caption));
  }
  void setVisible(bool visible) override { setShown(visible); }
  void setEnabled(bool enabled) override { menu_->menuAction()->setEnabled(enabled); }
  void setBeginGroup(bool beginGroup) override { setGroup(beginGroup); }
  void deleteControl() override {
    if (owner != nullptr) owner->remove(*this);
  }
  int controlCount() const override { return items_.count(); }
  CommandBarButton& addButton(int before, bool /*temporary*/) override {
    // Passing menu_ as the surface is what makes the button take the menu branch of applyStyle().
    return items_.insert(std::make_unique<QtButton>(bars_, menu_, kCustomControlId), before);
  }

  QMenu* menu() const { return menu_; }
  QAction* itemAction(std::string_view caption) const {
    for (const auto& item : items_.items()) {
      if (SameCaption(item->action()->text(), caption)) return item->action();
    }
    return nullptr;
  }

 private:
  QtCommandBars& bars_;
  QMenu* menu_;
  int id_;
  std::string caption_;
  QtControlList items_;
};

}  // namespace

// A toolbar, or the menu bar.
class QtCommandBar : public CommandBar {
 public:
  QtCommandBar(QtCommandBars& bars, std::string name, QWidget* surface)
      : bars_(bars), name_(std::move(name)), surface_(surface), controls_(surface) {}

  std::string name() const override { return name_; }
  void setVisible(bool visible) override { surface_->setVisible(visible); }
  int controlCount() const override { return controls_.count(); }
  CommandBarButton& addButton(int before, bool /*temporary*/) override {
    return controls_.insert(std::make_unique<QtButton>(bars_, surface_, kCustomControlId), before);
  }
  CommandBarPopup& addPopup(int before, bool /*temporary*/) override {
    // Checked here although insert() checks again: the QMenu is a child of the window, so a bad
    // position found later would leave a stray menu behind.
    CheckBefore(before, controls_.count());
    auto* menu = new QMenu(&bars_.window());
    return controls_.insert(std::make_unique<QtPopup>(bars_, surface_, menu, kCustomControlId), before);
  }
  CommandBarControl* findControl(ControlType type, int id) override { return controls_.find(type, id); }

  void adoptMenu(QMenu* menu) {
    // The id comes from the title at this moment; a later setCaption() does not change it.
    controls_.adopt(std::make_unique<QtPopup>(bars_, surface_, menu, BuiltInMenuId(menu->title())));
  }
  QWidget* surface() const { return surface_; }
  QtPopup* popup(std::string_view caption) const {
    for (const auto& item : controls_.items()) {
      auto* p = dynamic_cast<QtPopup*>(item.get());
      if (p != nullptr && SameCaption(p->menu()->title(), caption)) return p;
    }
    return nullptr;
  }
  QAction* buttonAction(std::string_view caption) const {
    for (const auto& item : controls_.items()) {
      // The cast leaves pop-ups out, so a pop-up with the same caption is not returned.
      if (dynamic_cast<QtButton*>(item.get()) != nullptr && SameCaption(item->action()->text(), caption)) {
        return item->action();
      }
    }
    return nullptr;
  }

 private:
  QtCommandBars& bars_;
  std::string name_;
  QWidget* surface_;
  QtControlList controls_;
};

QtCommandBars::QtCommandBars(QMainWindow& window, ui::Ui& ui) : window_(window), ui_(ui) {
  auto menuBar = std::make_unique<QtCommandBar>(*this, std::string(kMenuBarName), window.menuBar());
  // actions() returns a copy of the list, so the separators that adoptMenu() inserts do not
  // disturb the loop. Menus put on the menu bar after this constructor do not become controls.
  for (QAction* a : window.menuBar()->actions()) {
    if (a->menu() != nullptr) menuBar->adoptMenu(a->menu());
  }
  // Must be the first bar pushed: worksheetMenuBar(), menu() and menuItem() take bars_.front(),
  // and the toolbar searches start at index 1.
  bars_.push_back(std::move(menuBar));
}

// Defined here because the header just forward-declares QtCommandBar, and destroying the
// unique_ptrs needs the complete type.
QtCommandBars::~QtCommandBars() = default;

CommandBar& QtCommandBars::add(std::string_view name, BarPosition position, bool /*temporary*/) {
  // Names are unique without regard to ASCII case, and the menu bar's name counts too, so the
  // later searches by name have one possible answer.
  for (const auto& b : bars_) {
    if (EqualsIgnoreCaseAscii(b->name(), name))
      throw RuntimeError{kErrInvalidCall, "Invalid procedure call or argument"};
  }
  auto* toolBar = new QToolBar(ToQString(name), &window_);
  toolBar->setObjectName(ToQString(name));
  toolBar->setIconSize(QSize(28, 26));
  Qt::ToolBarArea area = Qt::TopToolBarArea;
  switch (position) {
    case BarPosition::Left:
      area = Qt::LeftToolBarArea;
      break;
    case BarPosition::Right:
      area = Qt::RightToolBarArea;
      break;
    case BarPosition::Bottom:
      area = Qt::BottomToolBarArea;
      break;
    case BarPosition::Top:
    // A floating bar is docked at the top like a Top one.
    case BarPosition::Floating:
      break;
  }
  window_.addToolBar(area, toolBar);
  // A new bar stays hidden until it is made visible.
  toolBar->setVisible(false);
  bars_.push_back(std::make_unique<QtCommandBar>(*this, std::string(name), toolBar));
  return *bars_.back();
}

CommandBar& QtCommandBars::worksheetMenuBar() {
  return *bars_.front();
}

// Tries toolbar icons first, then the style table, then a plain file icon, so the result does not
// depend on a match. The icon is taken at the time of the call: a face pasted on a toolbar button
// later reaches the menu item when its caption or style is next set.
QIcon QtCommandBars::menuFaceFor(const QString& caption) const {
  const QString plain = WithoutAccessKeys(caption);
  for (QToolBar* bar : window_.findChildren<QToolBar*>()) {
    for (QAction* a : bar->actions()) {
      if (!a->icon().isNull() && WithoutAccessKeys(a->text()) == plain) return a->icon();
    }
  }
  struct Face {
    const char* caption;
    QStyle::StandardPixmap pixmap;
  };
  static constexpr Face kStyleFaces[] = {
      {"Login", QStyle::SP_DialogYesButton},
      {"Logout", QStyle::SP_DialogCloseButton},
      {"Get Mode Submissions", QStyle::SP_FileDialogDetailedView},
      {"Scheduler", QStyle::SP_FileDialogInfoView},
  };
  for (const Face& f : kStyleFaces) {
    if (plain == QLatin1String(f.caption)) return window_.style()->standardIcon(f.pixmap);
  }
  return window_.style()->standardIcon(QStyle::SP_FileIcon);
}

QToolBar* QtCommandBars::toolBar(std::string_view name) const {
  // Skips the menu bar at index 0, whose surface is not a QToolBar.
  for (std::size_t i = 1; i < bars_.size(); ++i) {
    if (EqualsIgnoreCaseAscii(bars_[i]->name(), name)) return qobject_cast<QToolBar*>(bars_[i]->surface());
  }
  return nullptr;
}

QMenu* QtCommandBars::menu(std::string_view caption) const {
  QtPopup* p = bars_.front()->popup(caption);
  return p == nullptr ? nullptr : p->menu();
}

QAction* QtCommandBars::menuItem(std::string_view menuCaption, std::string_view itemCaption) const {
  QtPopup* p = bars_.front()->popup(menuCaption);
  return p == nullptr ? nullptr : p->itemAction(itemCaption);
}

QAction* QtCommandBars::toolBarButton(std::string_view barName, std::string_view caption) const {
  for (std::size_t i = 1; i < bars_.size(); ++i) {
    if (EqualsIgnoreCaseAscii(bars_[i]->name(), barName)) return bars_[i]->buttonAction(caption);
  }
  return nullptr;
}

}  // namespace vlrs::qt
