// TXPManifest: a component with no behaviour of its own; the program carries
// an application manifest that asks for the themed controls.
#pragma once

#include "platform/ui/component.h"

namespace mp {

class TXPManifest : public TComponent {
 public:
  explicit TXPManifest(TComponent* owner) : TComponent(owner) {}
  [[nodiscard]] std::string ClassName() const override { return "TXPManifest"; }
};

}  // namespace mp
