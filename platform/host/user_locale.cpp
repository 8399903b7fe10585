/*
 * Borrows the user's numeric locale for the whole process just long enough to copy its decimal
 * point, then restores the previous one.
 */
#include "platform/host/user_locale.h"

#include <clocale>

namespace mp {

std::string UserDecimalSeparator() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, since the next setlocale may overwrite the returned string.
  const std::string previous = current != nullptr ? current : "C";
  std::string separator = ".";
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const std::lconv* conv = std::localeconv();
    if (conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != '\0') {
      separator = conv->decimal_point;
    }
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
  return separator;
}

}  // namespace mp
