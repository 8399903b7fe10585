// The state block that `dump` prints, and the surface that `probe`, `count`
// and `save surface` look at. Reading never creates the drawing surface.
#pragma once

#include <map>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/host/headless/headless_host.h"
#include "src/main_form.h"

namespace mp::replay {

// Every line of the state block, `end` included, each ending in a newline.
std::string FormatState(const TForm1& form, HeadlessHost& host,
                        const std::map<std::string, int>& calls);

// The drawing surface, or nullptr while there is none.
const TBitmap* Surface(const TForm1& form);

// "#RRGGBB" of a plain RGB colour.
std::string HexColor(TColor rgb);

}  // namespace mp::replay
