#pragma once
// What the user's locale settings say about number formats.

namespace win {

// The user's decimal separator, "." when the locale gives none.
char DecimalSeparator();

}  // namespace win
