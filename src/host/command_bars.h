#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vlrs {

// The host's menus and toolbars, as far as the add-in builds them: a toolbar of its own and a pop-up
// menu on the worksheet menu bar, both made of buttons that run a click handler. The host owns every
// object; references stay valid until the control is deleted or the host closes. Calls may throw
// RuntimeError with a description.

// Control kinds with the host's numbers.
enum class ControlType { Button = 1, Popup = 10 };
// How a button shows its face and caption.
enum class ButtonStyle { Icon = 1, Caption = 2, IconAndCaption = 3 };
// Where a command bar docks.
enum class BarPosition { Left = 0, Top = 1, Right = 2, Bottom = 3, Floating = 4 };

// The identifier the host gives controls that an add-in created.
inline constexpr int kCustomControlId = 1;
// The face number of a plain, empty face.
inline constexpr int kPlainFaceId = 1;

class CommandBarButton;

// A click on a button: the button and the host's cancel-default flag.
using CommandBarClickHandler = std::function<void(CommandBarButton& ctrl, bool& cancelDefault)>;

// What every control on a bar or in a pop-up carries.
class CommandBarControl {
 public:
  virtual ~CommandBarControl() = default;
  virtual ControlType type() const = 0;
  virtual int id() const = 0;
  virtual std::string caption() const = 0;
  virtual void setCaption(std::string_view caption) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
  // A group line above (menus) or left of (toolbars) the control.
  virtual void setBeginGroup(bool beginGroup) = 0;
  // Removes the control (and a pop-up's items); the reference is invalid afterwards.
  virtual void deleteControl() = 0;
};

class CommandBarButton : public CommandBarControl {
 public:
  virtual void setStyle(ButtonStyle style) = 0;
  virtual void setFaceId(int faceId) = 0;
  // Takes the picture on the clipboard as the button's face; throws when the clipboard holds none.
  virtual void pasteFace() = 0;
  // Run by the host on every click.
  virtual void setOnClick(CommandBarClickHandler handler) = 0;
};

// A pop-up menu: a control that holds buttons.
class CommandBarPopup : public CommandBarControl {
 public:
  virtual int controlCount() const = 0;
  // A button inserted before the 1-based position (count + 1 appends). Temporary controls vanish
  // when the host closes.
  virtual CommandBarButton& addButton(int before, bool temporary) = 0;
};

class CommandBar {
 public:
  virtual ~CommandBar() = default;
  virtual std::string name() const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual int controlCount() const = 0;
  virtual CommandBarButton& addButton(int before, bool temporary) = 0;
  virtual CommandBarPopup& addPopup(int before, bool temporary) = 0;
  // The first control of the type and identifier, nothing when there is none.
  virtual CommandBarControl* findControl(ControlType type, int id) = 0;
};

class CommandBars {
 public:
  virtual ~CommandBars() = default;
  // A new command bar; throws RuntimeError when one of that name exists.
  virtual CommandBar& add(std::string_view name, BarPosition position, bool temporary) = 0;
  // The host's first command bar: the worksheet menu bar.
  virtual CommandBar& worksheetMenuBar() = 0;
};

}  // namespace vlrs
