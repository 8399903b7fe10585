// What every scroll bar's geometry must hold, whatever its size and range:
// each part lies inside `within` and is found again by PartAt at both of its
// corners, so that what is painted there is what a press there hits; left of
// the bar is no part.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/scroll_geometry.h"

namespace mp::testing {

inline void ExpectPartsAgree(const ScrollGeometry& geometry, const TRect& within,
                             const std::string& where) {
  for (ScrollPart part : {ScrollPart::LineBack, ScrollPart::LineForward, ScrollPart::PageBack,
                          ScrollPart::PageForward, ScrollPart::Thumb}) {
    const TRect rect = geometry.PartRect(part);
    if (rect.IsEmpty()) continue;
    EXPECT_EQ(rect.Intersect(within), rect) << where;
    EXPECT_EQ(geometry.PartAt({rect.Left, rect.Top}), part) << where;
    EXPECT_EQ(geometry.PartAt({rect.Right - 1, rect.Bottom - 1}), part) << where;
  }
  const TRect& bar = geometry.Bar();
  EXPECT_EQ(geometry.PartAt({bar.Left - 1, bar.Top}), ScrollPart::None) << where;
}

}  // namespace mp::testing
