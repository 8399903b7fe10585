// TImage: a non-windowed control that shows a picture. Its Canvas, first
// asked for, creates the picture: a white bitmap of the control's size.
#pragma once

#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/ui/accessible.h"
#include "platform/ui/control.h"

namespace mp {

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  [[nodiscard]] std::string ClassName() const override { return "TImage"; }

  // Creates the picture on first use.
  TCanvas& Canvas();
  // The picture, or nullptr while there is none.
  [[nodiscard]] const TBitmap* Picture() const { return m_picture.get(); }
  [[nodiscard]] bool Stretch() const { return m_stretch; }
  void SetStretch(bool v);

 protected:
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;

 private:
  std::unique_ptr<TBitmap> m_picture;
  bool m_stretch = false;
};

// How an image describes itself to assistive technology: by its role alone.
class TImageAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Image; }
};

}  // namespace mp
