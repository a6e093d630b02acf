#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs::ui {

class Form;

enum class ControlKind {
  TextBox,
  Label,
  Button,
  CheckBox,
  OptionButton,
  ComboBox,
  ListBox,
  Frame,
  TabStrip,
  ListView,
  WebBrowser,
  Picture
};

// Geometry in twips (15 twips = 1 pixel), relative to the container.
struct Geometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Geometry&) const = default;
};

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

// 0xRRGGBB, or a system colour marked with kSystemColor.
using Color = std::uint32_t;
inline constexpr Color kSystemColor = 0x80000000u;
inline constexpr Color kDefaultColor = 0xFFFFFFFFu;  // the toolkit's own default
inline constexpr Color kSystemTitleBarText = kSystemColor | 9u;

// What every control carries. A control belongs to one form and optionally sits in a container
// (a Frame); changes notify observers (the renderer); events call the form's handlers.
class Control {
 public:
  using Observer = std::function<void(Control&)>;
  using Handler = std::function<void()>;

  Control(Form& owner, ControlKind kind, std::string name);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Form& form() const { return owner_; }

  Control* container() const { return container_; }
  void setContainer(Control* frame) {
    if (container_ == frame) return;
    container_ = frame;
    changed();
  }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string c);
  // The same, reusing the caption's storage: for captions that change many times a second.
  void setCaptionText(std::string_view c);

  bool visible() const { return visible_; }
  void setVisible(bool v);
  // Visible itself and inside visible containers.
  bool effectivelyVisible() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);

  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string t);
  const Geometry& geometry() const { return geometry_; }
  void setGeometry(Geometry g);
  void move(int left, int top);
  const Font& font() const { return font_; }
  void setFont(Font f);
  Color foreColor() const { return foreColor_; }
  void setForeColor(Color c);
  Color backColor() const { return backColor_; }
  void setBackColor(Color c);
  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int i) { tabIndex_ = i; }

  void setFocus();
  bool hasFocus() const;

  // Observers are told about every change of what a user sees.
  int observe(Observer o);
  void unobserve(int id);

  // Events a user can cause; forms bind their handlers here.
  Handler onClick;
  Handler onDblClick;
  Handler onChange;
  Handler onGotFocus;

  void click() { fire(onClick); }
  void dblClick() { fire(onDblClick); }

 protected:
  void changed();
  // Sets the caption and notifies once, also when only state other than the caption changed.
  void setCaptionAndNotify(std::string c);
  void fire(const Handler& h) {
    if (h) h();
  }

 private:
  friend class Form;  // drops container links to a control that goes away

  Form& owner_;
  ControlKind kind_;
  std::string name_;
  Control* container_ = nullptr;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string toolTip_;
  Geometry geometry_;
  Font font_;
  Color foreColor_ = kDefaultColor;
  Color backColor_ = kDefaultColor;
  int tabIndex_ = 0;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

// Puts a control into its container (none: the form) at a position and size in twips.
inline void Place(Control& c, Control* container, int left, int top, int width, int height) {
  c.setContainer(container);
  c.setGeometry({left, top, width, height});
}

}  // namespace vlrs::ui
