#include "platform/ui/form.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/graphics/painter.h"
#include "platform/graphics/utf8.h"
#include "platform/ui/form_scroll_bars.h"

namespace mp {

namespace {

// Double clicks: the second press of the same button within this time and
// at most this far from the first on each axis.
constexpr std::int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;
constexpr int kScrollBarThickness = 17;  // at 96 pixels per inch
constexpr std::size_t kMaxDirtyRects = 16;

// a * b / c, brought to the nearest integer (halves away from zero).
int MulDivRound(int a, int b, int c) {
  const long long num = static_cast<long long>(a) * b;
  const long long q = (std::llabs(num) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  return static_cast<int>((num < 0) != (c < 0) ? -q : q);
}

// The control character a key press types, 0 when it types none (printable
// characters come from the host's text input).
char32_t ControlCharFor(Key key, unsigned mods) {
  const bool ctrl = (mods & kModCtrl) != 0;
  const bool alt = (mods & kModAlt) != 0;
  if (alt) return 0;
  switch (key) {
    case Key::Backspace: return ctrl ? 0x7F : 0x08;
    case Key::Enter: return 0x0D;
    case Key::Escape: return 0x1B;
    default: break;
  }
  if (ctrl && IsLetterKey(key)) return static_cast<char32_t>(KeyCode(key) - KeyCode(Key::A) + 1);
  return 0;
}

}  // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner), m_scrollBars(std::make_unique<FormScrollBars>()) {
  SetColorValue(clBtnFace);
  SetTabStop(false);
  m_font.OnChange = [this] {
    for (TControl* c : Controls()) c->FontChanged();
    InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
  };
}

TForm::~TForm() {
  // Controls go first, while the form they report to still exists.
  m_font.OnChange = nullptr;
  DestroyComponents();
}

void TForm::SetColor(TColor color) {
  if (color == Color()) return;
  SetColorValue(color);
  InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
}

void TForm::ScaleToScreen(int screenPixelsPerInch) {
  if (screenPixelsPerInch > 0 && screenPixelsPerInch != m_pixelsPerInch && m_pixelsPerInch > 0) {
    m_font.SetHeight(MulDivRound(m_font.Height(), screenPixelsPerInch, m_pixelsPerInch));
  }
  const int zero = m_font.Face().ZeroHeight();
  for (TControl* c : Controls()) {
    const TRect b = c->BoundsRect();
    int left = b.Left;
    int top = b.Top;
    int right = b.Right;
    int bottom = b.Bottom;
    if (zero != m_textHeight && m_textHeight > 0) {
      left = MulDivRound(b.Left, zero, m_textHeight);
      top = MulDivRound(b.Top, zero, m_textHeight);
      right = MulDivRound(b.Right, zero, m_textHeight);
      bottom = MulDivRound(b.Bottom, zero, m_textHeight);
    }
    if (c->FitsHeightToFont()) bottom = top + b.Height() - m_textHeight + zero;
    c->SetBounds(left, top, right - left, bottom - top);
    c->FontChanged();
  }
  // The layout now stands at this screen and font: scaling again changes nothing.
  if (screenPixelsPerInch > 0) m_pixelsPerInch = screenPixelsPerInch;
  m_textHeight = zero;
  UpdateScrollBars();
}

// --- the window -----------------------------------------------------------

void TForm::CreateWindow(Host& host, const std::string& windowClass, const IconImage* icon) {
  m_host = &host;
  WindowRequest request;
  request.windowClass = windowClass;
  request.caption = m_caption;
  request.outer = BoundsRect();
  request.icon = icon;
  host.CreateWindow(request);
  GeometryChanged();
}

void TForm::ShowWindow(WindowState state, bool activate) {
  if (m_host == nullptr) return;
  m_host->ShowWindow(state, activate);
  GeometryChanged();
  if (activate) Activate();
}

void TForm::GeometryChanged() {
  if (m_host == nullptr) return;
  const WindowGeometry g = m_host->Geometry();
  const TRect& outer = g.outer;
  if (!(outer == BoundsRect()))
    TControl::SetBounds(outer.Left, outer.Top, outer.Width(), outer.Height());
  if (!(g.client == m_clientSize)) {
    m_clientSize = g.client;
    m_frame.assign(static_cast<std::size_t>(std::max(0, m_clientSize.Width)) *
                       static_cast<std::size_t>(std::max(0, m_clientSize.Height)),
                   PixelOf(Color()));
    m_dirty.clear();
    InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
  }
  UpdateScrollBars();
}

void TForm::UpdateScrollBars() {
  TSize extent;
  for (const TControl* c : Controls()) {
    if (!c->Visible()) continue;
    extent.Width = std::max(extent.Width, c->BoundsRect().Right);
    extent.Height = std::max(extent.Height, c->BoundsRect().Bottom);
  }
  if (!m_autoScroll) extent = {};
  const int thickness =
      MulDivRound(kScrollBarThickness, m_host != nullptr ? m_host->PixelsPerInch() : 96, 96);
  if (m_scrollBars->Update(m_clientSize, extent, thickness)) {
    InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
  }
}

bool TForm::HorzScrollBarVisible() const {
  return m_scrollBars->HorzVisible();
}
bool TForm::VertScrollBarVisible() const {
  return m_scrollBars->VertVisible();
}
TPoint TForm::ScrollPos() const {
  return m_scrollBars->Position();
}

int TForm::CallCount(const std::string& method) const {
  auto it = m_callCounts.find(method);
  return it == m_callCounts.end() ? 0 : it->second;
}

// --- focus and capture ------------------------------------------------------

void TForm::FocusControl(TWinControl* control, FocusReason reason) {
  if (control != nullptr && (control == this || !control->CanFocus())) return;
  if (!m_active) {
    m_savedFocus = control;
    return;
  }
  TWinControl* old = m_focused;
  if (old == control) return;
  m_focused = control;
  if (old != nullptr) old->FocusChanged(false, reason);
  if (control != nullptr && m_focused == control) control->FocusChanged(true, reason);
}

namespace {
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent.TabList()) {
    if (c->TabStop() && c->CanFocus()) out.push_back(c);
    CollectTabStops(*c, out);
  }
}
}  // namespace

TWinControl* TForm::FirstFocusable() const {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  return stops.empty() ? nullptr : stops.front();
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  const auto n = static_cast<long>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), m_focused);
  long next = 0;
  if (it == stops.end()) {
    next = forward ? 0 : n - 1;
  } else {
    const long i = it - stops.begin();
    next = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  FocusControl(stops[static_cast<std::size_t>(next)], FocusReason::Keyboard);
}

void TForm::SetCapture(TControl* control) {
  if (control == m_capture) return;
  const bool had = m_capture != nullptr;
  m_capture = control;
  if (m_host != nullptr && had != (control != nullptr)) m_host->SetCapture(control != nullptr);
}

void TForm::SetHot(TControl* control) {
  if (control == m_hot) return;
  TControl* old = m_hot;
  m_hot = control;
  if (old != nullptr) {
    old->m_mouseInside = false;
    old->MouseLeave();
  }
  if (control != nullptr) {
    control->m_mouseInside = true;
    control->MouseEnter();
  }
}

void TForm::ControlRemoved(TControl* control) {
  if (m_hot == control) m_hot = nullptr;
  if (m_capture == control) {
    SetCapture(nullptr);
    control->CaptureLost();
  }
  if (m_savedFocus == control) m_savedFocus = nullptr;
  if (m_focused == control) {
    m_focused = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(control)) w->FocusChanged(false, FocusReason::Program);
  }
}

void TForm::Activate() {
  if (m_active) return;
  m_active = true;
  TWinControl* target = m_savedFocus;
  FocusReason reason = FocusReason::Activation;
  if (target == nullptr && !m_everActive) {
    target = FirstFocusable();
    reason = FocusReason::Startup;
  }
  m_everActive = true;
  m_savedFocus = nullptr;
  if (target != nullptr) FocusControl(target, reason);
}

void TForm::Deactivate() {
  if (!m_active) return;
  if (m_capture != nullptr) {
    TControl* lost = m_capture;
    SetCapture(nullptr);
    if (lost != this) lost->CaptureLost();
    m_scrollBars->MouseUp();
  }
  m_buttons = 0;
  TWinControl* old = m_focused;
  m_focused = nullptr;
  m_active = false;
  m_savedFocus = old;
  if (old != nullptr) old->FocusChanged(false, FocusReason::Activation);
}

// --- input -------------------------------------------------------------------

void TForm::HandleEvent(const HostEvent& e) {
  switch (e.type) {
    case HostEvent::Type::MouseMove: HandleMouseMove(e); break;
    case HostEvent::Type::MouseDown: HandleMouseDown(e); break;
    case HostEvent::Type::MouseUp: HandleMouseUp(e); break;
    case HostEvent::Type::KeyDown: HandleKeyDown(e); break;
    case HostEvent::Type::KeyUp: HandleKeyUp(e); break;
    case HostEvent::Type::Text: HandleText(e); break;
    case HostEvent::Type::Activate: Activate(); break;
    case HostEvent::Type::Deactivate: Deactivate(); break;
    case HostEvent::Type::Geometry: GeometryChanged(); break;
    case HostEvent::Type::Expose:
      InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
      break;
    case HostEvent::Type::Close:
      if (OnCloseRequest) OnCloseRequest();
      break;
  }
}

TShiftState TForm::ShiftFor(unsigned mods) const {
  return {ShiftBitsFromMods(mods) | m_buttons};
}

namespace {
// a - b, held within the range of int: a pointer captured far outside the
// window keeps its direction instead of wrapping around.
int ClampedDifference(int a, int b) {
  const long long d = static_cast<long long>(a) - b;
  return static_cast<int>(
      std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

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
  const bool isDouble = m_lastPress.valid && m_lastPress.button == e.button &&
                        now - m_lastPress.timeMs <= kDoubleClickMs &&
                        std::abs(p.X - m_lastPress.where.X) <= kDoubleClickSlop &&
                        std::abs(p.Y - m_lastPress.where.Y) <= kDoubleClickSlop;
  // A double click's second press starts no new one.
  m_lastPress = isDouble ? LastPress{} : LastPress{e.button, now, p, true};
  m_buttons |= ButtonFlag(e.button);
  TShiftState shift = ShiftFor(e.mods);
  if (isDouble) shift << ssDouble;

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
      if (m_scrollBars->MouseDown(p))
        InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
      return;
    }
    SetCapture(target != nullptr ? target : this);
    if (auto* w = dynamic_cast<TWinControl*>(target); w != nullptr && w->FocusOnClick()) {
      const TPoint rel = ToControl(*w, p);
      FocusControl(w, w->ClickFocusReason(rel.X, rel.Y));
    }
  }
  if (target != nullptr) {
    const TPoint rel = ToControl(*target, p);
    target->MouseDown(e.button, shift, rel.X, rel.Y);
  }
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
      if (e.button == mbLeft) m_scrollBars->MouseUp();
    } else {
      const TPoint rel = ToControl(*holder, p);
      holder->MouseUp(e.button, shift, rel.X, rel.Y);
    }
    if (m_capture == nullptr) SetHot(ControlAt(p));
    return;
  }
  if (TControl* target = ControlAt(p)) {
    const TPoint rel = ToControl(*target, p);
    target->MouseUp(e.button, shift, rel.X, rel.Y);
  }
}

void TForm::HandleMouseMove(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  if (m_pointer && *m_pointer == p) return;
  m_pointer = p;
  const TShiftState shift = ShiftFor(e.mods);
  if (m_capture == this) {
    if (m_scrollBars->MouseMove(p))
      InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
    return;
  }
  if (m_capture != nullptr) {
    const TPoint rel = ToControl(*m_capture, p);
    m_capture->MouseMove(shift, rel.X, rel.Y);
    return;
  }
  TControl* target = ControlAt(p);
  SetHot(target);
  if (target != nullptr) {
    const TPoint rel = ToControl(*target, p);
    target->MouseMove(shift, rel.X, rel.Y);
  }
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
  for (char32_t ch : DecodeUtf8(e.text)) DeliverChar(ch);
}

void TForm::DeliverChar(char32_t ch) {
  if (m_focused != nullptr) m_focused->KeyPress(ch);
}

// --- painting ------------------------------------------------------------------

void TForm::InvalidateClient(const TRect& rect) {
  const TRect r = rect.Intersect({0, 0, m_clientSize.Width, m_clientSize.Height});
  if (r.IsEmpty()) return;
  // Overlapping rectangles merge; past a handful, everything merges into one.
  TRect merged = r;
  for (auto it = m_dirty.begin(); it != m_dirty.end();) {
    if (!it->Intersect(merged).IsEmpty()) {
      merged = merged.Union(*it);
      it = m_dirty.erase(it);
    } else {
      ++it;
    }
  }
  m_dirty.push_back(merged);
  if (m_dirty.size() > kMaxDirtyRects) {
    TRect all;
    for (const TRect& d : m_dirty) all = all.Union(d);
    m_dirty.assign(1, all);
  }
}

void TForm::Paint(Painter& painter) {
  painter.FillRect(painter.ClipRect(), Color());
  // Controls show only in the part of the client area the scroll bars leave.
  const TSize view = m_scrollBars->ViewSize();
  const Painter area = painter.Sub({0, 0, view.Width, view.Height});
  for (TControl* c : Controls()) {
    if (!c->Visible()) continue;
    const TRect r = ClientRectOf(*c, c->ClientRect());
    if (r.Intersect(area.ClipRect()).IsEmpty()) continue;
    Painter sub = area.Sub(r);
    c->Paint(sub);
  }
  m_scrollBars->Paint(painter);
}

void TForm::PaintInvalid() {
  if (m_dirty.empty()) return;
  const std::vector<TRect> dirty = std::move(m_dirty);
  m_dirty.clear();
  const PixelView frame = Frame();
  for (const TRect& r : dirty) {
    Painter painter(frame, r, {0, 0});
    Paint(painter);
  }
  if (m_host != nullptr) m_host->Present(frame, dirty);
}

}  // namespace mp
