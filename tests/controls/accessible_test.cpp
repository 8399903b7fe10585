// The descriptions assistive technology reads, on the program's own window
// through the headless host: the tree, each control kind's role, name,
// states, value and text, what setting a value or clicking does, and the
// events announced, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls/edit.h"
#include "platform/controls/spin_edit.h"
#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "src/main_form.h"
#include "src/program.h"

namespace mp {
namespace {

// What a screen reader would hear, one line an event.
class RecordingBridge : public AccessibilityBridge {
 public:
  void Announce(const AccessibleEvent& e) override {
    static const char* const kNames[] = {"focus", "blur",      "value",    "insert",     "delete",
                                         "caret", "selection", "activate", "deactivate", "removed"};
    std::string line = std::string(kNames[static_cast<int>(e.type)]) + " " + e.node->Name();
    if (e.type == AccessibleEvent::Type::TextInserted ||
        e.type == AccessibleEvent::Type::TextDeleted ||
        e.type == AccessibleEvent::Type::CaretMoved) {
      // Appended piece by piece: GCC's -O3 misreads " " + std::string.
      line += ' ';
      line += std::to_string(e.offset);
      line += ' ';
      line.append(e.text.begin(), e.text.end());
    }
    if (e.type == AccessibleEvent::Type::ValueChanged) {
      line += ' ';
      line += std::to_string(static_cast<int>(e.node->Value()->current));
    }
    heard.push_back(line);
  }
  void Detach() override { detached = true; }
  std::vector<std::string> heard;
  bool detached = false;
};

// The program's window on the headless host at a screen's pixels per inch,
// with a listener that records what it hears.
class ProgramWindow {
 protected:
  explicit ProgramWindow(int pixelsPerInch = 96)
      : host(HeadlessSettings{.pixelsPerInch = pixelsPerInch}) {
    host.ListenForAccessibility(&bridge);
    CurrentColor = clBlack;
    app = StartProgram(host, "mixpaint");
    drive = std::make_unique<HeadlessDriver>(host, *app);
    app->ShowMainForm();
    drive->Pump();
    drive->Shown();
  }
  ~ProgramWindow() {
    drive.reset();
    app.reset();
    Form1 = nullptr;
  }
  static AccessibleNode& Of(TControl* control) { return control->Accessible(); }

  HeadlessHost host;
  RecordingBridge bridge;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<HeadlessDriver> drive;
};

class ProgramAccessibility : public ProgramWindow, public ::testing::Test {};

TEST_F(ProgramAccessibility, TheTreeNamesEveryControlInCreationOrder) {
  AccessibleNode* root = host.AccessibleRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Role(), AccessibleRole::Application);
  EXPECT_EQ(root->Name(), "mixpaint");
  ASSERT_EQ(root->Children().size(), 1U);
  AccessibleNode& frame = *root->Children()[0];
  EXPECT_EQ(frame.Role(), AccessibleRole::Frame);
  EXPECT_EQ(frame.Name(), "Form1");
  EXPECT_EQ(frame.ParentNode(), root);
  // Tests this one bit and leaves the frame's other states open.
  EXPECT_NE(frame.States() & kStateActive, 0U);

  struct Expected {
    AccessibleRole role;
    const char* name;
  };
  // Creation order is not the order of TForm1's fields: Image1 comes first here, though SpinEdit1
  // is declared before it. Of the eleven published fields ten appear, as XPManifest1 has no node.
  // The button is listed by its caption, because NameControlsForAssistiveTechnology gives it no
  // other name.
  const Expected expected[] = {
      {AccessibleRole::Image, "Drawing surface"}, {AccessibleRole::SpinButton, "Pen width"},
      {AccessibleRole::ScrollBar, "Red"},         {AccessibleRole::ScrollBar, "Green"},
      {AccessibleRole::ScrollBar, "Blue"},        {AccessibleRole::Text, "Colour swatch"},
      {AccessibleRole::PushButton, "цвет"},       {AccessibleRole::Text, "Red value"},
      {AccessibleRole::Text, "Green value"},      {AccessibleRole::Text, "Blue value"},
  };
  const std::vector<AccessibleNode*> children = frame.Children();
  // Stops the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(children.size(), std::size(expected));
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(children[i]->Role(), expected[i].role);
    EXPECT_EQ(children[i]->Name(), expected[i].name);
    EXPECT_EQ(children[i]->ParentNode(), &frame);
    EXPECT_TRUE(children[i]->Children().empty());
    const TRect r = children[i]->ClientExtents();
    EXPECT_FALSE(r.IsEmpty());
  }
  EXPECT_FALSE(Of(Form1->Image1).Description().empty());
  // Extents are in the window's client coordinates, not the control's own.
  EXPECT_EQ(Of(Form1->ScrollBar1).ClientExtents(),
            Form1->ClientRectOf(*Form1->ScrollBar1, Form1->ScrollBar1->ClientRect()));
}

TEST_F(ProgramAccessibility, StatesValuesAndTextOfEachKind) {
  // The bits that all the cases below share. The whole mask is compared, so an unexpected extra
  // bit fails as surely as a missing one.
  const unsigned shown = kStateEnabled | kStateSensitive | kStateVisible | kStateShowing;
  struct Case {
    TControl* control;
    unsigned states;
  };
  const Case cases[] = {
      {Form1->SpinEdit1,
       shown | kStateFocusable | kStateFocused | kStateEditable | kStateSingleLine},
      {Form1->Image1, shown},
      {Form1->ScrollBar1, shown | kStateFocusable | kStateHorizontal},
      {Form1->Button1, shown | kStateFocusable},
      {Form1->Edit2, shown | kStateFocusable | kStateEditable | kStateSingleLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    EXPECT_EQ(Of(c.control).States(), c.states);
  }

  const std::optional<AccessibleValue> bar = Of(Form1->ScrollBar1).Value();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->current, 0);
  EXPECT_EQ(bar->minimum, Form1->ScrollBar1->Min());
  EXPECT_EQ(bar->maximum, Form1->ScrollBar1->Max());
  const std::optional<AccessibleValue> pen = Of(Form1->SpinEdit1).Value();
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->current, Form1->SpinEdit1->Value());
  EXPECT_EQ(pen->step, Form1->SpinEdit1->Increment());
  EXPECT_FALSE(Of(Form1->Button1).Value());
  EXPECT_FALSE(Of(Form1->Image1).HasText());

  // Focused by the start, the spin field has its whole text selected.
  AccessibleNode& spin = Of(Form1->SpinEdit1);
  ASSERT_TRUE(spin.HasText());
  EXPECT_EQ(spin.Text(), U"0");
  // The end is one past the last selected character, so (0, 1) covers all of "0".
  EXPECT_EQ(spin.Selection(), std::make_pair(0, 1));
  EXPECT_EQ(Of(Form1->Button1).Actions(), std::vector<std::string>{"click"});
}

TEST_F(ProgramAccessibility, SettingAndClickingActAsTheUserWould) {
  EXPECT_TRUE(Of(Form1->ScrollBar1).SetValue(200));
  EXPECT_EQ(Form1->ScrollBar1->Position(), 200);
  EXPECT_EQ(Form1->Edit2->Text(), "200");  // OnChange ran
  EXPECT_EQ(CurrentColor, 200);
  EXPECT_TRUE(Of(Form1->ScrollBar2).SetValue(1e9));  // held within the bar
  EXPECT_EQ(Form1->ScrollBar2->Position(), Form1->ScrollBar2->Max());
  EXPECT_FALSE(Of(Form1->ScrollBar3).SetValue(std::nan("")));

  EXPECT_TRUE(Of(Form1->Button1).DoAction(0));
  EXPECT_EQ(Form1->Edit1->Color(), CurrentColor);
  EXPECT_FALSE(Of(Form1->Button1).DoAction(1));

  EXPECT_TRUE(Of(Form1->SpinEdit1).SetValue(12));
  EXPECT_EQ(Form1->SpinEdit1->Value(), 12);
  EXPECT_EQ(Form1->SpinEdit1->Text(), "12");

  AccessibleNode& edit = Of(Form1->Edit3);
  EXPECT_TRUE(edit.ReplaceText(0, 0, U"ab"));
  EXPECT_TRUE(edit.ReplaceText(0, 1, U""));
  EXPECT_EQ(Form1->Edit3->Text(), "b255");
  EXPECT_EQ(edit.Caret(), 0);

  // Grabbing the focus moves it where a user could put it, and only there.
  EXPECT_TRUE(Of(Form1->Edit2).GrabFocus());
  EXPECT_TRUE(Form1->Edit2->Focused());
  EXPECT_FALSE(Of(Form1->Image1).GrabFocus());  // takes no focus
  Form1->Edit4->SetEnabled(false);
  EXPECT_FALSE(Of(Form1->Edit4).GrabFocus());  // disabled
  EXPECT_TRUE(Form1->Edit2->Focused());
}

TEST_F(ProgramAccessibility, ATextPutInFromOutsideIsOneEditFilteredAsAPaste) {
  // A long text is one change, told once: one deletion of the old text, one
  // insertion of the new, one caret move.
  AccessibleNode& edit = Of(Form1->Edit1);
  const std::u32string longText(100000, U'x');
  EXPECT_TRUE(edit.ReplaceText(0, 0, U"old"));
  bridge.heard.clear();
  EXPECT_TRUE(edit.ReplaceText(0, 3, longText));
  EXPECT_EQ(edit.Text(), longText);
  // (Selecting the old text first moves the caret and the selection on
  // their own.)
  std::vector<std::string> edits;
  std::copy_if(
      bridge.heard.begin(), bridge.heard.end(), std::back_inserter(edits),
      [](const std::string& h) { return h.rfind("insert", 0) == 0 || h.rfind("delete", 0) == 0; });
  ASSERT_EQ(edits.size(), 2U);
  EXPECT_EQ(edits[0], "delete Colour swatch 0 old");
  EXPECT_TRUE(edits[1] == "insert Colour swatch 0 " + std::string(100000, 'x'));
  EXPECT_EQ(bridge.heard.back(), "caret Colour swatch 100000 ");
  // In the middle, and only the first line of it.
  EXPECT_TRUE(edit.ReplaceText(1, 99999, U"ab\ncd"));
  EXPECT_EQ(edit.Text(), U"xabx");

  // The spin field keeps what it would keep pasted: the digits, or nothing.
  AccessibleNode& spin = Of(Form1->SpinEdit1);
  EXPECT_TRUE(spin.ReplaceText(0, static_cast<int>(spin.Text().size()), U"4a2"));
  EXPECT_EQ(spin.Text(), U"42");
  spin.ReplaceText(0, 2, U"abc");
  EXPECT_EQ(spin.Text(), U"42");
}

TEST_F(ProgramAccessibility, EventsComeInTheOrderAListenerExpects) {
  // The start: the window activates, then the first tab stop takes the focus
  // and selects its text.
  const std::vector<std::string> start = {"activate Form1", "focus Pen width",
                                          "selection Pen width", "caret Pen width 1 "};
  EXPECT_EQ(bridge.heard, start);

  bridge.heard.clear();
  drive->KeyTap(Key::Tab);
  drive->KeyTap(Key::Right);
  const std::vector<std::string> tab = {"blur Pen width", "focus Red", "value Red 1",
                                        "insert Red value 0 1"};
  EXPECT_EQ(bridge.heard, tab);

  // Typing into an edit box: the text, then the caret after it.
  bridge.heard.clear();
  Form1->Edit3->SetFocus();
  drive->Type("7");
  const std::vector<std::string> typed = {"blur Red", "focus Green value", "insert Green value 0 7",
                                          "caret Green value 1 "};
  EXPECT_EQ(bridge.heard, typed);

  // A character typed inside the text is one insertion at its place.
  drive->Type("12");
  drive->KeyTap(Key::Left);
  bridge.heard.clear();
  drive->Type("x");
  const std::vector<std::string> inside = {"insert Green value 2 x", "caret Green value 3 "};
  EXPECT_EQ(bridge.heard, inside);

  app.reset();
  EXPECT_TRUE(bridge.detached);
}

// An edit box's context menu on the tree: a popup menu, last child of the
// window, whose items carry the entries' names and whether they can act; the
// highlighted item is told as focused, an item's action chooses it, and the
// menu's going is told before the focus comes back to the box and the entry
// acts.
TEST_F(ProgramAccessibility, TheContextMenuIsAPopupMenuOfItems) {
  TEdit& edit = *Form1->Edit2;
  edit.SetFocus();
  drive->Type("12");
  bridge.heard.clear();
  drive->KeyTap(Key::Apps);
  AccessibleNode& frame = *host.AccessibleRoot()->Children()[0];
  const std::vector<AccessibleNode*> children = frame.Children();
  ASSERT_EQ(children.size(), 11U);  // the ten controls, then the menu
  AccessibleNode& menu = *children.back();
  EXPECT_EQ(menu.Role(), AccessibleRole::PopupMenu);
  EXPECT_EQ(menu.ParentNode(), &frame);
  struct Item {
    std::string name;
    bool enabled;
  };
  const std::vector<Item> want = {{"Undo", true},   {"Cut", false},    {"Copy", false},
                                  {"Paste", false}, {"Delete", false}, {"Select All", true}};
  const std::vector<AccessibleNode*> items = menu.Children();
  ASSERT_EQ(items.size(), want.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->Role(), AccessibleRole::MenuItem);
    EXPECT_EQ(items[i]->Name(), want[i].name);
    EXPECT_EQ((items[i]->States() & kStateSensitive) != 0, want[i].enabled) << want[i].name;
    EXPECT_EQ(items[i]->ParentNode(), &menu);
    EXPECT_FALSE(items[i]->ClientExtents().Intersect(menu.ClientExtents()).IsEmpty());
  }
  EXPECT_NE(items[0]->States() & kStateFocused, 0U);  // opened by the keyboard
  drive->KeyTap(Key::Down);
  EXPECT_EQ(bridge.heard,
            (std::vector<std::string>{"focus Undo", "blur Undo", "focus Select All"}));

  // A disabled item's action does nothing; an enabled one's chooses it.
  bridge.heard.clear();
  EXPECT_FALSE(items[1]->DoAction(0));
  EXPECT_TRUE(items[5]->DoAction(0));
  EXPECT_EQ(edit.SelLength(), 2);
  EXPECT_EQ(frame.Children().size(), 10U);
  const std::vector<std::string> chosen = {
      "removed Undo",  "removed Cut",     "removed Copy",
      "removed Paste", "removed Delete",  "removed Select All",
      "removed ",      "focus Red value", "selection Red value"};
  EXPECT_EQ(bridge.heard, chosen);
}

TEST_F(ProgramAccessibility, EveryCaretMoveAndSelectionChangeIsTold) {
  Form1->Edit3->SetText("hello world");
  Form1->Edit3->SetFocus();  // selects all of it
  struct Step {
    Key key;
    unsigned mods;
    std::vector<std::string> heard;  // after "Green value"
  };
  // The text's change first, then the selection's, then the caret's.
  const Step steps[] = {
      {Key::Home, 0, {"selection", "caret 0 "}},
      {Key::Right, 0, {"caret 1 "}},
      {Key::End, 0, {"caret 11 "}},
      {Key::Left, kModCtrl, {"caret 6 "}},
      {Key::Left, 0, {"caret 5 "}},
      {Key::Right, kModShift, {"selection", "caret 6 "}},
      {Key::Right, kModShift, {"selection", "caret 7 "}},
      {Key::A, kModCtrl, {"selection", "caret 11 "}},
      {Key::Backspace, 0, {"delete 0 hello world", "selection", "caret 0 "}},
      {Key::Backspace, 0, {}},  // nothing to delete, nothing moves
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(&step - steps));
    bridge.heard.clear();
    drive->KeyTap(step.key, step.mods);
    std::vector<std::string> expected;
    for (const std::string& what : step.heard) {
      const std::size_t space = what.find(' ');
      expected.push_back(what.substr(0, space) + " Green value" +
                         (space == std::string::npos ? "" : what.substr(space)));
    }
    EXPECT_EQ(bridge.heard, expected);
  }
}

TEST_F(ProgramAccessibility, TextAttributesAreTheEditBoxFontAndColours) {
  AccessibleNode& swatch = Of(Form1->Edit1);
  const std::vector<TextAttribute> expected = {
      {"family-name", "DejaVu Sans"},
      {"size", "8.25"},
      {"weight", "400"},
      {"style", "normal"},
      {"underline", "none"},
      {"strikethrough", "false"},
      {"fg-color", "0,0,0"},
      {"bg-color", "255,255,255"},
      {"editable", "true"},
      {"direction", "ltr"},
      {"justification", "left"},
  };
  EXPECT_EQ(swatch.TextAttributes(), expected);
  // The button gives the swatch the current colour.
  Of(Form1->ScrollBar2).SetValue(128);
  Of(Form1->Button1).DoAction(0);
  const std::vector<TextAttribute> attributes = swatch.TextAttributes();
  EXPECT_EQ(attributes[7], (TextAttribute{"bg-color", "0,128,0"}));
}

TEST(ProgramAccessibilityAt144, TheSizeIsInPointsOfTheScaledFont) {
  struct Window : ProgramWindow {
    Window() : ProgramWindow(144) {}
  } window;
  // -11 at 96 pixels per inch becomes round(-16.5) = -17 px: 8.5 points.
  EXPECT_EQ(Form1->Edit1->Accessible().TextAttributes()[1], (TextAttribute{"size", "8.5"}));
}

// Where the text queries put characters, against where the window paints
// them: the selection's highlight band is [start, end) of the text line, so
// the extents of the selected range must be exactly the band's pixels on the
// screen, at any scale, with the window scrolled, and with the text scrolled
// within the box.
struct ExtentsCase {
  const char* name;
  TSize outer;  // the window's outer size, or none to keep it
  int pixelsPerInch;
  bool textScrolled;  // the text is scrolled within the box
  bool spinField;     // the spin field, whose arrows narrow its text, or else Edit1
  const char* text;
  std::vector<std::pair<int, int>> ranges;  // selected in turn; each shows whole
};

class TextExtents : public ProgramWindow, public ::testing::TestWithParam<ExtentsCase> {
 protected:
  TextExtents() : ProgramWindow(GetParam().pixelsPerInch) {}

  // The bounding box of the highlight's pixels within `area`.
  TRect Highlighted(const TRect& area) {
    const PixelView screen = host.Screen();
    const Pixel highlight = PixelOf(clHighlight);
    TRect found;
    for (int y = std::max(0, area.Top); y < std::min(screen.height, area.Bottom); ++y) {
      for (int x = std::max(0, area.Left); x < std::min(screen.width, area.Right); ++x) {
        if (screen.Row(y)[x] == highlight) found = found.Union({x, y, x + 1, y + 1});
      }
    }
    return found;
  }
};

TEST_P(TextExtents, AreWhereTheSelectionIsPainted) {
  const ExtentsCase& c = GetParam();
  if (c.outer.Width > 0) drive->Resize(c.outer.Width, c.outer.Height);
  TEdit* edit = c.spinField ? static_cast<TEdit*>(Form1->SpinEdit1) : Form1->Edit1;
  AccessibleNode& node = Of(edit);
  edit->SetText(c.text);
  edit->SetFocus();  // scrolls the window to it
  drive->Pump();
  const TRect box = node.ClientExtents();
  ASSERT_EQ(box.Intersect({0, 0, 854, 601}), box) << "the box shows whole";
  if (c.outer.Width > 0 || c.pixelsPerInch > 96) {
    EXPECT_NE(Form1->ScrollPos(), (TPoint{0, 0}));
  }
  const TRect inside{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  for (const auto& [start, end] : c.ranges) {
    SCOPED_TRACE(std::to_string(start) + "-" + std::to_string(end));
    ASSERT_TRUE(node.SetSelection(start, end));
    drive->Pump();
    const TRect extents = node.TextExtents(start, end);
    EXPECT_EQ(Highlighted(inside), extents);
    // Each character's own box, and the point at its centre finds it again.
    for (int i = start; i < end; ++i) {
      const TRect one = node.TextExtents(i, i + 1);
      EXPECT_EQ(one.Intersect(extents), one);
      const TPoint centre{(one.Left + one.Right) / 2, (one.Top + one.Bottom) / 2};
      EXPECT_EQ(node.OffsetAtPoint(centre), i);
    }
    // An empty range is the caret's place: no wider than the caret.
    EXPECT_EQ(node.TextExtents(end, end).Left, extents.Right);
    EXPECT_EQ(node.TextExtents(end, end).Width(), 0);
  }
  // Nothing on the border, above or below the line, or right of the text.
  const TRect all = node.TextExtents(0, static_cast<int>(std::string_view(c.text).size()));
  const int middle = (all.Top + all.Bottom) / 2;
  EXPECT_EQ(node.OffsetAtPoint({box.Left, middle}), -1);
  EXPECT_EQ(node.OffsetAtPoint({box.Right - 2, middle}), -1);
  if (c.spinField) {
    EXPECT_EQ(node.OffsetAtPoint({box.Right - 10, middle}), -1);  // on an arrow
  }
  EXPECT_EQ(node.OffsetAtPoint({(all.Left + all.Right) / 2, all.Top - 1}), -1);
  EXPECT_EQ(node.OffsetAtPoint({(all.Left + all.Right) / 2, all.Bottom}), -1);
  if (all.Right < box.Right - 2) {
    EXPECT_EQ(node.OffsetAtPoint({all.Right, middle}), -1);
  }
  // Characters scrolled out of the box lie left of it, and no point in it finds them.
  int scrolledOut = 0;
  for (int i = 0; i < static_cast<int>(std::string_view(c.text).size()); ++i) {
    if (node.TextExtents(i, i + 1).Right > box.Left) continue;
    ++scrolledOut;
    for (int x = box.Left; x < box.Right; ++x) EXPECT_NE(node.OffsetAtPoint({x, middle}), i);
  }
  EXPECT_EQ(scrolledOut > 0, c.textScrolled);
}

const ExtentsCase kExtentsCases[] = {
    {"At96", {}, 96, false, false, "W.i 7", {{0, 1}, {1, 4}, {0, 5}}},
    {"At96Scrolled", {420, 300}, 96, false, false, "W.i 7", {{0, 1}, {3, 5}}},
    {"At144Scrolled", {}, 144, false, false, "W.i 7", {{0, 1}, {1, 4}, {0, 5}}},
    // The caret at the end scrolls the text within the box.
    {"At144TextScrolled", {}, 144, true, false, "0123456789 the end", {{15, 18}, {17, 18}}},
    // Its text runs on under the arrows, where no point finds it.
    {"SpinFieldAt144", {}, 144, false, true, "12345678901234567890", {{0, 2}, {3, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextExtents, ::testing::ValuesIn(kExtentsCases),
                         [](const ::testing::TestParamInfo<ExtentsCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace mp
