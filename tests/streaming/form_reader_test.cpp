// Building TForm1 from the program's own definition, and from copies of it
// with one fault each, which must fail naming the line and the fault.
#include "platform/streaming/form_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/ui/application.h"
#include "src/main_form.h"

namespace mp {
namespace {

// Builds TForm1 windows from the definition embedded in the executable and checks the objects, the
// event bindings and the errors that result. MainFormDefinition copies that text out of the
// resource, or records a failure and returns an empty string. Tests pass it to ReadForm as it
// stands or with an edit made by Edited, while LineOf works out where an error belongs, so no line
// number is written down by hand. Windows read in one test share the fixture's application, which
// owns them and reports the methods that run to a counter kept per window and method.
std::string MainFormDefinition() {
  const auto bytes = FindResource(RT_RCDATA, "TFORM1");
  EXPECT_TRUE(bytes) << "the executable carries TFORM1";
  if (!bytes) return {};
  return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
}

// The 1-based line on which `needle` first starts.
int LineOf(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  // Only the newlines before the match count, not those inside it. A needle that begins with a
  // newline is therefore placed on the line which that newline ends: in "a\nb\nend\n" the needle
  // "\nend\n" gives 2, the line of b, and a caller who wants the line of `end` adds 1.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The definition with the first `from` replaced by `to`.
std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
  std::string edited = text;
  const std::size_t at = edited.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Without this check, replace() would throw std::out_of_range for a missing text and hide the
  // clearer failure just recorded. The text then goes back unchanged.
  if (at != std::string::npos) edited.replace(at, from.size(), to);
  return edited;
}

// Each test gets a fixture of its own, and with it a new host, application, window and count. The
// members are initialised in the order of their declaration, so `host` has to stay before `app`,
// and `app` before `form`, because each is made from the one above it.
class FormReaderTest : public ::testing::Test {
 protected:
  FormReaderTest()
      : app(std::make_unique<TApplication>(host, "test")), form(new TForm1(app.get())) {
    // Set before any definition is read, so that a handler called during the reading would be
    // counted too.
    app->SetMethodObserver([this](const TForm& on, const std::string& method) {
      // The first call of a method creates its entry at zero and then raises it to 1. The window's
      // address is part of the key, which keeps apart the counts of several TForm1 objects in one
      // application.
      ++calls[{&on, method}];
    });
  }

  // How many times `method` of `on` ran, as its application heard.
  int CallCount(const TForm* on, const std::string& method) const {
    // A method that never ran has no entry and counts as 0; find() is used because operator[]
    // would insert one and cannot be called on a const map.
    const auto found = calls.find({on, method});
    return found != calls.end() ? found->second : 0;
  }

  HeadlessHost host;
  std::unique_ptr<TApplication> app;
  TForm1* form;  // owned by the application
  std::map<std::pair<const TForm*, std::string>, int> calls;
  const std::string definition = MainFormDefinition();
};

TEST_F(FormReaderTest, TheProgramsDefinitionBuildsTheWindowAsDesigned) {
  ReadForm(*form, definition);

  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->BoundsRect(), TRect::FromSize(192, 140, 870, 640));
  EXPECT_EQ(form->Caption(), "Form1");
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->WindowFont().Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(form->WindowFont().Color(), clWindowText);
  // A negative height measures the characters without the internal leading of the font. Eight
  // points at 96 pixels per inch come to 8 * 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(form->WindowFont().Height(), -11);
  EXPECT_EQ(form->WindowFont().Name(), "MS Sans Serif");
  EXPECT_EQ(form->WindowFont().Style(), 0U);
  EXPECT_FALSE(form->OldCreateOrder());
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->TextHeight(), 13);

  // Every control in creation order, owned by the window and placed on it,
  // in the field of its name.
  struct Expected {
    TControl* field;
    const char* name;
    const char* className;
    TRect bounds;
    int tabOrder;  // -1: not a windowed control
  };
  // The table copies the window's field pointers as they are at this moment, so it has to come
  // after ReadForm, which fills them in.
  const Expected controls[] = {
      {form->Image1, "Image1", "TImage", TRect::FromSize(64, 88, 369, 441), -1},
      {form->SpinEdit1, "SpinEdit1", "TSpinEdit", TRect::FromSize(600, 240, 121, 22), 0},
      {form->ScrollBar1, "ScrollBar1", "TScrollBar", TRect::FromSize(600, 320, 209, 25), 1},
      {form->ScrollBar2, "ScrollBar2", "TScrollBar", TRect::FromSize(600, 360, 209, 25), 2},
      {form->ScrollBar3, "ScrollBar3", "TScrollBar", TRect::FromSize(600, 400, 217, 25), 3},
      {form->Edit1, "Edit1", "TEdit", TRect::FromSize(592, 480, 65, 21), 4},
      {form->Button1, "Button1", "TButton", TRect::FromSize(528, 480, 41, 25), 5},
      {form->Edit2, "Edit2", "TEdit", TRect::FromSize(544, 320, 33, 21), 6},
      {form->Edit3, "Edit3", "TEdit", TRect::FromSize(544, 360, 33, 21), 7},
      {form->Edit4, "Edit4", "TEdit", TRect::FromSize(544, 400, 33, 21), 8},
  };
  // One component more than there are controls: the manifest is owned by the window but has no
  // place on it. These two checks end the test on a mismatch, because the loop below indexes both
  // lists.
  ASSERT_EQ(form->Components().size(), std::size(controls) + 1);
  ASSERT_EQ(form->Controls().size(), std::size(controls));
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    const Expected& e = controls[i];
    // Ends the test at a null field, which the lines below would dereference.
    ASSERT_NE(e.field, nullptr) << e.name;
    // The same index fits both lists only because the manifest, the one component that is not a
    // control, comes last.
    EXPECT_EQ(form->Components()[i], e.field) << e.name;
    EXPECT_EQ(form->Controls()[i], e.field) << e.name;
    EXPECT_EQ(e.field->Name(), e.name);
    EXPECT_EQ(e.field->ClassName(), e.className);
    EXPECT_EQ(e.field->Owner(), form) << e.name;
    EXPECT_EQ(e.field->Parent(), form) << e.name;
    EXPECT_EQ(e.field->BoundsRect(), e.bounds) << e.name;
    // The image is no TWinControl, so the cast gives null and its -1 in the table is not compared.
    // The nine others are numbered 0 to 8 in the order in which they are created.
    if (auto* windowed = dynamic_cast<TWinControl*>(e.field); windowed != nullptr) {
      EXPECT_EQ(windowed->TabOrder(), e.tabOrder) << e.name;
    }
  }
  ASSERT_NE(form->XPManifest1, nullptr);
  EXPECT_EQ(form->Components().back(), form->XPManifest1);
  EXPECT_EQ(form->XPManifest1->Name(), "XPManifest1");
  // The manifest is not a control and has no bounds; the Left and Top stored for it are kept as
  // its position in the designer.
  EXPECT_EQ(form->XPManifest1->DesignLeft, 608);
  EXPECT_EQ(form->XPManifest1->DesignTop, 16);

  EXPECT_EQ(form->SpinEdit1->MaxValue(), 0);
  EXPECT_EQ(form->SpinEdit1->MinValue(), 0);
  EXPECT_EQ(form->SpinEdit1->Value(), 0);
  for (TScrollBar* bar : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
    EXPECT_EQ(bar->Max(), 255) << bar->Name();
    EXPECT_EQ(bar->PageSize(), 0) << bar->Name();
    EXPECT_EQ(bar->Position(), 0) << bar->Name();
  }
  // Letters outside ASCII must come through the definition's string unchanged.
  EXPECT_EQ(form->Button1->Caption(), "цвет");
}

TEST_F(FormReaderTest, EventsCallTheirMethodsCountedAndNoneRanWhileLoading) {
  ReadForm(*form, definition);
  // The order matters: `expected` further down gives the count for the method at the same index.
  const char* const methods[] = {"ScrollBar1Change", "Button1Click",    "ScrollBar2Change",
                                 "ScrollBar3Change", "Image1MouseMove", "Image1MouseDown",
                                 "SpinEdit1Change"};
  // The definition sets values on the same controls whose events it binds, so a setter that called
  // its handler during the reading would show up here.
  for (const char* method : methods) EXPECT_EQ(CallCount(form, method), 0) << method;

  // What the definition leaves unbound stays unbound.
  EXPECT_FALSE(form->Image1->OnClick);
  EXPECT_FALSE(form->Edit1->OnChange);
  EXPECT_FALSE(form->Button1->OnMouseDown);
  EXPECT_FALSE(form->OnClick);

  // The events are called directly, with the control as the sender, so only the binding is tested
  // and not the input that normally raises them.
  form->ScrollBar1->OnChange(form->ScrollBar1);
  form->Button1->OnClick(form->Button1);
  form->ScrollBar2->OnChange(form->ScrollBar2);
  // A second call on purpose: a count of 2 shows that calls are added up and not just noted, and
  // that this bar's event does not lead to another bar's method.
  form->ScrollBar2->OnChange(form->ScrollBar2);
  form->ScrollBar3->OnChange(form->ScrollBar3);
  form->Image1->OnMouseMove(form->Image1, TShiftState(), 3, 4);
  form->Image1->OnMouseDown(form->Image1, mbLeft, TShiftState(ssLeft), 3, 4);
  form->SpinEdit1->OnChange(form->SpinEdit1);
  const int expected[] = {1, 1, 2, 1, 1, 1, 1};
  for (std::size_t i = 0; i < std::size(methods); ++i) {
    EXPECT_EQ(CallCount(form, methods[i]), expected[i]) << methods[i];
  }
  // And they ran: the first bar's handler wrote its readout.
  EXPECT_EQ(form->Edit2->Text(), "0");
}

TEST_F(FormReaderTest, ValuesApplyInStoredOrderAndNoHandlerRunsWhileReading) {
  // The spin field's value comes before its OnChange: setting it calls nothing.
  ReadForm(*form, Edited(definition, "    Value = 0", "    Value = 5"));
  // Both limits of the field are 0 in the definition, yet 5 is kept: equal limits do not confine
  // the value.
  EXPECT_EQ(form->SpinEdit1->Value(), 5);
  EXPECT_EQ(CallCount(form, "SpinEdit1Change"), 0);

  // Bound first, values set afterwards still call nothing while the window is
  // read: a handler may use fields that are not stored yet (the second bar's
  // handler reads the first bar, which comes before it, and all three).
  const struct {
    const char* from;
    const char* to;
    const char* method;
  } cases[] = {
      {"    Value = 0\n    OnChange = SpinEdit1Change",
       "    OnChange = SpinEdit1Change\n    Value = 5", "SpinEdit1Change"},
      {"    PageSize = 0\n    TabOrder = 2\n    OnChange = ScrollBar2Change",
       "    OnChange = ScrollBar2Change\n    Position = 7\n    PageSize = 0\n    TabOrder = 2",
       "ScrollBar2Change"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // A new window for each case, so its counts start at 0 even though the application and the map
    // are shared with the windows before it.
    auto* other = new TForm1(app.get());
    ReadForm(*other, Edited(definition, c.from, c.to));
    // Zero although the edit puts the binding ahead of a value that differs from the default,
    // which is the order in which a setter could reach its handler.
    EXPECT_EQ(CallCount(other, c.method), 0);
    // Once read, the window's handlers run as bound.
    other->SpinEdit1->OnChange(other->SpinEdit1);
    // Both events are raised whichever method the case names. Each is bound to a method of its
    // own, so the count asked for is 1 in either case.
    other->ScrollBar2->OnChange(other->ScrollBar2);
    EXPECT_EQ(CallCount(other, c.method), 1);
  }
}

// One edit of the definition and the error it must lead to. `line` refers to the edited text; an
// edit within a line leaves the numbering as it was, while a line inserted after the one matched
// is at fault itself and so needs LineOf plus 1.
struct Fault {
  std::string from;     // the first occurrence of this in the definition...
  std::string to;       // ...replaced by this
  int line;             // the line at fault
  std::string message;  // what() after "line N: "
};

TEST_F(FormReaderTest, BrokenDefinitionsFailNamingTheLineAndTheFault) {
  const std::string& d = definition;
  // The definition three lines shorter, kept because one fault needs a line number from the
  // shortened text. That a field has no object is known only when the closing `end` is reached, so
  // the error belongs to the line of `end`; the needle "\nend\n" starts on the line before it,
  // hence the 1 added there.
  const std::string withoutManifest =
      Edited(d, "  XPManifest1: TXPManifest\n    Left = 608\n    Top = 16\n", "");
  // Numbers lie just past their limits where the limit itself is tested: 16777216 is one more than
  // 0xFFFFFF, and 2147483648 one more than the largest 32-bit integer. A handler must exist and
  // also have the event's type, so Image1MouseDown is refused for OnClick although TForm1
  // publishes it. A duplicate name is reported where it appears the second time, with the line of
  // the first in the message, and the window's own name counts as taken.
  const std::vector<Fault> faults = {
      {"    Width = 209", "    Widht = 209", LineOf(d, "    Width = 209"),
       "unknown property 'Widht' of TScrollBar"},
      {"    Left = 608", "    Width = 608", LineOf(d, "    Left = 608"),
       "unknown property 'Width' of TXPManifest"},
      {"    OnChange = SpinEdit1Change", "    OnChanged = SpinEdit1Change",
       LineOf(d, "    OnChange = SpinEdit1Change"), "unknown property 'OnChanged' of TSpinEdit"},
      {"  Caption = \"Form1\"", "  Caption = \"Form1\"\n  Font.Size = 8",
       LineOf(d, "  Caption = \"Form1\"") + 1, "unknown property 'Font.Size' of TForm1"},
      {"ScrollBar2: TScrollBar", "ScrollBar2: TScrollBarX", LineOf(d, "ScrollBar2: TScrollBar"),
       "unknown class 'TScrollBarX'"},
      {"Edit1: TEdit", "Edit1: TWinControl", LineOf(d, "Edit1: TEdit"),
       "a TWinControl cannot be created from a definition"},
      {"Form1: TForm1", "Form1: TForm2", LineOf(d, "Form1: TForm1"),
       "the definition is of class TForm2, not of TForm1"},
      {"    Max = 255", "    Max = \"255\"", LineOf(d, "    Max = 255"),
       "bad value for Max of TScrollBar: expected an integer, found a string"},
      {"  Color = clBtnFace", "  Color = clBtnFase", LineOf(d, "  Color = clBtnFace"),
       "bad value for Color of TForm1: unknown colour 'clBtnFase'"},
      {"  Color = clBtnFace", "  Color = 16777216", LineOf(d, "  Color = clBtnFace"),
       "bad value for Color of TForm1: 16777216 is out of range: an RGB value goes from 0 to "
       "16777215"},
      {"    Height = 441", "    Height = -441", LineOf(d, "    Height = 441"),
       "bad value for Height of TImage: -441 is out of range: the value goes from 0 to 32767"},
      {"    Value = 0", "    Value = 2147483648", LineOf(d, "    Value = 0"),
       "bad value for Value of TSpinEdit: 2147483648 is out of range: the value goes from "
       "-2147483648 to 2147483647"},
      {"  OldCreateOrder = false", "  OldCreateOrder = no", LineOf(d, "  OldCreateOrder = false"),
       "bad value for OldCreateOrder of TForm1: unknown boolean 'no'"},
      {"  Font.Style = []", "  Font.Style = [fsBold, fsHeavy]", LineOf(d, "  Font.Style = []"),
       "bad value for Font.Style of TForm1: unknown font style 'fsHeavy'"},
      {"  Font.Style = []", "  Font.Style = [fsBold, fsBold]", LineOf(d, "  Font.Style = []"),
       "bad value for Font.Style of TForm1: fsBold is in the set twice"},
      {"  Font.Charset = DEFAULT_CHARSET", "  Font.Charset = \"DEFAULT\"",
       LineOf(d, "  Font.Charset = DEFAULT_CHARSET"),
       "bad value for Font.Charset of TForm1: expected a character set, found a string"},
      {"  Font.Name = \"MS Sans Serif\"", "  Font.Name = MS_Sans_Serif",
       LineOf(d, "  Font.Name = \"MS Sans Serif\""),
       "bad value for Font.Name of TForm1: expected a \"string\", found a name"},
      {"    OnClick = Button1Click", "    OnClick = Button1Clik",
       LineOf(d, "    OnClick = Button1Click"), "TForm1 has no published method 'Button1Clik'"},
      {"    OnClick = Button1Click", "    OnClick = Image1MouseDown",
       LineOf(d, "    OnClick = Button1Click"),
       "Image1MouseDown is a TMouseEvent but OnClick of TButton takes a TNotifyEvent"},
      {"    OnMouseMove = Image1MouseMove", "    OnMouseMove = Image1MouseDown",
       LineOf(d, "    OnMouseMove = Image1MouseMove"),
       "Image1MouseDown is a TMouseEvent but OnMouseMove of TImage takes a TMouseMoveEvent"},
      {"    OnClick = Button1Click", "    OnClick = \"Button1Click\"",
       LineOf(d, "    OnClick = Button1Click"),
       "bad value for OnClick of TButton: expected a method name, found a string"},
      {"  Edit4: TEdit", "  Edit5: TEdit", LineOf(d, "  Edit4: TEdit"),
       "TForm1 has no published field 'Edit5'"},
      {"  Edit1: TEdit", "  Edit1: TButton", LineOf(d, "  Edit1: TEdit"),
       "the published field 'Edit1' of TForm1 is a TEdit, not a TButton"},
      {"  Edit4: TEdit", "  Edit3: TEdit", LineOf(d, "  Edit4: TEdit"),
       "duplicate name 'Edit3' (first on line " + std::to_string(LineOf(d, "  Edit3: TEdit")) +
           ")"},
      {"  Edit4: TEdit", "  Form1: TEdit", LineOf(d, "  Edit4: TEdit"),
       "duplicate name 'Form1' (first on line " + std::to_string(LineOf(d, "Form1: TForm1")) + ")"},
      {"    OnMouseMove = Image1MouseMove\n",
       "    OnMouseMove = Image1MouseMove\n    Edit1: TEdit\n",
       LineOf(d, "    OnMouseMove = Image1MouseMove") + 1,
       "Edit1 stands inside Image1: objects are placed directly on the window"},
      {"  XPManifest1: TXPManifest\n    Left = 608\n    Top = 16\n", "",
       LineOf(withoutManifest, "\nend\n") + 1,
       "the definition has no object for the published field 'XPManifest1' of TForm1"},
      {"    Width = 65", "    Width 65", LineOf(d, "    Width = 65"),
       "expected '=' after 'Width', found '65'"},
      {"\nend\n", "\n", LineOf(d, "\nend\n"), "the definition stops before its closing 'end'"},
  };
  for (const Fault& fault : faults) {
    // A failed read may leave a window half built, so none is used for a second fault.
    auto* broken = new TForm1(app.get());  // what it built is freed with the application
    try {
      ReadForm(*broken, Edited(d, fault.from, fault.to));
      // Reached only when ReadForm returns normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "read without an error: " << fault.to;
    } catch (const DefinitionError& error) {
      // The text is compared in full, with the line number as its prefix; the number that Line()
      // returns must agree with it.
      EXPECT_EQ(error.what(), "line " + std::to_string(fault.line) + ": " + fault.message)
          << fault.to;
      EXPECT_EQ(error.Line(), fault.line);
    }
  }
}

// A value at either end of its range is taken as it stands.
TEST_F(FormReaderTest, ValuesAtTheEndsOfTheirRangesAreTaken) {
  // The cases touch different properties, so each brings its own check of the finished window in
  // place of an expected value.
  struct Case {
    std::string from;
    std::string to;
    std::function<bool(const TForm1&)> holds;
  };
  // These are the neighbours of values that the test of broken definitions sees refused: 16777215
  // is 0xFFFFFF, that is 255 in each of the three colour bytes, and one more is an error. The same
  // goes for 2147483647 in the spin field, which also has to keep both extremes with its limits at
  // 0.
  const std::vector<Case> cases = {
      {"  Color = clBtnFace", "  Color = 16777215",
       [](const TForm1& f) { return f.Color() == RGB(255, 255, 255); }},
      {"  Color = clBtnFace", "  Color = 0",
       [](const TForm1& f) { return f.Color() == RGB(0, 0, 0); }},
      {"  PixelsPerInch = 96", "  PixelsPerInch = 4800",
       [](const TForm1& f) { return f.PixelsPerInch() == 4800; }},
      {"  TextHeight = 13", "  TextHeight = 1",
       [](const TForm1& f) { return f.TextHeight() == 1; }},
      {"    Value = 0", "    Value = 2147483647",
       [](const TForm1& f) { return f.SpinEdit1->Value() == INT_MAX; }},
      {"    Value = 0", "    Value = -2147483648",
       [](const TForm1& f) { return f.SpinEdit1->Value() == INT_MIN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    auto* other = new TForm1(app.get());
    ReadForm(*other, Edited(definition, c.from, c.to));
    EXPECT_TRUE(c.holds(*other));
  }
}

// A window whose designed resolution or text height is unknown is left at
// its stored size, whatever the screen.
TEST_F(FormReaderTest, AWindowWithoutItsDesignedMeasuresIsNotScaled) {
  for (const bool withoutResolution : {true, false}) {
    SCOPED_TRACE(withoutResolution ? "no resolution" : "no text height");
    auto* other = new TForm1(app.get());
    ReadForm(*other, definition);
    if (withoutResolution) {
      // The zero is set after the reading, because the definition itself stores 96 for the
      // resolution and 13 for the text height. Zero stands for a measure that is not known, and
      // each pass removes just one of the two.
      other->SetPixelsPerInch(0);
    } else {
      other->SetTextHeight(0);
    }
    // 144 is one and a half times the designed 96, far enough away for any scaling to show in the
    // sizes compared below.
    other->ScaleToScreen(144);
    // Each pass looks at a different trace of scaling: the height of the window's font when the
    // resolution is missing, and the bounds of a control when the text height is. A scroll bar is
    // used for the bounds because an edit box takes its height from the font and could differ
    // without having been scaled.
    if (withoutResolution) {
      EXPECT_EQ(other->WindowFont().Height(), -11);
    } else {
      // Placed and as wide as stored; an edit box still fits its height to the font.
      EXPECT_EQ(other->ScrollBar1->BoundsRect(), TRect::FromSize(600, 320, 209, 25));
    }
  }
  // Nor does a screen that tells no resolution change it.
  auto* other = new TForm1(app.get());
  ReadForm(*other, definition);
  // The reverse case: the window knows both its measures, 96 and 13, but the screen's resolution
  // is 0 and gives no ratio to scale by.
  other->ScaleToScreen(0);
  EXPECT_EQ(other->WindowFont().Height(), -11);
}

TEST_F(FormReaderTest, AnEmptyOrCutDefinitionFails) {
  try {
    ReadForm(*form, "");
    ADD_FAILURE() << "an empty definition was read";
  } catch (const DefinitionError& error) {
    EXPECT_STREQ(error.what(), "line 1: the definition is empty");
  }
  // Cut after any whole line but the last, the definition is incomplete.
  for (std::size_t end = definition.find('\n'); end + 1 < definition.size();
       end = definition.find('\n', end + 1)) {
    auto* cut = new TForm1(app.get());
    // `end` is the index of a newline, and the piece handed over includes it, so each cut falls
    // between two lines. For "a\nb\n" the only cut is "a\n": the next newline is the last
    // character, end + 1 equals the size, and the loop stops before it would try the complete
    // definition, which must not fail.
    EXPECT_THROW(ReadForm(*cut, definition.substr(0, end + 1)), DefinitionError) << end;
  }
}

}  // namespace
}  // namespace mp
