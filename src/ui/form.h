#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace vlrs::ui {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// A form model: caption, size in twips, its controls (in tab order of creation) and the handlers of
// its events. Loading runs Form_Load once; unloading runs Form_Unload and ends the instance (the
// Context makes a fresh one on the next use).
class Form {
 public:
  using Observer = std::function<void(Form&)>;

  explicit Form(std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c);
  int width() const { return width_; }
  int height() const { return height_; }
  void setWidth(int twips);
  void setHeight(int twips);
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool k) { keyPreview_ = k; }

  const std::vector<Control*>& controls() const { return controls_; }
  Control* find(std::string_view controlName) const;

  Control* focused() const { return focused_; }
  void setFocused(Control* c);

  bool isLoaded() const { return loaded_; }
  void load();
  void unload();

  // Shown on screen (modal or modeless); the Ui port shows, code may hide.
  bool isShown() const { return shown_; }
  bool isModal() const { return modal_; }
  void setShown(bool shown, bool modal = false);
  void hide() { setShown(false); }

  // A key pressed on the form: the form sees it first when keyPreview is on; Enter presses the default
  // button and Esc the cancel button when the key is still there.
  void pressKey(int keyAscii);
  // The window's close box.
  void close() { unload(); }

  int observe(Observer o);
  void unobserve(int id);

  // Called by Control.
  void registerControl(Control* c);
  void unregisterControl(Control* c);

 protected:
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  virtual void Form_KeyPress(int& /*keyAscii*/) {}
  void changed();

 private:
  std::string name_;
  std::string caption_;
  int width_ = 4800;
  int height_ = 3600;
  bool keyPreview_ = false;
  std::vector<Control*> controls_;
  Control* focused_ = nullptr;
  bool loaded_ = false;
  bool shown_ = false;
  bool modal_ = false;
  bool unloading_ = false;  // Form_Unload is running; a nested unload does nothing
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
};

}  // namespace vlrs::ui
