// Routing the window's input: the mouse to the control under the pointer or
// holding the capture, the keyboard to the focused control.
#include <algorithm>
#include <limits>

#include "platform/graphics/characters.h"
#include "platform/graphics/utf8.h"
#include "platform/ui/form.h"
#include "platform/ui/form_scroll_bars.h"

namespace mp {

namespace {

// Double and triple clicks: the next press of the same button within this
// time and at most this far from the last on each axis.
constexpr std::int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;

// No wheel turns this far in one report; more would only keep the window busy.
constexpr int kMaxWheelNotches = 1000;

// Within the double click's square on one axis; measured in 64 bits, since a
// captured press may lie anywhere in the 32-bit plane.
bool Near(int a, int b) {
  return std::abs(std::int64_t{a} - std::int64_t{b}) <= kDoubleClickSlop;
}

// The control character a key press types, 0 when it types none (printable
// characters come from the host's text input).
char32_t ControlCharFor(Key key, unsigned mods) {
  const bool ctrl = (mods & kModCtrl) != 0;
  const bool alt = (mods & kModAlt) != 0;
  if (alt) return 0;
  switch (key) {
    case Key::Backspace: return ctrl ? 0x7F : U'\b';
    case Key::Enter: return 0x0D;
    case Key::Escape: return 0x1B;
    default: break;
  }
  // A letter key's code is its upper-case letter.
  if (ctrl && IsLetterKey(key)) return CtrlChar(static_cast<char>(KeyCode(key)));
  return 0;
}

// a - b, held within the range of int: a pointer captured far outside the
// window keeps its direction instead of wrapping around.
int ClampedDifference(int a, int b) {
  const long long d = static_cast<long long>(a) - b;
  return static_cast<int>(
      std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void TForm::HandleEvent(const HostEvent& e) {
  if (m_popup != nullptr && HandlePopupEvent(e)) {
    UpdatePointer();
    return;
  }
  if (TextOfPopupKey(e)) return;
  switch (e.type) {
    case HostEvent::Type::MouseMove: HandleMouseMove(e); break;
    case HostEvent::Type::MouseDown: HandleMouseDown(e); break;
    case HostEvent::Type::MouseUp: HandleMouseUp(e); break;
    case HostEvent::Type::Wheel: HandleWheel(e); break;
    case HostEvent::Type::KeyDown: HandleKeyDown(e); break;
    case HostEvent::Type::KeyUp: HandleKeyUp(e); break;
    case HostEvent::Type::Text: HandleText(e); break;
    case HostEvent::Type::Activate: Activate(); break;
    case HostEvent::Type::Deactivate: Deactivate(); break;
    case HostEvent::Type::MouseLeave:
      // While a press holds the capture its control keeps the pointer.
      if (m_capture == nullptr) {
        SetHovered(nullptr);
        m_pointer.reset();
        m_scrollBars->MouseLeave();
      }
      break;
    case HostEvent::Type::Geometry: GeometryChanged(); break;
    case HostEvent::Type::Expose: InvalidateAll(); break;
    case HostEvent::Type::Close:
      if (OnCloseRequest) OnCloseRequest();
      break;
  }
  switch (e.type) {
    case HostEvent::Type::MouseMove:
    case HostEvent::Type::MouseDown:
    case HostEvent::Type::MouseUp:
    case HostEvent::Type::MouseLeave:
    case HostEvent::Type::Wheel: UpdatePointer(); break;  // what is under the pointer may differ
    default: break;
  }
}

void TForm::UpdatePointer() {
  CursorShape shape = CursorShape::Arrow;
  const TControl* over = m_capture;
  if (over == nullptr && m_pointer && m_popup == nullptr) over = ControlAt(*m_pointer);
  if (over != nullptr && over != this && m_pointer) {
    const TPoint rel = ToControl(*over, *m_pointer);
    shape = over->CursorAt(rel.X, rel.Y);
  }
  const bool captured = m_capture != nullptr;
  if (shape == m_cursor && captured == m_hostCaptured) return;
  m_cursor = shape;
  m_hostCaptured = captured;
  if (m_host != nullptr) m_host->SetPointer(captured, shape);
}

TShiftState TForm::ShiftFor(unsigned mods) const {
  return {mods | m_buttons};
}

TPoint TForm::ToControl(const TControl& control, TPoint client) const {
  const TRect r = ClientRectOf(control, control.ClientRect());
  return {ClampedDifference(client.X, r.Left), ClampedDifference(client.Y, r.Top)};
}

TRect TForm::ClientRectOf(const TControl& control, const TRect& local) const {
  int dx = 0;
  int dy = 0;
  for (const TControl* c = &control; c != nullptr && c != this; c = c->Parent()) {
    dx += c->Left();
    dy += c->Top();
  }
  const TPoint scroll = ScrollPos();
  return local.Offset(dx - scroll.X, dy - scroll.Y);
}

TControl* TForm::ControlAt(TPoint client) const {
  if (m_scrollBars->Contains(client)) return nullptr;
  const TPoint scroll = ScrollPos();
  TPoint p{ClampedDifference(client.X, -scroll.X), ClampedDifference(client.Y, -scroll.Y)};
  const TWinControl* parent = this;
  TControl* found = nullptr;
  for (;;) {
    TControl* hit = nullptr;
    const auto& children = parent->Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TControl* c = *it;
      if (c->Visible() && c->Enabled() && c->BoundsRect().Contains(p)) {
        hit = c;
        break;
      }
    }
    if (hit == nullptr) return found;
    found = hit;
    auto* w = dynamic_cast<TWinControl*>(hit);
    if (w == nullptr) return found;
    p = {p.X - hit->Left(), p.Y - hit->Top()};
    parent = w;
  }
}

void TForm::HandleMouseDown(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  m_pointer = p;
  const std::int64_t now = m_host != nullptr ? m_host->NowMs() : 0;
  // A press close to the last one in time and place counts on from it: the
  // second is a double click, the third a triple click, which starts no new one.
  const bool follows = m_lastPress.clicks > 0 && m_lastPress.button == e.button &&
                       now - m_lastPress.timeMs <= kDoubleClickMs &&
                       Near(p.X, m_lastPress.where.X) && Near(p.Y, m_lastPress.where.Y);
  const int clicks = follows ? m_lastPress.clicks + 1 : 1;
  m_lastPress = clicks >= 3 ? LastPress{} : LastPress{e.button, now, p, clicks};
  m_buttons |= ButtonFlag(e.button);
  TShiftState shift = ShiftFor(e.mods);
  if (clicks == 2) shift << ssDouble;
  if (clicks == 3) shift << ssTriple;

  if (m_capture != nullptr) {
    if (m_capture != this) {
      const TPoint rel = ToControl(*m_capture, p);
      m_capture->MouseDown(e.button, shift, rel.X, rel.Y);
    }
    return;
  }
  TControl* target = ControlAt(p);
  if (e.button == mbLeft) {
    if (target == nullptr && m_scrollBars->Contains(p)) {
      SetCapture(this);
      m_scrollBars->MouseDown(p);
      return;
    }
    SetCapture(target != nullptr ? target : this);
  }
  // Where the press landed on the control, taken before the focus it gives
  // scrolls the control into view: the press acts where the user pressed.
  const TPoint rel = target != nullptr ? ToControl(*target, p) : TPoint{};
  if (auto* w = dynamic_cast<TWinControl*>(target);
      e.button == mbLeft && w != nullptr && w->FocusOnClick()) {
    FocusControl(w, w->ClickFocusReason(rel.X, rel.Y));
  }
  if (target != nullptr) target->MouseDown(e.button, shift, rel.X, rel.Y);
}

void TForm::HandleMouseUp(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  m_pointer = p;
  m_buttons &= ~static_cast<unsigned>(ButtonFlag(e.button));
  const TShiftState shift = ShiftFor(e.mods);
  if (m_capture != nullptr) {
    TControl* holder = m_capture;
    if (e.button == mbLeft) SetCapture(nullptr);
    if (holder == this) {
      if (e.button == mbLeft) m_scrollBars->MouseUp(p);
    } else {
      const TPoint rel = ToControl(*holder, p);
      holder->MouseUp(e.button, shift, rel.X, rel.Y);
    }
    if (m_capture == nullptr) SetHovered(ControlAt(p));
    return;
  }
  if (TControl* target = ControlAt(p)) {
    const TPoint rel = ToControl(*target, p);
    target->MouseUp(e.button, shift, rel.X, rel.Y);
  }
}

void TForm::HandleMouseMove(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  // A move to where the pointer already is reports nothing, from any host.
  if (m_pointer && *m_pointer == p) return;
  m_pointer = p;
  const TShiftState shift = ShiftFor(e.mods);
  if (m_capture == this) {
    m_scrollBars->MouseMove(p);
    return;
  }
  if (m_capture != nullptr) {
    const TPoint rel = ToControl(*m_capture, p);
    m_capture->MouseMove(shift, rel.X, rel.Y);
    return;
  }
  m_scrollBars->MouseMove(p);
  TControl* target = ControlAt(p);
  SetHovered(target);
  if (target != nullptr) {
    const TPoint rel = ToControl(*target, p);
    target->MouseMove(shift, rel.X, rel.Y);
  }
}

// The wheel goes to the control under the pointer, or to the one holding the
// capture; each axis the control does not take scrolls the window.
void TForm::HandleWheel(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  const TShiftState shift = ShiftFor(e.mods);
  TControl* target = m_capture != nullptr ? m_capture : ControlAt(p);
  if (target == this) target = nullptr;
  const auto offer = [&](int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    if (target != nullptr && target->MouseWheel(shift, dx, dy)) return;
    m_scrollBars->Wheel(p, dx, dy, shift.Contains(ssShift));
  };
  offer(0, std::clamp(e.wheelY, -kMaxWheelNotches, kMaxWheelNotches));
  offer(std::clamp(e.wheelX, -kMaxWheelNotches, kMaxWheelNotches), 0);
}

void TForm::HandleKeyDown(const HostEvent& e) {
  Key key = e.key;
  const TShiftState shift = ShiftFor(e.mods);
  if (key == Key::Tab && (e.mods & (kModCtrl | kModAlt)) == 0) {
    SelectNext(!shift.Contains(ssShift));
    return;
  }
  if (m_focused != nullptr) m_focused->KeyDown(key, shift);
  if (const char32_t ch = ControlCharFor(e.key, e.mods)) DeliverChar(ch);
}

void TForm::HandleKeyUp(const HostEvent& e) {
  Key key = e.key;
  if (m_focused != nullptr) m_focused->KeyUp(key, ShiftFor(e.mods));
}

void TForm::HandleText(const HostEvent& e) {
  // A Ctrl or Alt chord is a command whatever character the layout gives
  // its key; the key press has done what it does.
  if ((e.mods & (kModCtrl | kModAlt)) != 0) return;
  for (char32_t ch : DecodeUtf8(e.text)) DeliverChar(ch);
}

void TForm::DeliverChar(char32_t ch) {
  if (m_focused != nullptr) m_focused->KeyPress(ch);
}

}  // namespace mp
