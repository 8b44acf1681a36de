// Comparing two versions, numbers separated by ".".
#include "core/version.h"

#include "core/numbers.h"

namespace core {
namespace {

// Takes the text before the first "." and leaves the rest after it.
std::string_view TakeHead(std::string_view& rest) {
  const size_t dot = rest.find('.');
  std::string_view head = rest.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return head;
}

}  // namespace

int32_t CompareVersions(std::string_view a, std::string_view b) {
  // Every pass shortens each non-empty text, so the loop ends.
  while (!a.empty() || !b.empty()) {
    const int32_t na = StrToIntDef(TakeHead(a), 0);
    const int32_t nb = StrToIntDef(TakeHead(b), 0);
    if (na > nb) return -1;
    if (na < nb) return 0;
  }
  return 0;
}

}  // namespace core
