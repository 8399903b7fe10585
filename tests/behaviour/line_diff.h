// A line diff of expected and actual output, for a failure message a reader
// can act on: "-" lines were expected and missing, "+" lines came instead.
#pragma once

#include <string>

namespace mp::testing {

// Empty when the texts are equal. Unchanged lines near a change show with
// two spaces in front; longer unchanged runs are cut to "...".
std::string LineDiff(const std::string& expected, const std::string& actual);

}  // namespace mp::testing
