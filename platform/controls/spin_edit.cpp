#include "platform/controls/spin_edit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/spin_value.h"
#include "platform/graphics/painter.h"
#include "platform/graphics/utf8.h"
#include "platform/theme/edit_theme.h"
#include "platform/ui/metrics.h"

namespace mp {

namespace {

constexpr int kArrowColumnWidth = 17;  // at 96 pixels per inch
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

// What may be typed: digits, signs, the locale's decimal separator (any of
// its code points) and control characters, except Enter.
bool AcceptsTyped(char32_t ch, const std::string& separator) {
  if (ch == U'\r') return false;
  if (IsControlCharacter(ch)) return true;
  if ((ch >= U'0' && ch <= U'9') || ch == U'+' || ch == U'-') return true;
  const std::vector<char32_t> cps = DecodeUtf8(separator);
  return std::find(cps.begin(), cps.end(), ch) != cps.end();
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TEdit(owner) {
  m_press.SetRepeat(kFirstRepeatMs, kRepeatMs, [this] { Step(m_pressed); });
  SetBounds(0, 0, 121, 22);
  SetText("0");
}

TSpinEdit::~TSpinEdit() = default;

// --- the value ------------------------------------------------------------------

std::int32_t TSpinEdit::Limit(std::int32_t value) const {
  return Limited() ? std::clamp(value, m_minValue, m_maxValue) : value;
}

std::int32_t TSpinEdit::Value() const {
  const std::optional<std::int32_t> parsed = ParseSpinValue(Buffer());
  return parsed ? Limit(*parsed) : m_minValue;
}

void TSpinEdit::SetValue(std::int32_t value) {
  SetText(std::to_string(Limit(value)));
}

void TSpinEdit::Step(Part part) {
  NoteInput();
  const std::int32_t value = Value();
  if (Limited()) {
    const std::int64_t next =
        part == Part::Up ? std::int64_t{value} + m_increment : std::int64_t{value} - m_increment;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(next, m_minValue, m_maxValue)));
  } else {
    // No overflow test: the sum wraps at 32 bits, done in unsigned arithmetic.
    const auto bits = static_cast<std::uint32_t>(value);
    const auto delta = static_cast<std::uint32_t>(m_increment);
    SetValue(static_cast<std::int32_t>(part == Part::Up ? bits + delta : bits - delta));
  }
  SelectAll();
}

// --- the arrow buttons ----------------------------------------------------------------

TRect TSpinEdit::ArrowColumn() const {
  const int width = std::clamp(ScreenPixels(kArrowColumnWidth), 0, std::max(0, Width() - 2));
  return {Width() - 1 - width, 1, Width() - 1, std::max(1, Height() - 1)};
}

TRect TSpinEdit::UpRect() const {
  const TRect c = ArrowColumn();
  return {c.Left, c.Top, c.Right, c.Top + c.Height() / 2};
}

TRect TSpinEdit::DownRect() const {
  const TRect c = ArrowColumn();
  return {c.Left, UpRect().Bottom, c.Right, c.Bottom};
}

TSpinEdit::Part TSpinEdit::PartAt(int x, int y) const {
  if (UpRect().Contains({x, y})) return Part::Up;
  if (DownRect().Contains({x, y})) return Part::Down;
  return Part::None;
}

TRect TSpinEdit::TextArea() const {
  TRect area = TEdit::TextArea();
  area.Right = std::max(area.Left, std::min(area.Right, ArrowColumn().Left - TextMargin()));
  return area;
}

FocusReason TSpinEdit::ClickFocusReason(int x, int y) const {
  // A click on an arrow brings focus as the keyboard does: AutoSelect applies.
  return PartAt(x, y) != Part::None ? FocusReason::Keyboard : FocusReason::Mouse;
}

void TSpinEdit::SetHot(Part part) {
  if (part == m_hovered) return;
  m_hovered = part;
  InvalidateRect(ArrowColumn());
}

// A left press on an arrow is a held press (PressTracker): the pressed look
// while the pointer stays on it, repeated steps while it does (first after
// kFirstRepeatMs, then every kRepeatMs), and one more step when it is
// released on the arrow.
void TSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (m_press.Held()) return;  // other buttons while an arrow is held
  const Part part = PartAt(x, y);
  if (part == Part::None) {
    TEdit::MouseDown(button, shift, x, y);
    return;
  }
  if (button != mbLeft) return;
  NoteInput();
  m_pressed = part;
  m_press.Press(true);
}

void TSpinEdit::MouseMove(TShiftState shift, int x, int y) {
  if (m_press.Held()) {
    m_press.Move(PartAt(x, y) == m_pressed);
    return;
  }
  SetHot(PartAt(x, y));
  TEdit::MouseMove(shift, x, y);
}

void TSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!m_press.Held()) {
    TEdit::MouseUp(button, shift, x, y);
    return;
  }
  if (button != mbLeft) return;
  const Part part = m_pressed;
  SetHot(PartAt(x, y));
  if (m_press.Release(PartAt(x, y) == part)) Step(part);
}

CursorShape TSpinEdit::CursorAt(int x, int y) const {
  return ArrowColumn().Contains({x, y}) ? CursorShape::Arrow : TEdit::CursorAt(x, y);
}

bool TSpinEdit::MouseWheel(TShiftState /*shift*/, int dx, int dy) {
  if (dx != 0) return false;
  for (long long n = std::abs(static_cast<long long>(dy)); n > 0; --n) {
    Step(dy > 0 ? Part::Up : Part::Down);
  }
  return true;
}

void TSpinEdit::MouseLeave() {
  SetHot(Part::None);
  TEdit::MouseLeave();
}

void TSpinEdit::CaptureLost() {
  m_press.Cancel();
  TEdit::CaptureLost();
}

// --- keyboard and focus ---------------------------------------------------------------

void TSpinEdit::KeyDown(Key& key, TShiftState shift) {
  // Every press and every auto-repeat press steps.
  if (key == Key::Up || key == Key::Down) {
    Step(key == Key::Up ? Part::Up : Part::Down);
    key = Key::None;
  }
  TEdit::KeyDown(key, shift);
}

bool TSpinEdit::AcceptsPasted(char32_t ch) const {
  return AcceptsTyped(ch, DecimalSeparator());
}

void TSpinEdit::KeyPress(char32_t& ch) {
  if (!AcceptsTyped(ch, DecimalSeparator())) {
    ch = 0;
    Beep();
    return;
  }
  TEdit::KeyPress(ch);
}

void TSpinEdit::FocusChanged(bool focused, FocusReason reason) {
  if (!focused) {
    m_hovered = Part::None;
    // Leaving puts a number outside the limits back inside them; with no
    // limits the text is left as it is.
    const std::optional<std::int32_t> parsed = ParseSpinValue(Buffer());
    if (Limited() && parsed && Limit(*parsed) != *parsed) SetValue(*parsed);
  }
  TEdit::FocusChanged(focused, reason);
}

// --- painting ----------------------------------------------------------------------------

void TSpinEdit::Paint(Painter& painter) {
  TEdit::Paint(painter);
  auto stateOf = [this](Part part) {
    return PartStateOf(m_press, Enabled(), m_pressed == part, m_hovered == part);
  };
  theme::SpinButtonsLook look;
  look.up = UpRect();
  look.down = DownRect();
  look.upState = stateOf(Part::Up);
  look.downState = stateOf(Part::Down);
  theme::DrawSpinButtons(painter, look);
}

std::unique_ptr<TControlAccessible> TSpinEdit::CreateAccessible() {
  return std::make_unique<TSpinEditAccessible>(*this);
}

TSpinEditAccessible::TSpinEditAccessible(TSpinEdit& spin)
    : TEditAccessible(spin), m_spin(spin), m_toldValue(static_cast<double>(spin.Value())) {}

std::optional<AccessibleValue> TSpinEditAccessible::Value() const {
  // Without limits the field holds any 32-bit number.
  const bool limited = m_spin.MinValue() < m_spin.MaxValue();
  return AccessibleValue{.current = static_cast<double>(m_spin.Value()),
                         .minimum = static_cast<double>(limited ? m_spin.MinValue() : INT32_MIN),
                         .maximum = static_cast<double>(limited ? m_spin.MaxValue() : INT32_MAX),
                         .step = static_cast<double>(m_spin.Increment())};
}

bool TSpinEditAccessible::SetValue(double value) {
  if (std::isnan(value) || !TextEditable()) return false;
  const double whole =
      std::clamp(std::round(value), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  const std::string digits = std::to_string(static_cast<long long>(whole));
  Act([this] { m_spin.SelectAll(); });
  std::u32string typed(digits.begin(), digits.end());
  Type(typed);
  return true;
}

void TSpinEditAccessible::NoteChange(AccessibilityBridge& bridge) {
  TEditAccessible::NoteChange(bridge);
  const auto value = static_cast<double>(m_spin.Value());
  if (value == m_toldValue) return;
  m_toldValue = value;
  AccessibleEvent event;
  event.type = AccessibleEvent::Type::ValueChanged;
  event.node = this;
  bridge.Announce(event);
}

}  // namespace mp
