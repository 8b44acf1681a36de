// Brings up Wine's desktop process once, before the tests run, with this
// program's streams (on /dev/null) rather than those of the first GUI test:
// a desktop started by a test would hold CTest's pipe and stall that test.
#include <windows.h>

int main() { return GetDesktopWindow() != nullptr ? 0 : 1; }
