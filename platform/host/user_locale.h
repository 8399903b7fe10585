// The user's locale settings, read once: the rest of the program keeps the
// C locale, so numbers read and print the same everywhere.
#pragma once

#include <string>

namespace mp {

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC,
// LANG); "." where none is set or it cannot be loaded.
std::string UserDecimalSeparator();

}  // namespace mp
