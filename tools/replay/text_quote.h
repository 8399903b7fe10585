// How the state block writes a text: in double quotes, with \" \\ and \xNN
// for control characters and for bytes that are no valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mp::replay {

std::string QuoteText(std::string_view text);

}  // namespace mp::replay
