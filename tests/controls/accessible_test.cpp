// The descriptions assistive technology reads, on the program's own window
// through the headless host: the tree, each control kind's role, name,
// states, value and text, what setting a value or clicking does, and the
// events announced, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/accessibles.h"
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
    static const char* const kNames[] = {"focus", "blur",     "value",      "insert", "delete",
                                         "caret", "activate", "deactivate", "removed"};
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

class ProgramAccessibility : public ::testing::Test {
 protected:
  ProgramAccessibility() {
    host.ListenForAccessibility(&bridge);
    CurrentColor = clBlack;
    app = StartProgram(host, "mixpaint");
    drive = std::make_unique<HeadlessDriver>(host, *app);
    app->ShowMainForm();
    drive->Pump();
    drive->Shown();
  }
  ~ProgramAccessibility() override {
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
  EXPECT_NE(frame.States() & kStateActive, 0U);

  struct Expected {
    AccessibleRole role;
    const char* name;
  };
  const Expected expected[] = {
      {AccessibleRole::Image, "Drawing surface"}, {AccessibleRole::SpinButton, "Pen width"},
      {AccessibleRole::ScrollBar, "Red"},         {AccessibleRole::ScrollBar, "Green"},
      {AccessibleRole::ScrollBar, "Blue"},        {AccessibleRole::Text, "Colour swatch"},
      {AccessibleRole::PushButton, "цвет"},       {AccessibleRole::Text, "Red value"},
      {AccessibleRole::Text, "Green value"},      {AccessibleRole::Text, "Blue value"},
  };
  const std::vector<AccessibleNode*> children = frame.Children();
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
  EXPECT_EQ(Of(Form1->ScrollBar1).ClientExtents(),
            Form1->ClientRectOf(*Form1->ScrollBar1, Form1->ScrollBar1->ClientRect()));
}

TEST_F(ProgramAccessibility, StatesValuesAndTextOfEachKind) {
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
  // (Selecting the old text first moves the caret on its own.)
  ASSERT_GE(bridge.heard.size(), 3U);
  const std::vector<std::string> edited(bridge.heard.end() - 3, bridge.heard.end());
  EXPECT_EQ(edited[0], "delete Colour swatch 0 old");
  EXPECT_EQ(edited[1], "insert Colour swatch 0 " + std::string(100000, 'x'));
  EXPECT_EQ(edited[2], "caret Colour swatch 100000 ");
  EXPECT_EQ(std::count_if(bridge.heard.begin(), bridge.heard.end(),
                          [](const std::string& h) { return h.rfind("caret", 0) != 0; }),
            2);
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
  const std::vector<std::string> start = {"activate Form1", "focus Pen width"};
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

}  // namespace
}  // namespace mp
