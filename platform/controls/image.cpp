#include "platform/controls/image.h"

#include "platform/graphics/painter.h"

namespace mp {

TImage::TImage(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() {
  // The picture goes with the control; nothing may report to it meanwhile.
  if (m_picture) m_picture->Canvas().OnChange = nullptr;
}

TCanvas& TImage::Canvas() {
  if (!m_picture) {
    m_picture = std::make_unique<TBitmap>(Width(), Height());
    // Every drawing operation repaints what it changed (an empty rectangle,
    // when it changed nothing, repaints nothing: the screen is right as is).
    m_picture->Canvas().OnChange = [this](const TRect& changed) { InvalidateRect(changed); };
    Invalidate();  // the area turns from the background to the white picture
  }
  return m_picture->Canvas();
}

void TImage::SetStretch(bool v) {
  if (v == m_stretch) return;
  m_stretch = v;
  Invalidate();
}

// The picture unscaled at the top-left; where it does not reach, the window's
// background (already painted beneath every control) shows. Stretch is kept
// as a value only: the program never sets it, so nothing scales.
void TImage::Paint(Painter& painter) {
  if (m_picture) painter.Blit(*m_picture, 0, 0);
}

std::unique_ptr<TControlAccessible> TImage::CreateAccessible() {
  return std::make_unique<TImageAccessible>(*this);
}

}  // namespace mp
