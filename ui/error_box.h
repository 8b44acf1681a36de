#pragma once
// The default error box of the widget layer.
// What the user sees of an error that leaves a message handler, an OnShow
// handler or any other event of the widget layer.
#include <exception>
#include <string>

namespace ui {

// The box's text for an error message: a full stop is added when the message's
// last character (as an unsigned byte) is above "."; an empty message stays empty.
std::string ErrorBoxText(std::string message);

// The message of the exception being handled: what() of a std::exception,
// "Unknown error" for anything else. Call only inside a catch block.
std::string CurrentErrorMessage();

// Shows ErrorBoxText(message) in a modal MB_ICONSTOP | MB_OK box captioned with
// `caption`, owned by the thread's active window. Returns when it is closed.
void ShowErrorBox(const std::string& caption, const std::string& message);

}  // namespace ui
