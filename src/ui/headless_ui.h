#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/ui_port.h"

namespace vlrs::ui {

// A Ui without a screen: records every box and pointer change, answers boxes from a script (or a
// default), and runs a scripted action when a form is shown modally. Tests and the command line use it.
class HeadlessUi : public Ui {
 public:
  struct Box {
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    std::string title;
    Answer answer = Answer::OK;
  };
  using BoxHandler = std::function<std::optional<Answer>(const Box&)>;
  using FormAction = std::function<void(Form&)>;

  Answer messageBox(std::string_view text, Buttons buttons, Icon icon, std::string_view title) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  std::optional<std::string> openFileDialog(std::string_view title, std::string_view filter) override;
  void setPointer(Pointer p) override;
  Pointer pointer() const override { return pointer_; }
  void pumpEvents() override;
  void setClipboardPicture(const Image& picture) override { clipboard_ = picture; }
  std::optional<Image> clipboardPicture() const override { return clipboard_; }
  bool shellOpen(std::string_view address) override;
  void showModal(Form& form) override;
  void showModeless(Form& form) override;

  // Script: answers taken in order for questions (boxes with OK/Cancel or Yes/No); when the script is
  // empty the handler is asked, then the default answer (No / Cancel) is given.
  void queueAnswer(Answer a) { answers_.push_back(a); }
  void setBoxHandler(BoxHandler h) { boxHandler_ = std::move(h); }
  void setDefaultQuestionAnswer(std::optional<Answer> a) { defaultAnswer_ = a; }
  void queueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
  void queueOpenFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  // Action run when the named form is shown modally; a form still loaded afterwards is closed
  // (as with its close box).
  void onModal(const std::string& formName, FormAction action) {
    modalActions_[formName] = std::move(action);
  }
  // Called on every pumpEvents (tests use it to press Cancel mid-walk).
  void setPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }

  const std::vector<Box>& boxes() const { return boxes_; }
  const Box& lastBox() const { return boxes_.back(); }
  void clearBoxes() { boxes_.clear(); }
  const std::vector<Pointer>& pointerHistory() const { return pointerHistory_; }
  int pumpCount() const { return pumps_; }
  const std::vector<std::string>& openedAddresses() const { return opened_; }
  const std::vector<std::string>& modalForms() const { return modalShown_; }
  // Prompts of the input boxes and titles of the open-file dialogs, in the order they were shown.
  const std::vector<std::string>& inputPrompts() const { return inputPrompts_; }
  const std::vector<std::string>& fileDialogTitles() const { return fileDialogTitles_; }

 private:
  std::vector<Box> boxes_;
  std::deque<Answer> answers_;
  BoxHandler boxHandler_;
  std::optional<Answer> defaultAnswer_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::optional<std::string>> files_;
  std::map<std::string, FormAction> modalActions_;
  std::function<void()> pumpHook_;
  Pointer pointer_ = Pointer::Default;
  std::vector<Pointer> pointerHistory_;
  int pumps_ = 0;
  std::optional<Image> clipboard_;
  std::vector<std::string> opened_;
  std::vector<std::string> modalShown_;
  std::vector<std::string> inputPrompts_;
  std::vector<std::string> fileDialogTitles_;
};

}  // namespace vlrs::ui
