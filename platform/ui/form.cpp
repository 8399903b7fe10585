/*
 * Joins the controls to a host window: scales their layout to the screen, follows the window's
 * size, scrolls and paints. Changes only collect client rectangles in m_dirty; PaintInvalid later
 * redraws those into the frame buffer and presents them to the host. GeometryChanged brings in a
 * new size, refilling the frame and then updating the scroll bars, and does nothing until
 * CreateWindow has set the host.
 */
#include "platform/ui/form.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/painter.h"
#include "platform/ui/accessible.h"
#include "platform/ui/form_scroll_bars.h"
#include "platform/ui/metrics.h"

namespace mp {

std::unique_ptr<TControlAccessible> TForm::CreateAccessible() {
  return std::make_unique<TFormAccessible>(*this);
}

namespace {

constexpr int kScrollBarThickness = 17;  // at 96 pixels per inch
constexpr std::size_t kMaxDirtyRects = 16;

}  // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner),
      m_scrollBars(std::make_unique<FormScrollBars>(
          *this, [this](const TRect& r) { InvalidateClient(r); })) {
  SetColorValue(clBtnFace);
  SetTabStop(false);
  m_font.OnChange = [this] {
    for (TControl* c : Controls()) c->FontChanged();
    InvalidateAll();
  };
}

TForm::~TForm() {
  // Controls go first, while the form they report to still exists.
  m_font.OnChange = nullptr;
  // Left to a base destructor, this would run when the object is no longer a TForm, and Form()
  // could not find the window from its controls.
  DestroyComponents();
}

void TForm::SetColor(TColor color) {
  if (color == Color()) return;
  SetColorValue(color);
  InvalidateAll();
}

void TForm::ScaleToScreen(int screenPixelsPerInch) {
  if (screenPixelsPerInch > 0 && screenPixelsPerInch != m_pixelsPerInch && m_pixelsPerInch > 0) {
    m_font.SetHeight(
        static_cast<int>(MulDivRound(m_font.Height(), screenPixelsPerInch, m_pixelsPerInch)));
  }
  // Measured after the font was resized, so the layout follows the real text height and not the
  // ratio of the screens.
  const int zero = m_font.Face().ZeroHeight();
  for (TControl* c : Controls()) {
    const TRect b = c->BoundsRect();
    int left = b.Left;
    int top = b.Top;
    int right = b.Right;
    int bottom = b.Bottom;
    if (zero != m_textHeight && m_textHeight > 0) {
      // Edges are scaled rather than sizes, so controls that share an edge still share it. With a
      // text height going from 13 to 16, Left 26 becomes 32 and Right 130 becomes 160, a width of
      // 128 in place of 104.
      left = static_cast<int>(MulDivRound(b.Left, zero, m_textHeight));
      top = static_cast<int>(MulDivRound(b.Top, zero, m_textHeight));
      right = static_cast<int>(MulDivRound(b.Right, zero, m_textHeight));
      bottom = static_cast<int>(MulDivRound(b.Bottom, zero, m_textHeight));
    }
    // Only the text part of the height changes: from 13 to 16, a control 21 high keeps its margin
    // of 8 and becomes 24 high.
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
  // The host has already placed the window, so its rectangle is only recorded; the qualified call
  // bypasses any override of SetBounds.
  if (!(outer == BoundsRect()))
    TControl::SetBounds(outer.Left, outer.Top, outer.Width(), outer.Height());
  if (!(g.client == m_clientSize)) {
    ClosePopup();  // laid out for the old size
    m_clientSize = g.client;
    // A negative int would become a huge size_t, hence the clamp; widening before multiplying
    // keeps the product from overflowing int.
    const std::size_t pixels = static_cast<std::size_t>(std::max(0, m_clientSize.Width)) *
                               static_cast<std::size_t>(std::max(0, m_clientSize.Height));
    // The buffer's memory is kept only while the frame takes at least half
    // of it: a window made small again gives back the memory it took while
    // it was large, and one resized a little needs no new memory.
    if (pixels <= m_frame.capacity() && pixels * 2 >= m_frame.capacity()) {
      // With room for 480000 pixels, 640 by 480 needs 307200 and reuses the memory; 320 by 240
      // needs 76800, less than half, and gets a new buffer.
      m_frame.assign(pixels, PixelOf(Color()));
    } else {
      m_frame = std::vector<Pixel>(pixels, PixelOf(Color()));
    }
    m_dirty.clear();
    InvalidateAll();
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
  const int thickness = ScreenPixels(kScrollBarThickness);
  if (m_scrollBars->Update(m_clientSize, extent, thickness)) {
    InvalidateAll();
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

void TForm::ScrollInView(const TControl& control) {
  if (&control == this) return;
  m_scrollBars->ScrollIntoView(ClientRectOf(control, control.ClientRect()));
}

// --- painting ------------------------------------------------------------------

void TForm::InvalidateAll() {
  InvalidateClient({0, 0, m_clientSize.Width, m_clientSize.Height});
}

void TForm::InvalidateClient(const TRect& rect) {
  const TRect r = rect.Intersect({0, 0, m_clientSize.Width, m_clientSize.Height});
  if (r.IsEmpty()) return;
  // Overlapping rectangles merge; past a handful, everything merges into one.
  TRect merged = r;
  // Merging is by overlap: (0,0)-(10,10) and (5,5)-(20,20) become (0,0)-(20,20), and the grown
  // rectangle is what the entries that follow are tested against.
  for (auto it = m_dirty.begin(); it != m_dirty.end();) {
    if (!it->Intersect(merged).IsEmpty()) {
      merged = merged.Union(*it);
      it = m_dirty.erase(it);
    } else {
      ++it;
    }
  }
  m_dirty.push_back(merged);
  // The 17th rectangle collapses the list into one around them all, which bounds its length at the
  // price of repainting area nobody marked.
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
  // Painted after the controls so that the bars lie on top; the popup comes last and covers the
  // bars too.
  m_scrollBars->Paint(painter);
  if (m_popup != nullptr) m_popup->Paint(painter);
}

void TForm::PaintInvalid() {
  if (m_dirty.empty()) return;
  // Taken out before painting, so that what a control invalidates while it paints is kept for the
  // next call. The clear() is needed because a moved-from vector has unspecified contents.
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
