#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_bars.h"
#include "ui/image.h"
#include "ui/ui_port.h"

namespace vlrs {

class MemoryControlList;

// What the in-memory controls record, for tests and the command line.
class MemoryCommandBarControl {
 public:
  virtual ~MemoryCommandBarControl() = default;
  virtual CommandBarControl& control() = 0;
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  bool beginGroup() const { return beginGroup_; }
  bool temporary() const { return temporary_; }
  bool deleted() const { return deleted_; }

 protected:
  friend class MemoryControlList;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  bool beginGroup_ = false;
  bool temporary_ = false;
  bool deleted_ = false;
  MemoryControlList* owner_ = nullptr;
};

class MemoryCommandBarButton : public CommandBarButton, public MemoryCommandBarControl {
 public:
  MemoryCommandBarButton(ui::Ui& ui, int id) : ui_(ui), id_(id) {}

  ControlType type() const override { return ControlType::Button; }
  int id() const override { return id_; }
  std::string caption() const override { return caption_; }
  void setCaption(std::string_view caption) override { caption_ = std::string(caption); }
  void setVisible(bool visible) override { visible_ = visible; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  void setBeginGroup(bool beginGroup) override { beginGroup_ = beginGroup; }
  void deleteControl() override;
  void setStyle(ButtonStyle style) override { style_ = style; }
  void setFaceId(int faceId) override { faceId_ = faceId; }
  void pasteFace() override;
  void setOnClick(CommandBarClickHandler handler) override { onClick_ = std::move(handler); }

  CommandBarControl& control() override { return *this; }
  ButtonStyle style() const { return style_; }
  int faceId() const { return faceId_; }
  const ui::Image& face() const { return face_; }
  bool hasClickHandler() const { return static_cast<bool>(onClick_); }
  // A user's click: runs the handler (also on a disabled button, so tests can show what a host
  // would refuse); gives the cancel-default flag the handler left.
  bool click();

 private:
  ui::Ui& ui_;
  int id_;
  ButtonStyle style_ = ButtonStyle::Caption;
  int faceId_ = 0;
  ui::Image face_;
  CommandBarClickHandler onClick_;
};

// The controls of a bar or a pop-up, in position order; deleted ones are kept aside so references
// that outlive them stay harmless.
class MemoryControlList {
 public:
  int count() const { return static_cast<int>(controls_.size()); }
  // 1-based.
  MemoryCommandBarControl& at(int position) const;
  CommandBarControl* find(ControlType type, int id) const;
  void insert(std::unique_ptr<MemoryCommandBarControl> c, int before, bool temporary);
  void remove(MemoryCommandBarControl& c);

 private:
  std::vector<std::unique_ptr<MemoryCommandBarControl>> controls_;
  std::vector<std::unique_ptr<MemoryCommandBarControl>> removed_;
};

class MemoryCommandBarPopup : public CommandBarPopup, public MemoryCommandBarControl {
 public:
  MemoryCommandBarPopup(ui::Ui& ui, int id) : ui_(ui), id_(id) {}

  ControlType type() const override { return ControlType::Popup; }
  int id() const override { return id_; }
  std::string caption() const override { return caption_; }
  void setCaption(std::string_view caption) override { caption_ = std::string(caption); }
  void setVisible(bool visible) override { visible_ = visible; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  void setBeginGroup(bool beginGroup) override { beginGroup_ = beginGroup; }
  void deleteControl() override;
  int controlCount() const override { return items_.count(); }
  CommandBarButton& addButton(int before, bool temporary) override;

  CommandBarControl& control() override { return *this; }
  // 1-based.
  MemoryCommandBarButton& item(int position) const;
  // The item with that caption, nothing when none.
  MemoryCommandBarButton* itemByCaption(std::string_view caption) const;

 private:
  ui::Ui& ui_;
  int id_;
  MemoryControlList items_;
};

class MemoryCommandBar : public CommandBar {
 public:
  MemoryCommandBar(ui::Ui& ui, std::string name, BarPosition position, bool temporary)
      : ui_(ui), name_(std::move(name)), position_(position), temporary_(temporary) {}

  std::string name() const override { return name_; }
  void setVisible(bool visible) override { visible_ = visible; }
  int controlCount() const override { return controls_.count(); }
  CommandBarButton& addButton(int before, bool temporary) override;
  CommandBarPopup& addPopup(int before, bool temporary) override;
  CommandBarControl* findControl(ControlType type, int id) override { return controls_.find(type, id); }

  BarPosition position() const { return position_; }
  bool visible() const { return visible_; }
  bool temporary() const { return temporary_; }
  // 1-based.
  MemoryCommandBarControl& controlAt(int position) const { return controls_.at(position); }
  // Only in the in-memory host: a built-in menu as the host starts with it.
  MemoryCommandBarPopup& addBuiltInPopup(std::string_view caption, int id);

 private:
  ui::Ui& ui_;
  std::string name_;
  BarPosition position_;
  bool temporary_;
  bool visible_ = false;
  MemoryControlList controls_;
};

// Command bars kept in memory: the worksheet menu bar starts with the host's standard menus, the
// last being "&Help". Pasting a face reads the picture on the Ui's clipboard.
class MemoryCommandBars : public CommandBars {
 public:
  explicit MemoryCommandBars(ui::Ui& ui);

  CommandBar& add(std::string_view name, BarPosition position, bool temporary) override;
  CommandBar& worksheetMenuBar() override { return *bars_.front(); }

  int count() const { return static_cast<int>(bars_.size()); }
  // Nothing when no bar has that name.
  MemoryCommandBar* bar(std::string_view name) const;
  MemoryCommandBar& menuBar() const { return *bars_.front(); }

 private:
  ui::Ui& ui_;
  std::vector<std::unique_ptr<MemoryCommandBar>> bars_;
};

}  // namespace vlrs
