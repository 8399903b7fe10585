// TEdit driven through the window's own input: keys, typed text, the mouse
// and the host's clipboard; the text, selection, events and pixels they leave.
#include "platform/controls/edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/utf8.h"
#include "platform/ui/timer_queue.h"
#include "tests/support/form_fixture.h"

namespace mp {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 21;

struct EditFixture {
  explicit EditFixture(const std::string& startText = {}) {
    edit = f.Add<TEdit>("Edit1", kWidth, kHeight);
    other = f.AddBelow<TEdit>("Edit2", *edit, kWidth, kHeight);
    edit->SetTabOrder(0);
    other->SetTabOrder(1);
    edit->SetText(startText);
    edit->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, edit);
      ++changes;
    };
    f.Show();  // Edit1 takes focus at start-up
  }

  // The x (in the box) of the boundary before character `index`.
  [[nodiscard]] int XOf(int index) const {
    const std::u32string text = U32(edit->Text());
    std::u32string prefix = text.substr(0, static_cast<std::size_t>(index));
    return 3 + edit->Font().Face().TextWidth(Utf8(prefix));
  }
  // The middle of character `index`.
  [[nodiscard]] int MidOf(int index) const { return (XOf(index) + XOf(index + 1)) / 2; }

  void Select(int start, int length) {
    edit->SetSelStart(start);
    edit->SetSelLength(length);
  }
  // Points in the box's own coordinates.
  [[nodiscard]] TColor ScreenAt(int x, int y) { return f.ScreenAt(*edit, x, y); }
  void Click(int x, int y, TMouseButton button = mbLeft) { f.ClickOn(*edit, {x, y}, button); }
  void MoveTo(int x, int y) { f.MoveTo(*edit, {x, y}); }

  static std::u32string U32(const std::string& s) {
    std::u32string out;
    for (char32_t c : DecodeUtf8(s)) out += c;
    return out;
  }
  static std::string Utf8(const std::u32string& s) { return EncodeUtf8(s); }

  testing::FormFixture f;
  TEdit* edit = nullptr;
  TEdit* other = nullptr;
  int changes = 0;
};

// One step of input: a key tapped with modifiers, or text typed.
struct Input {
  Key key = Key::None;
  unsigned mods = 0;
  std::string typed;
};
Input K(Key key, unsigned mods = 0) {
  return {key, mods, {}};
}
Input T(std::string text) {
  return {Key::None, 0, std::move(text)};
}
// A chord under a layout whose key types `layoutText` by itself: the host's
// text arrives with the chord's keys held, as from a Cyrillic layout.
Input Chord(Key key, unsigned mods, std::string layoutText) {
  return {key, mods, std::move(layoutText)};
}

void HoldModifiers(testing::FormFixture& f, unsigned mods, bool down) {
  for (const Key modifier : {Key::Shift, Key::Ctrl, Key::Alt}) {
    if ((mods & ModifierBit(modifier)) == 0) continue;
    if (down) {
      f.drive.KeyDown(modifier);
    } else {
      f.drive.KeyUp(modifier);
    }
  }
}

void Apply(testing::FormFixture& f, const std::vector<Input>& inputs) {
  for (const Input& in : inputs) {
    if (in.key == Key::None) {
      f.drive.Type(in.typed);
    } else if (in.typed.empty()) {
      f.drive.KeyTap(in.key, in.mods);
    } else {
      HoldModifiers(f, in.mods, true);
      f.drive.KeyDown(in.key);
      f.drive.Type(in.typed);
      f.drive.KeyUp(in.key);
      HoldModifiers(f, in.mods, false);
    }
  }
}

TEST(Edit, EditingSequences) {
  struct Case {
    const char* what;
    std::string text;
    int selStart;
    int selLength;
    std::vector<Input> inputs;
    std::string wantText;
    int wantStart;
    int wantLength;
    int wantChanges;
  };
  const Key A = KeyFromCode('A');
  const std::vector<Case> cases = {
      {"typing replaces the selection", "hello", 1, 3, {T("X")}, "hXo", 2, 0, 1},
      {"typing the selected text again", "abc", 1, 1, {T("b")}, "abc", 2, 0, 0},
      {"each typed character is a change", "", 0, 0, {T("цвет")}, "цвет", 4, 0, 4},
      {"backspace at the start", "abc", 0, 0, {K(Key::Backspace)}, "abc", 0, 0, 0},
      {"backspace at the end", "abc", 3, 0, {K(Key::Backspace)}, "ab", 2, 0, 1},
      {"backspace deletes the selection", "abc", 0, 3, {K(Key::Backspace)}, "", 0, 0, 1},
      {"delete at the end", "abc", 3, 0, {K(Key::Delete)}, "abc", 3, 0, 0},
      {"delete at the start", "abc", 0, 0, {K(Key::Delete)}, "bc", 0, 0, 1},
      {"control characters type nothing",
       "abc",
       3,
       0,
       {K(Key::Enter), K(Key::Escape), T("\t\x02\x7F")},
       "abc",
       3,
       0,
       0},
      {"shift+end selects to the end",
       "hello world",
       0,
       0,
       {K(Key::End, kModShift)},
       "hello world",
       0,
       11,
       0},
      {"shift+home selects to the start",
       "hello world",
       11,
       0,
       {K(Key::Home, kModShift)},
       "hello world",
       0,
       11,
       0},
      {"home and end collapse", "hello", 1, 2, {K(Key::End), K(Key::Home)}, "hello", 0, 0, 0},
      {"shift+right extends",
       "hello",
       1,
       0,
       {K(Key::Right, kModShift), K(Key::Right, kModShift)},
       "hello",
       1,
       2,
       0},
      {"left collapses a selection to its start", "hello", 1, 3, {K(Key::Left)}, "hello", 1, 0, 0},
      {"right collapses a selection to its end", "hello", 1, 3, {K(Key::Right)}, "hello", 4, 0, 0},
      {"left and right stop at the ends",
       "ab",
       0,
       0,
       {K(Key::Left), K(Key::End), K(Key::Right)},
       "ab",
       2,
       0,
       0},
      {"ctrl+right to the next word",
       "one two  three",
       0,
       0,
       {K(Key::Right, kModCtrl)},
       "one two  three",
       4,
       0,
       0},
      {"ctrl+right skips the run of spaces",
       "one two  three",
       4,
       0,
       {K(Key::Right, kModCtrl)},
       "one two  three",
       9,
       0,
       0},
      {"ctrl+right at the last word",
       "one two  three",
       9,
       0,
       {K(Key::Right, kModCtrl)},
       "one two  three",
       14,
       0,
       0},
      {"ctrl+left to the word start",
       "one two  three",
       14,
       0,
       {K(Key::Left, kModCtrl), K(Key::Left, kModCtrl)},
       "one two  three",
       4,
       0,
       0},
      {"ctrl+shift+left selects a word",
       "one two",
       7,
       0,
       {K(Key::Left, kModCtrl | kModShift)},
       "one two",
       4,
       3,
       0},
      {"ctrl+a selects all", "abc", 1, 0, {K(A, kModCtrl)}, "abc", 0, 3, 0},
      // The chord's key types a letter of its own under these layouts.
      {"ctrl+a under a Cyrillic layout", "abc", 1, 0, {Chord(A, kModCtrl, "ф")}, "abc", 0, 3, 0},
      {"ctrl+a under a Greek layout in an empty box",
       "",
       0,
       0,
       {Chord(A, kModCtrl, "α")},
       "",
       0,
       0,
       0},
      {"ctrl+z under a Hebrew layout undoes",
       "ab",
       2,
       0,
       {T("c"), Chord(KeyFromCode('Z'), kModCtrl, "ז")},
       "ab",
       2,
       0,
       2},
      {"alt chords type nothing",
       "abc",
       3,
       0,
       {Chord(KeyFromCode('Q'), kModAlt, "q"), Chord(Key::D1, kModAlt | kModShift, "!")},
       "abc",
       3,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditFixture fx(c.text);
    fx.Select(c.selStart, c.selLength);
    Apply(fx.f, c.inputs);
    EXPECT_EQ(fx.edit->Text(), c.wantText);
    EXPECT_EQ(fx.edit->SelStart(), c.wantStart);
    EXPECT_EQ(fx.edit->SelLength(), c.wantLength);
    EXPECT_EQ(fx.changes, c.wantChanges);
  }
}

// Ctrl+Backspace deletes what Ctrl+Shift+Left would select, Ctrl+Delete
// what Ctrl+Shift+Right would; a selection goes as Backspace and Delete take it.
TEST(Edit, WordDeletion) {
  struct Case {
    const char* what;
    Key key;
    int caret;
    std::string wantText;
    int wantCaret;
  };
  // Every case starts from this text with the caret where it says.
  const std::string text = "one two  three";
  const std::vector<Case> cases = {
      {"ctrl+backspace at the end of a word", Key::Backspace, 7, "one   three", 4},
      {"ctrl+backspace inside a word", Key::Backspace, 6, "one o  three", 4},
      {"ctrl+backspace after spaces takes the word before them", Key::Backspace, 9, "one three", 4},
      {"ctrl+backspace at the end", Key::Backspace, 14, "one two  ", 9},
      {"ctrl+backspace in the first word", Key::Backspace, 2, "e two  three", 0},
      {"ctrl+backspace at the start", Key::Backspace, 0, text, 0},
      {"ctrl+delete at a word's start", Key::Delete, 4, "one three", 4},
      {"ctrl+delete inside a word", Key::Delete, 5, "one tthree", 5},
      {"ctrl+delete before spaces", Key::Delete, 7, "one twothree", 7},
      {"ctrl+delete in the last word", Key::Delete, 11, "one two  th", 11},
      {"ctrl+delete at the end", Key::Delete, 14, text, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditFixture fx(text);
    fx.Select(c.caret, 0);
    Apply(fx.f, {K(c.key, kModCtrl)});
    EXPECT_EQ(fx.edit->Text(), c.wantText);
    EXPECT_EQ(fx.edit->SelStart(), c.wantCaret);
    EXPECT_EQ(fx.edit->SelLength(), 0);
    EXPECT_EQ(fx.changes, c.wantText == text ? 0 : 1);
    // One step of undo brings what went back, selected.
    fx.f.drive.KeyTap(KeyFromCode('Z'), kModCtrl);
    EXPECT_EQ(fx.edit->Text(), text);
    EXPECT_EQ(fx.edit->SelStart(), c.wantCaret);
    EXPECT_EQ(fx.edit->SelLength(), static_cast<int>(text.size() - c.wantText.size()));
  }

  // With a selection both delete just the selection, whichever way it runs.
  for (const Key key : {Key::Backspace, Key::Delete}) {
    EditFixture fx(text);
    fx.Select(9, -4);  // "wo  ", the caret at its start
    Apply(fx.f, {K(key, kModCtrl)});
    EXPECT_EQ(fx.edit->Text(), "one tthree");
    EXPECT_EQ(fx.edit->SelStart(), 5);
  }
}

TEST(Edit, ClipboardThroughTheHost) {
  struct Case {
    const char* what;
    Input input;
    std::string clipBefore;
    std::string wantText;
    std::string wantClip;
    int wantChanges;
  };
  const Key C = KeyFromCode('C');
  const Key V = KeyFromCode('V');
  const Key X = KeyFromCode('X');
  // Every case starts from "hello world" with "world" selected.
  const std::vector<Case> cases = {
      {"ctrl+c copies", K(C, kModCtrl), "old", "hello world", "world", 0},
      {"ctrl+insert copies", K(Key::Insert, kModCtrl), "old", "hello world", "world", 0},
      {"ctrl+x cuts", K(X, kModCtrl), "old", "hello ", "world", 1},
      {"shift+delete cuts", K(Key::Delete, kModShift), "old", "hello ", "world", 1},
      {"ctrl+v pastes", K(V, kModCtrl), "there", "hello there", "there", 1},
      {"shift+insert pastes", K(Key::Insert, kModShift), "there", "hello there", "there", 1},
      {"insert alone does neither", K(Key::Insert, 0), "old", "hello world", "old", 0},
      {"paste takes the first line", K(V, kModCtrl), "one\r\ntwo", "hello one", "one\r\ntwo", 1},
      {"paste of the same text", K(V, kModCtrl), "world", "hello world", "world", 0},
      {"paste of the empty text deletes the selection", K(V, kModCtrl), "", "hello ", "", 1},
      {"ctrl+c under a Cyrillic layout", Chord(C, kModCtrl, "с"), "old", "hello world", "world", 0},
      {"ctrl+x under a Greek layout", Chord(X, kModCtrl, "χ"), "old", "hello ", "world", 1},
      {"ctrl+v under a Hebrew layout", Chord(V, kModCtrl, "ה"), "there", "hello there", "there", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditFixture fx("hello world");
    fx.Select(6, 5);
    fx.f.host.SetClipboardText(c.clipBefore);
    Apply(fx.f, {c.input});
    EXPECT_EQ(fx.edit->Text(), c.wantText);
    EXPECT_EQ(fx.f.host.ClipboardText(), c.wantClip);
    EXPECT_EQ(fx.changes, c.wantChanges);
  }

  // Copying or cutting nothing leaves the clipboard alone.
  EditFixture fx("abc");
  fx.Select(1, 0);
  fx.f.host.SetClipboardText("kept");
  Apply(fx.f, {K(C, kModCtrl), K(X, kModCtrl)});
  EXPECT_EQ(fx.f.host.ClipboardText(), "kept");
  EXPECT_EQ(fx.edit->Text(), "abc");
}

// A clipboard or primary selection with no text to give (no owner, or an
// owner that answers with none) is not the empty text: every way of pasting
// leaves the text, the selection and the undo step as they were.
TEST(Edit, APasteOfNoTextKeepsTheSelection) {
  struct Case {
    const char* what;
    std::function<void(EditFixture&)> paste;
  };
  const Case cases[] = {
      {"ctrl+v", [](EditFixture& fx) { fx.f.drive.KeyTap(KeyFromCode('V'), kModCtrl); }},
      {"shift+insert", [](EditFixture& fx) { fx.f.drive.KeyTap(Key::Insert, kModShift); }},
      {"a middle click", [](EditFixture& fx) { fx.Click(fx.XOf(3), 10, mbMiddle); }},
  };
  for (const Case& c : cases) {
    EditFixture fx("hello");
    fx.Select(5, 0);
    fx.f.drive.Type("!");  // the step an undo takes back
    fx.Select(1, 3);
    fx.changes = 0;
    c.paste(fx);
    EXPECT_EQ(fx.edit->Text(), "hello!") << c.what;
    EXPECT_EQ(fx.edit->SelStart(), 1) << c.what;
    EXPECT_EQ(fx.edit->SelLength(), 3) << c.what;
    EXPECT_EQ(fx.changes, 0) << c.what;
    EXPECT_EQ(fx.f.host.Beeps(), 0) << c.what;
    fx.f.drive.KeyTap(KeyFromCode('Z'), kModCtrl);
    EXPECT_EQ(fx.edit->Text(), "hello") << c.what << ": the undo still takes back the typing";
  }
}

TEST(Edit, UndoIsOneLevelAndASecondUndoRedoes) {
  const Key Z = KeyFromCode('Z');
  EditFixture fx("hello");
  fx.Select(5, 0);
  fx.f.drive.Type("a");
  fx.f.drive.Type("b");  // typed in a row: one step
  ASSERT_EQ(fx.edit->Text(), "helloab");
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "hello");
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "helloab");
  EXPECT_EQ(fx.changes, 4);

  // Undoing a deletion brings the text back selected.
  fx.Select(0, 5);
  fx.f.drive.KeyTap(Key::Delete);
  ASSERT_EQ(fx.edit->Text(), "ab");
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "helloab");
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 5);

  // SetText forgets the undo step.
  fx.edit->SetText("new");
  const int before = fx.changes;
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "new");
  EXPECT_EQ(fx.changes, before);

  // Typing after a paste or a deletion is a step of its own: undo takes
  // the typing only.
  const Key V = KeyFromCode('V');
  fx.edit->SetText("ab");
  fx.Select(2, 0);
  fx.f.host.SetClipboardText("XY");
  fx.f.drive.KeyTap(V, kModCtrl);
  fx.f.drive.Type("c");
  ASSERT_EQ(fx.edit->Text(), "abXYc");
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "abXY");
  fx.edit->SetText("abc");
  fx.Select(3, 0);
  fx.f.drive.KeyTap(Key::Backspace);
  fx.f.drive.Type("d");
  ASSERT_EQ(fx.edit->Text(), "abd");
  fx.f.drive.KeyTap(Z, kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "ab");
}

TEST(Edit, SetTextRaisesOnChangeOnlyForANewTextAndPutsTheCaretAtTheStart) {
  EditFixture fx;
  fx.edit->SetText("abc");
  EXPECT_EQ(fx.changes, 1);
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 0);
  fx.Select(1, 2);
  fx.edit->SetText("abc");  // the same text: nothing at all, the selection stays
  EXPECT_EQ(fx.changes, 1);
  EXPECT_EQ(fx.edit->SelStart(), 1);
  EXPECT_EQ(fx.edit->SelLength(), 2);
  fx.edit->SetText("");
  EXPECT_EQ(fx.changes, 2);
  // Bad UTF-8 reads back as replacement characters and compares as such.
  fx.edit->SetText("a\xFF");
  EXPECT_EQ(fx.edit->Text(), "a\xEF\xBF\xBD");
  fx.edit->SetText("a\xFF");
  EXPECT_EQ(fx.changes, 3);
}

TEST(Edit, SelectionSettersClamp) {
  EditFixture fx("hello");
  fx.Select(2, 100);
  EXPECT_EQ(fx.edit->SelStart(), 2);
  EXPECT_EQ(fx.edit->SelLength(), 3);
  fx.Select(-5, 2);
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 2);
  fx.edit->SetSelStart(3);
  fx.edit->SetSelLength(-2147483647 - 1);
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 3);
}

TEST(Edit, FocusByKeyboardOrStartUpSelectsAllAClickPlacesTheCaret) {
  EditFixture fx("hello");
  EXPECT_TRUE(fx.edit->Focused());
  EXPECT_EQ(fx.edit->SelLength(), 5);  // start-up

  fx.f.drive.KeyTap(Key::Tab);
  ASSERT_TRUE(fx.other->Focused());
  fx.edit->SetSelStart(1);
  fx.f.drive.KeyTap(Key::Tab, kModShift);
  ASSERT_TRUE(fx.edit->Focused());
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 5);

  fx.f.drive.KeyTap(Key::Tab);
  fx.Click(fx.XOf(2), 10);
  ASSERT_TRUE(fx.edit->Focused());
  EXPECT_EQ(fx.edit->SelStart(), 2);
  EXPECT_EQ(fx.edit->SelLength(), 0);

  fx.edit->SetAutoSelect(false);
  fx.f.drive.KeyTap(Key::Tab);
  fx.f.drive.KeyTap(Key::Tab, kModShift);
  EXPECT_EQ(fx.edit->SelStart(), 2);
  EXPECT_EQ(fx.edit->SelLength(), 0);
}

// SetFocus, the program's own move, selects all as the keyboard does.
TEST(Edit, FocusByTheProgramSelectsAll) {
  EditFixture fx("hello");
  fx.f.drive.KeyTap(Key::Tab);
  ASSERT_TRUE(fx.other->Focused());
  fx.edit->SetSelStart(2);
  fx.edit->SetFocus();
  ASSERT_TRUE(fx.edit->Focused());
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 5);
}

TEST(Edit, MouseDragSelectsAndKeepsGoingOutsideDoubleClickSelectsAWord) {
  EditFixture fx("one two three");
  fx.MoveTo(fx.MidOf(4) - 1, 10);  // the left half of 't' of "two"
  fx.f.drive.Press(mbLeft);
  EXPECT_EQ(fx.edit->SelStart(), 4);
  fx.MoveTo(kWidth + 200, 300);  // far outside: captured
  EXPECT_EQ(fx.edit->SelStart(), 4);
  EXPECT_EQ(fx.edit->SelLength(), 9);
  fx.MoveTo(-50, 10);  // back past the start: the anchor holds
  EXPECT_EQ(fx.edit->SelStart(), 0);
  EXPECT_EQ(fx.edit->SelLength(), 4);
  fx.f.drive.Release(mbLeft);
  fx.MoveTo(fx.XOf(13), 10);  // moves after the release select nothing
  EXPECT_EQ(fx.edit->SelLength(), 4);

  // Shift+click extends from the anchor.
  fx.Select(1, 0);
  fx.f.drive.KeyDown(Key::Shift);
  fx.Click(fx.XOf(3), 10);
  fx.f.drive.KeyUp(Key::Shift);
  EXPECT_EQ(fx.edit->SelStart(), 1);
  EXPECT_EQ(fx.edit->SelLength(), 2);

  // A double click on the right half of the last letter of "two".
  fx.f.drive.Wait(1000);
  fx.Click(fx.MidOf(6) + 1, 10);
  fx.Click(fx.MidOf(6) + 1, 10);
  EXPECT_EQ(fx.edit->SelStart(), 4);
  EXPECT_EQ(fx.edit->SelLength(), 3);

  // The hand drifting a pixel between the second press and its release
  // keeps the word the double click selected.
  fx.f.drive.Wait(1000);
  fx.Click(fx.MidOf(10), 10);
  fx.MoveTo(fx.MidOf(10), 10);
  fx.f.drive.Press(mbLeft);
  fx.MoveTo(fx.MidOf(10) + 1, 10);
  fx.f.drive.Release(mbLeft);
  EXPECT_EQ(fx.edit->SelStart(), 8);
  EXPECT_EQ(fx.edit->SelLength(), 5);

  // Past the end of the text a double click selects the last word, here
  // one letter long.
  fx.edit->SetText("one two x");
  fx.f.drive.Wait(1000);
  fx.Click(fx.XOf(9) + 20, 10);
  fx.Click(fx.XOf(9) + 20, 10);
  EXPECT_EQ(fx.edit->SelStart(), 8);
  EXPECT_EQ(fx.edit->SelLength(), 1);
}

// A third press within the double click's time and square of the second
// selects the whole text; one later or further off is a press of its own.
TEST(Edit, TripleClickSelectsTheWholeText) {
  struct Case {
    const char* what;
    int waitMs;  // before the third press
    int dx;      // how far the third press lands from the first two
    int wantStart;
    int wantLength;
  };
  const std::vector<Case> cases = {
      {"at once", 0, 0, 0, 13},
      {"at the end of the time, at the edge of the square", 500, 2, 0, 13},
      {"too late: a click placing the caret", 501, 0, 5, 0},
      {"too far: a click placing the caret", 0, 3, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditFixture fx("one two three");
    fx.f.host.SetClipboardText(Selection::Primary, "elsewhere");
    const int x = fx.XOf(5);
    fx.Click(x, 10);
    fx.Click(x, 10);
    ASSERT_EQ(fx.edit->SelLength(), 3);  // the double click's word
    fx.f.drive.Wait(c.waitMs);
    fx.Click(x + c.dx, 10);
    EXPECT_EQ(fx.edit->SelStart(), c.wantStart);
    EXPECT_EQ(fx.edit->SelLength(), c.wantLength);
    EXPECT_EQ(fx.f.host.ClipboardText(Selection::Primary),
              c.wantLength == 13 ? "one two three" : "two");
  }

  // A fourth press starts anew: it places the caret.
  EditFixture fx("one two three");
  for (int i = 0; i < 4; ++i) fx.Click(fx.XOf(5), 10);
  EXPECT_EQ(fx.edit->SelStart(), 5);
  EXPECT_EQ(fx.edit->SelLength(), 0);
}

// What the user selects becomes the primary selection, by each way there is
// to select; what the program selects (focus by Tab, the setters) does not.
TEST(Edit, TheUsersSelectionBecomesThePrimarySelection) {
  struct Case {
    const char* what;
    std::function<void(EditFixture&)> select;
    std::string primary;
  };
  const std::vector<Case> cases = {
      {"a drag",
       [](EditFixture& fx) {
         fx.MoveTo(fx.XOf(4), 10);
         fx.f.drive.Press(mbLeft);
         fx.MoveTo(fx.XOf(7), 10);
         fx.f.drive.Release(mbLeft);
       },
       "two"},
      {"Shift and the arrows",
       [](EditFixture& fx) {
         fx.Click(fx.XOf(8), 10);
         fx.f.drive.KeyTap(Key::Right, kModShift);
         fx.f.drive.KeyTap(Key::End, kModShift);
       },
       "three"},
      {"a double click",
       [](EditFixture& fx) {
         fx.Click(fx.MidOf(1), 10);
         fx.Click(fx.MidOf(1), 10);
       },
       "one"},
      {"Ctrl+A", [](EditFixture& fx) { fx.f.drive.KeyTap(KeyFromCode('A'), kModCtrl); },
       "one two three"},
      {"focus by Tab, the setters and a plain click",
       [](EditFixture& fx) {
         fx.f.drive.KeyTap(Key::Tab);
         fx.f.drive.KeyTap(Key::Tab);
         fx.Select(0, 3);
         fx.edit->SelectAll();
         fx.Click(fx.XOf(2), 10);
       },
       "elsewhere"},
  };
  for (const Case& c : cases) {
    EditFixture fx("one two three");
    fx.f.host.SetClipboardText(Selection::Primary, "elsewhere");
    c.select(fx);
    EXPECT_EQ(fx.f.host.ClipboardText(Selection::Primary), c.primary) << c.what;
    EXPECT_EQ(fx.f.host.ClipboardText(), "") << c.what << ": the clipboard is left alone";
  }
}

// A middle click pastes the primary selection's first line where it lands:
// the caret moves there, a selection is not replaced, and OnChange fires once.
TEST(Edit, AMiddleClickPastesThePrimarySelectionWhereItLands) {
  EditFixture fx("one two");
  fx.f.drive.KeyTap(KeyFromCode('A'), kModCtrl);
  fx.f.host.SetClipboardText(Selection::Primary, "NEW \xC3\xA9\nsecond line");
  fx.Click(fx.XOf(4), 10, mbMiddle);
  EXPECT_EQ(fx.edit->Text(), "one NEW \xC3\xA9two");
  EXPECT_EQ(fx.edit->SelStart(), 9);
  EXPECT_EQ(fx.edit->SelLength(), 0);
  EXPECT_EQ(fx.changes, 1);
  EXPECT_EQ(fx.f.host.Beeps(), 0);
  // It is one step of undo.
  fx.f.drive.KeyTap(KeyFromCode('Z'), kModCtrl);
  EXPECT_EQ(fx.edit->Text(), "one two");
}

// The I-beam over the box, the arrow off it, and kept by a press that
// selects out of it; the host hears only of the changes, not of every move.
TEST(Edit, TheIBeamShowsOverTheBoxAndOnlyChangesAreTold) {
  EditFixture fx("some text");
  const int before = fx.f.host.PointerCalls();
  for (int x = 2; x < kWidth - 2; x += 7) fx.MoveTo(x, 10);
  EXPECT_EQ(fx.f.host.Cursor(), CursorShape::IBeam);
  EXPECT_EQ(fx.f.host.PointerCalls(), before + 1);
  fx.f.drive.Press(mbLeft);  // the capture: told with the shape
  fx.MoveTo(kWidth + 30, 10);
  EXPECT_EQ(fx.f.host.Cursor(), CursorShape::IBeam);
  fx.f.drive.Release(mbLeft);
  EXPECT_EQ(fx.f.host.Cursor(), CursorShape::Arrow);
  EXPECT_FALSE(fx.f.host.Captured());
  EXPECT_EQ(fx.f.host.PointerCalls(), before + 3);
}

TEST(Edit, LongTextScrollsToKeepTheCaretInView) {
  EditFixture fx;
  fx.edit->SetWidth(40);
  fx.Click(5, 10);
  const std::string text = "0123456789012345678901234567890123456789";
  fx.f.drive.Type(text);
  const int n = static_cast<int>(text.size());
  ASSERT_EQ(fx.edit->SelStart(), n);
  // Clicks apart in time, so that none is a double click.
  auto clickAt = [&](int x) {
    fx.f.drive.Wait(600);
    fx.Click(x, 10);
  };
  // The start scrolled out: a click at the left edge lands far into the text.
  clickAt(3);
  EXPECT_GT(fx.edit->SelStart(), n - 10);
  fx.f.drive.KeyTap(Key::Home);
  clickAt(3);
  EXPECT_EQ(fx.edit->SelStart(), 0);
  fx.f.drive.KeyTap(Key::End);
  clickAt(40 - 4);
  EXPECT_EQ(fx.edit->SelStart(), n);
  // Shrinking the text brings its start back into view.
  fx.edit->SetText("12");
  clickAt(fx.XOf(1));
  EXPECT_EQ(fx.edit->SelStart(), 1);
}

TEST(Edit, AHugeOrBrokenPasteStaysUsable) {
  EditFixture fx;
  std::string huge(300000, 'w');
  huge += "\xFF\xC0tail\nsecond line";
  fx.f.host.SetClipboardText(huge);
  fx.f.drive.KeyTap(KeyFromCode('V'), kModCtrl);
  const int n = 300000 + 2 + 4;  // each bad byte reads as one replacement character
  EXPECT_EQ(fx.edit->SelStart(), n);
  EXPECT_EQ(fx.edit->Text().substr(300000), "\xEF\xBF\xBD\xEF\xBF\xBDtail");
  fx.f.drive.KeyTap(Key::Home);
  fx.Click(fx.XOf(1), 10);
  EXPECT_EQ(fx.edit->SelStart(), 1);
  fx.f.drive.KeyTap(Key::End, kModShift);
  fx.f.drive.KeyTap(Key::Backspace);
  EXPECT_EQ(fx.edit->Text(), "w");
}

TEST(Edit, CaretBlinksThenStaysShownAndNoTimerRunsOnceIdle) {
  EditFixture fx;
  const int caretX = 3;
  const int caretY = kHeight / 2;
  auto caretShown = [&] { return fx.ScreenAt(caretX, caretY) == RGB(0, 0, 0); };
  auto timerRunning = [&] { return fx.f.app->Timers().NextDue().has_value(); };

  EXPECT_TRUE(caretShown());
  fx.f.drive.Wait(530);
  EXPECT_FALSE(caretShown());
  fx.f.drive.Wait(530);
  EXPECT_TRUE(caretShown());
  fx.f.drive.Wait(5000 - 1060 - 1);
  EXPECT_TRUE(timerRunning());
  fx.f.drive.Wait(1);  // 5 s without input
  EXPECT_FALSE(timerRunning());
  EXPECT_TRUE(caretShown());
  fx.f.drive.Wait(20000);
  EXPECT_TRUE(caretShown());

  fx.f.drive.KeyTap(Key::Home);  // input wakes the blink again
  EXPECT_TRUE(timerRunning());
  fx.f.drive.Wait(530);
  EXPECT_FALSE(caretShown());
  fx.f.drive.KeyTap(Key::Home);  // ... and shows the caret at once
  EXPECT_TRUE(caretShown());

  fx.f.drive.KeyTap(Key::Tab);
  EXPECT_FALSE(caretShown());
}

TEST(Edit, TheCaretIsOnePixelWide) {
  EditFixture fx;  // empty and focused: the caret is the only ink inside the border
  std::set<int> inkedColumns;
  for (int y = 2; y < kHeight - 2; ++y) {
    for (int x = 2; x < kWidth - 2; ++x) {
      if (fx.ScreenAt(x, y) == RGB(0, 0, 0)) inkedColumns.insert(x);
    }
  }
  EXPECT_EQ(inkedColumns, std::set<int>{3});

  // At the end of a text wider than the box, the caret stands on the text
  // area's last column, just inside the margin, and nothing is drawn in
  // the margin.
  fx.edit->SetText(std::string(40, 'W'));
  fx.f.drive.KeyTap(Key::End);
  const int lastColumn = kWidth - 1 - 2 - 1;  // the border, the 2 px margin
  auto blackIn = [&](int x) {
    int n = 0;
    for (int y = 1; y < kHeight - 1; ++y) n += fx.ScreenAt(x, y) == RGB(0, 0, 0);
    return n;
  };
  EXPECT_GE(blackIn(lastColumn), fx.edit->Font().Face().ZeroHeight());
  EXPECT_EQ(blackIn(lastColumn + 1), 0);
}

TEST(Edit, PaintsColorBehindTheTextAndTheSelectionOnlyWhileFocused) {
  EditFixture fx("WWWW");
  auto countIn = [&](TColor color) {
    int n = 0;
    for (int y = 1; y < kHeight - 1; ++y) {
      for (int x = 1; x < kWidth - 1; ++x) n += fx.ScreenAt(x, y) == color;
    }
    return n;
  };
  const TColor highlight = RGB(0, 120, 215);
  EXPECT_GT(countIn(highlight), 20);  // "WWWW" selected at start-up
  fx.f.drive.KeyTap(Key::Tab);
  EXPECT_EQ(countIn(highlight), 0);
  EXPECT_EQ(fx.edit->SelLength(), 4);  // still selected, just not shown

  const TColor swatch = RGB(200, 30, 40);
  fx.edit->SetColor(swatch);
  fx.f.drive.Pump();
  const int textY = kHeight / 2;
  EXPECT_EQ(fx.ScreenAt(1, 1), swatch);
  EXPECT_EQ(fx.ScreenAt(fx.XOf(4) + 3, textY), swatch);  // behind the text line
  EXPECT_NE(fx.ScreenAt(0, 0), swatch);                  // the border stays
  bool inked = false;                                    // the text itself stays dark
  for (int x = fx.XOf(0); x < fx.XOf(1); ++x) {
    const TColor c = fx.ScreenAt(x, textY);
    const auto r = c & 0xFF;
    const auto g = (c >> 8) & 0xFF;
    const auto b = (c >> 16) & 0xFF;
    inked = inked || (r < 100 && g < 100 && b < 100);
  }
  EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace mp
