// The default error box and the text of the error being handled.
#include "ui/error_box.h"

#include <windows.h>

namespace ui {

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    message.push_back('.');
  }
  return message;
}

std::string CurrentErrorMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

void ShowErrorBox(const std::string& caption, const std::string& message) {
  const std::string text = ErrorBoxText(message);
  MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), MB_ICONSTOP | MB_OK);
}

}  // namespace ui
