#pragma once
// The fetch of one check's update description.
#include <string>

// The update description at `url`, in the ANSI code page, from its first "{"
// on (the whole text when it holds none). Any failure of the fetch, a body that
// does not survive the UTF-8 decoding and an empty body give the empty text.
// Blocks for the whole fetch; never throws.
std::string GetUpdateInfoText(const std::string& url);
