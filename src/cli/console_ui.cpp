/*
 * Turns message boxes, questions, input boxes and the progress window into console lines, while
 * the headless base class still handles each box. For a question, messageBox works out the answer
 * first and queues it for the base class; confirm uses the same decision without a box. The
 * progress meter shares the console with this output, so the functions that write to the streams
 * clear it first. Observers on the watched form and its label keep the meter up to date.
 */
#include "cli/console_ui.h"

#include "cli/box_line.h"
#include "ui/form.h"

namespace vlrs::cli {

namespace {

using ui::Answer;
using ui::Buttons;

// Button sets other than YesNo are answered with OK here and with Cancel in Negative.
Answer Positive(Buttons b) {
  return b == Buttons::YesNo ? Answer::Yes : Answer::OK;
}
Answer Negative(Buttons b) {
  return b == Buttons::YesNo ? Answer::No : Answer::Cancel;
}
std::string_view AnswerName(Answer a) {
  switch (a) {
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
    case Answer::OK:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
  }
  return "";
}

}  // namespace

ConsoleUi::ConsoleUi(std::ostream& out, std::ostream& err, AnswerPolicy policy, Terminal terminal)
    : out_(out), err_(err), policy_(policy), terminal_(terminal), progress_(err, terminal.error) {}

Answer ConsoleUi::messageBox(std::string_view text, Buttons buttons, ui::Icon icon, std::string_view title) {
  progress_.clear();
  std::ostream& stream = icon == ui::Icon::Critical ? err_ : out_;
  stream << BoxLine(title, text) << '\n';
  stream.flush();
  // Queued before the base class call that is to use it. A plain OK box gets none, as a leftover
  // answer could be taken by a later question.
  if (buttons != Buttons::OK) queueAnswer(answer(buttons));
  return HeadlessUi::messageBox(text, buttons, icon, title);
}

Answer ConsoleUi::answer(Buttons buttons) {
  // Tested before the policy, so it overrides --yes, and reset at once, so it holds for one
  // question only.
  if (declineNext_) {
    declineNext_ = false;
    return Negative(buttons);
  }
  switch (policy_) {
    case AnswerPolicy::Yes:
      return Positive(buttons);
    case AnswerPolicy::No:
      return Negative(buttons);
    case AnswerPolicy::Ask:
      break;
  }
  if (!terminal_.input) {
    const Answer a = Negative(buttons);
    warn("answered " + std::string(AnswerName(a)) +
         " to the question above: there is no terminal to ask on "
         "(give --yes or --no)");
    return a;
  }
  const std::string choices = buttons == Buttons::YesNo ? "[y]es/[n]o" : "[o]k/[c]ancel";
  // Unrecognised text asks again, while an empty line means No or Cancel. A read that gives no
  // line must end the loop as well, or it could ask forever.
  while (true) {
    const auto line = ReadAnswerLine("Answer " + choices + ": ", true);
    if (!line) return Negative(buttons);
    const std::string a = *line;
    if (buttons == Buttons::YesNo) {
      if (a == "y" || a == "Y" || a == "yes" || a == "Yes") return Answer::Yes;
      if (a.empty() || a == "n" || a == "N" || a == "no" || a == "No") return Answer::No;
    } else {
      if (a == "o" || a == "O" || a == "ok" || a == "OK" || a == "y" || a == "yes") return Answer::OK;
      if (a.empty() || a == "c" || a == "C" || a == "cancel" || a == "Cancel" || a == "n" || a == "no") {
        return Answer::Cancel;
      }
    }
  }
}

bool ConsoleUi::confirm(std::string_view question) {
  progress_.clear();
  out_ << question << '\n';
  out_.flush();
  return answer(Buttons::YesNo) == Answer::Yes;
}

std::optional<std::string> ConsoleUi::inputBox(std::string_view prompt, std::string_view title,
                                               std::string_view defaultText) {
  // An answer the command line gave (queued by the command) is taken as it stands.
  if (auto given = HeadlessUi::inputBox(prompt, title, defaultText)) return given;
  progress_.clear();
  out_ << BoxLine(title, prompt) << '\n';
  out_.flush();
  // The policies --yes and --no carry no text, so under either of them the input is cancelled even
  // on a terminal.
  if (policy_ == AnswerPolicy::Ask && terminal_.input) return ReadAnswerLine("> ", true);
  warn("the input above was cancelled: the command line gives no text for it");
  return std::nullopt;
}

void ConsoleUi::pumpEvents() {
  HeadlessUi::pumpEvents();
  progress_.tick();
}

void ConsoleUi::showModeless(ui::Form& form) {
  HeadlessUi::showModeless(form);
  // Checked after the base class call, since the form may have been unloaded by the time it
  // returns.
  if (form.name() == "frmDisplay" && form.isLoaded()) watchProgressWindow(form);
}

void ConsoleUi::watchProgressWindow(ui::Form& form) {
  ui::Control* label = form.find("Label1");
  if (label == nullptr) return;
  // Showing the form already being watched only refreshes the text; observing it again would
  // report each change twice.
  if (watched_ != &form) {
    watched_ = &form;
    label->observe([this](ui::Control& c) { progress_.setText(c.caption()); });
    form.observe([this](ui::Form& f) {
      // The pointer test keeps the unloading of an earlier form from ending the progress of the
      // one watched now.
      if (!f.isLoaded() && watched_ == &f) {
        watched_ = nullptr;
        progress_.finish();
      }
    });
  }
  // Passes on the caption the label already has, without waiting for it to change.
  progress_.setText(label->caption());
}

void ConsoleUi::say(std::string_view line) {
  progress_.clear();
  out_ << line << '\n';
  out_.flush();
}

void ConsoleUi::warn(std::string_view line) {
  progress_.clear();
  // Flushed first so that, on a shared terminal, earlier output appears before the warning.
  out_.flush();
  err_ << "vlrs: " << line << '\n';
  err_.flush();
}

}  // namespace vlrs::cli
