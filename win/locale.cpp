// What the user's locale settings say about number formats.
#include "win/locale.h"

#include <windows.h>

namespace win {

char DecimalSeparator() {
  char buffer[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 0 && buffer[0])
    return buffer[0];
  return '.';
}

}  // namespace win
