/*
 * Checks how a text box changes its text, caret and selection when a user types and when code sets
 * its properties. The fixture puts one box on a form and attaches an event counter; the tests set
 * a starting state through given(), act on the box, then compare what it holds. Positions and
 * lengths count characters, not UTF-8 bytes. MaxLength binds typing only, so code can leave a text
 * longer than it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_counter.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs::ui {
namespace {

using testing::EventCounter;

class TextBoxTest : public ::testing::Test {
 protected:
  TextBoxTest() { counter.attach(box); }
  // Text, then a selection of `length` characters from `start`.
  void given(const std::string& text, int start, int length = 0) {
    // The order matters: the caret is held inside the current text, and moving it collapses the
    // selection, so the length comes last.
    box.setText(text);
    box.setSelStart(start);
    box.setSelLength(length);
    // Setting up may itself raise change events; a fresh counter leaves only those of the step
    // under test.
    counter = EventCounter{};
    counter.attach(box);
  }
  Form form{"frmSendSMS"};
  TextBox box{form, "txtMsg"};
  EventCounter counter;
};

struct TypeCase {
  const char* what;
  const char* text;
  int selStart;
  int selLength;
  // 0 sets no limit: with it "Hi" grows to the 8 characters of "Hi there".
  int maxLength;
  const char* typed;
  const char* result;
  int caret;
  int changes;
};

TEST_F(TextBoxTest, TypingReplacesTheSelectionWithinMaxLength) {
  // Room is maxLength less the characters that stay. For "abcde" with 3 selected and a limit of 5
  // that is 5 - 2 = 3, so "WXYZ" goes in as "WXY" and the caret lands on 1 + 3 = 4.
  const std::vector<TypeCase> cases = {
      {"insert at the caret", "Hello", 2, 0, 0, "XY", "HeXYllo", 4, 1},
      {"replace the selection", "Hello", 1, 3, 0, "a", "Hao", 2, 1},
      {"append", "Hi", 2, 0, 0, " there", "Hi there", 8, 1},
      {"nothing typed deletes the selection", "Hello", 0, 4, 0, "", "o", 0, 1},
      {"nothing typed and nothing selected", "Hello", 3, 0, 0, "", "Hello", 3, 0},
      {"cut to the room left", "abc", 3, 0, 5, "defgh", "abcde", 5, 1},
      {"full box takes nothing", "abcde", 5, 0, 5, "f", "abcde", 5, 0},
      {"selected characters make room", "abcde", 1, 3, 5, "WXYZ", "aWXYe", 4, 1},
      {"maxLength counts characters", "äöü", 3, 0, 5, "ßéx", "äöüßé", 5, 1},
      {"multi-byte insert in the middle", "日本語", 1, 1, 0, "€", "日€語", 2, 1},
      {"a longer text set in code takes no more", "abcdefg", 7, 0, 5, "h", "abcdefg", 7, 0},
      {"typing over the selection with itself", "abc", 0, 2, 0, "ab", "abc", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one box, so each sets its own limit, or the one before would carry over.
    box.setMaxLength(c.maxLength);
    given(c.text, c.selStart, c.selLength);
    box.typeText(c.typed);
    EXPECT_EQ(box.text(), c.result);
    EXPECT_EQ(box.selStart(), c.caret);
    EXPECT_EQ(counter.changes, c.changes);
  }
}

TEST_F(TextBoxTest, AFullBoxKeepsItsSelection) {
  box.setMaxLength(2);
  given("abcd", 1, 2);  // set in code: MaxLength is not applied there
  // Two unselected characters already use up the limit of 2. With no room for the typed text, the
  // selected ones are not deleted either.
  box.typeText("x");
  EXPECT_EQ(box.text(), "abcd");
  EXPECT_EQ(box.selStart(), 1);
  EXPECT_EQ(box.selLength(), 2);
}

TEST_F(TextBoxTest, LockedOrDisabledBoxTakesNoTyping) {
  given("abc", 3);
  box.setLocked(true);
  box.typeText("d");
  box.setLocked(false);
  box.setEnabled(false);
  box.typeText("d");
  EXPECT_EQ(box.text(), "abc");
  EXPECT_EQ(counter.changes, 0);
}

TEST_F(TextBoxTest, SelectionCountsCharactersAndStaysInsideTheText) {
  given("日本語テキスト", 2, 3);
  EXPECT_EQ(box.selText(), "語テキ");
  box.setSelLength(50);
  // Seven characters less the two before the caret leave 5.
  EXPECT_EQ(box.selLength(), 5);
  box.setSelStart(99);
  EXPECT_EQ(box.selStart(), 7);
  EXPECT_EQ(box.selLength(), 0) << "moving the caret collapses the selection";
  box.setSelStart(-3);
  EXPECT_EQ(box.selStart(), 0);
  box.selectAll();
  EXPECT_EQ(box.selLength(), 7);
  EXPECT_EQ(box.selText(), "日本語テキスト");
}

TEST_F(TextBoxTest, SettingTheTextInCodeKeepsTheCaretInsideIt) {
  box.setMaxLength(2);
  given("Hello world", 6, 5);
  box.setText("Hey");
  EXPECT_EQ(box.text(), "Hey") << "MaxLength is not applied to code";
  EXPECT_EQ(box.selStart(), 3);
  EXPECT_EQ(box.selLength(), 0);
  EXPECT_EQ(box.selText(), "");
  EXPECT_EQ(counter.changes, 1);
}

TEST_F(TextBoxTest, ObserversSeeTheNewCaretWithTheNewText) {
  given("Hello world", 11);
  // No caret can be at -1, so a callback that never ran shows up as a failure.
  int seenStart = -1;
  box.observe([&](Control&) { seenStart = box.selStart(); });
  box.setText("Hi");
  EXPECT_EQ(seenStart, 2);
}

}  // namespace
}  // namespace vlrs::ui
