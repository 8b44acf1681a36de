#pragma once
// The fresh folder under the user's temporary folder that a download is saved in.
#include <string>

// A fresh folder under the user's temporary folder (ending in "\"), or the
// temporary folder itself when no unique name can be made.
std::string MakeDownloadDir();
