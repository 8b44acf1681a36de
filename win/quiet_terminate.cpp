// The shipped DLLs' handler for an uncaught exception: the process ends without a print.
// The run-time library's default handler for an exception that nobody catches
// prints the exception's demangled type to stderr, which a DLL inside a windowed
// host has not, and brings the whole demangler into the DLL. This one ends the
// process the same way without the print. It is linked as an object of its own
// into each shipped DLL, so that it takes the place of the library's handler.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
