// The class table: every class a window definition may name, its parent and
// its properties.
//
// A new control touches these places (TButton is the model):
// - platform/controls/x.{h,cpp}: the control and, after it, its accessible
//   description (TXAccessible), which CreateAccessible returns;
// - platform/theme/x_theme.{h,cpp}: how it looks, if it draws more than the
//   theme's existing parts, and a line in platform/theme/CMakeLists.txt;
// - its header included here, its row in RegisterControls below, and its
//   name in the list at the top of platform_classes.h;
// - its source in platform/controls/CMakeLists.txt;
// - tests/controls/x_test.cpp, driven through tests/support/form_fixture.h,
//   with its line in tests/controls/CMakeLists.txt, and what it tells
//   assistive technology in tests/controls/accessible_test.cpp;
// - a role of its own: AccessibleRole in platform/host/accessibility.h and
//   its AT-SPI number and name in WordsOf, platform/host/atspi/atspi_requests.cpp
//   (-Wswitch points there); a new state, its bit there and in the AT-SPI
//   state table beside WordsOf.
#include "platform/streaming/platform_classes.h"

#include <array>
#include <cstdint>
#include <limits>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "platform/controls/xp_manifest.h"
#include "platform/ui/form.h"

namespace mp {

namespace {

// Ranges that keep every later computation on places and sizes (scrolling,
// scaling to the screen) far from overflow.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxExtent = 32767;
constexpr int kMaxTabOrder = 32767;
// Used with both signs: Font.Height runs from -1000 to 1000, zero included.
constexpr int kMaxFontHeight = 1000;
constexpr int kMaxPixelsPerInch = 4800;
constexpr int kMaxTextHeight = 1000;
constexpr int kMaxScrollStep = 32767;
// The whole 32-bit range, for properties such as Position or MaxValue on which this table puts no
// narrower limit.
constexpr int kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();

// Pairs the spelling in a definition with the enumerator handed to SetKind. A further kind needs a
// row here before a definition can name it.
constexpr std::array<NamedValue, 2> kScrollBarKinds = {{
    {"sbHorizontal", sbHorizontal},
    {"sbVertical", sbVertical},
}};

void RegisterComponent(ClassRegistry& registry) {
  // A component with no place at run time keeps its place on the design surface.
  ClassBuilder<TComponent>(registry.Add("TComponent"))
      .Integer("Left", kMinCoordinate, kMaxCoordinate,
               [](TComponent& c, int v) { c.DesignLeft = v; })
      .Integer("Top", kMinCoordinate, kMaxCoordinate,
               [](TComponent& c, int v) { c.DesignTop = v; });
}

// A child lists only what it adds or handles differently from its parent. TEdit and TScrollBar
// each list an OnChange because neither descends from the other.
void RegisterControls(ClassRegistry& registry) {
  // Left and Top are listed again although TComponent has them: here they go through the control's
  // own setters instead of into DesignLeft and DesignTop. Width and Height start at 0, which rules
  // out a negative size. There is no Creatable() call, as the entry serves as a parent only.
  ClassBuilder<TControl>(registry.Add("TControl", "TComponent"))
      .Integer("Left", kMinCoordinate, kMaxCoordinate, &TControl::SetLeft)
      .Integer("Top", kMinCoordinate, kMaxCoordinate, &TControl::SetTop)
      .Integer("Width", 0, kMaxExtent, &TControl::SetWidth)
      .Integer("Height", 0, kMaxExtent, &TControl::SetHeight)
      .Boolean("Visible", &TControl::SetVisible)
      .Boolean("Enabled", &TControl::SetEnabled)
      .Color("Color", &TControl::SetColor)
      .Event("OnClick", &TControl::OnClick)
      .Event("OnMouseDown", &TControl::OnMouseDown)
      .Event("OnMouseMove", &TControl::OnMouseMove)
      .Event("OnMouseUp", &TControl::OnMouseUp);

  ClassBuilder<TWinControl>(registry.Add("TWinControl", "TControl"))
      .Integer("TabOrder", 0, kMaxTabOrder, &TWinControl::SetTabOrder)
      .Boolean("TabStop", &TWinControl::SetTabStop);

  ClassBuilder<TImage>(registry.Add("TImage", "TControl"))
      .Creatable()
      .Boolean("Stretch", &TImage::SetStretch);

  ClassBuilder<TEdit>(registry.Add("TEdit", "TWinControl"))
      .Creatable()
      .Text("Text", &TEdit::SetText)
      .Boolean("AutoSelect", &TEdit::SetAutoSelect)
      .Event("OnChange", &TEdit::OnChange);

  // Text, AutoSelect and OnChange come from TEdit, TabOrder and TabStop from TWinControl. Each
  // range is fixed and knows nothing of the other properties, so how Value relates to MinValue and
  // MaxValue is a matter for the setters.
  ClassBuilder<TSpinEdit>(registry.Add("TSpinEdit", "TEdit"))
      .Creatable()
      .Integer("MaxValue", kIntMin, kIntMax, &TSpinEdit::SetMaxValue)
      .Integer("MinValue", kIntMin, kIntMax, &TSpinEdit::SetMinValue)
      .Integer("Value", kIntMin, kIntMax, &TSpinEdit::SetValue)
      .Integer("Increment", kIntMin, kIntMax, &TSpinEdit::SetIncrement)
      .Boolean("EditorEnabled", &TSpinEdit::SetEditorEnabled);

  // PageSize may be 0, but both step sizes start at 1, so a step that would not move the bar is
  // out of range.
  ClassBuilder<TScrollBar>(registry.Add("TScrollBar", "TWinControl"))
      .Creatable()
      .Named<TScrollBarKind>("Kind", kScrollBarKinds, "scroll bar kind", &TScrollBar::SetKind)
      .Integer("Max", kIntMin, kIntMax, &TScrollBar::SetMax)
      .Integer("Min", kIntMin, kIntMax, &TScrollBar::SetMin)
      .Integer("PageSize", 0, kIntMax, &TScrollBar::SetPageSize)
      .Integer("Position", kIntMin, kIntMax, &TScrollBar::SetPosition)
      .Integer("SmallChange", 1, kMaxScrollStep, &TScrollBar::SetSmallChange)
      .Integer("LargeChange", 1, kMaxScrollStep, &TScrollBar::SetLargeChange)
      .Event("OnChange", &TScrollBar::OnChange);

  ClassBuilder<TButton>(registry.Add("TButton", "TWinControl"))
      .Creatable()
      .Text("Caption", &TButton::SetCaption);

  // Descends from TComponent, not TControl, so it takes Left and Top as design-surface places and
  // has no Width, Visible or mouse events.
  ClassBuilder<TXPManifest>(registry.Add("TXPManifest", "TComponent")).Creatable();
}

// The dotted names are single property names, dot included. They use lambdas because the setters
// belong to the object WindowFont() returns, not to the form, so a plain TForm member pointer
// could not reach them.
void RegisterForm(ClassRegistry& registry) {
  // Built by the application, never created from a definition.
  ClassBuilder<TForm>(registry.Add("TForm", "TWinControl"))
      .Text("Caption", &TForm::SetCaption)
      .Charset("Font.Charset", [](TForm& f, int v) { f.WindowFont().SetCharset(v); })
      .Color("Font.Color", [](TForm& f, TColor v) { f.WindowFont().SetColor(v); })
      .Integer("Font.Height", -kMaxFontHeight, kMaxFontHeight,
               [](TForm& f, int v) { f.WindowFont().SetHeight(v); })
      .Text("Font.Name", [](TForm& f, std::string v) { f.WindowFont().SetName(std::move(v)); })
      .FontStyles("Font.Style", [](TForm& f, TFontStyles v) { f.WindowFont().SetStyle(v); })
      .Boolean("OldCreateOrder", &TForm::SetOldCreateOrder)
      .Integer("PixelsPerInch", 1, kMaxPixelsPerInch, &TForm::SetPixelsPerInch)
      .Integer("TextHeight", 1, kMaxTextHeight, &TForm::SetTextHeight)
      .Boolean("AutoScroll", &TForm::SetAutoScroll);
}

}  // namespace

void RegisterPlatformClasses(ClassRegistry& registry) {
  RegisterComponent(registry);
  RegisterControls(registry);
  RegisterForm(registry);
}

const ClassRegistry& PlatformClasses() {
  // A function-local static: the lambda runs on the first call, and only once even if several
  // threads arrive together. Should it throw, the next call tries again. The object is const, so a
  // caller that needs more classes fills its own registry.
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterPlatformClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace mp
