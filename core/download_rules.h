#pragma once
// The pure rules of a download: the installer's name, the progress and the sizes shown.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The installer's file name from its download URL: the text after the last
// "/"; only when there is no "/", the text after the last "\"; else empty.
// That text is then cut after its own last "\", and "." or ".." give the
// empty name, so that the name always lies inside the download folder.
// A query or fragment after the last "/" stays in the name.
// The update window opens the file by this name and the download library
// saves it by the same, so both take it from here.
std::string InstallerFileName(std::string_view url);

// True when `name` names a file directly inside a folder: not only dots and
// blanks (".", ".."), no reserved device name (CON, NUL, COM1...; with an
// extension too), no control character and none of < > : " / \ | ? *.
bool IsPlainFileName(std::string_view name);

// The progress bar's position for a percentage: rounded to the nearest
// integer, halves to even (50.5 -> 50, 51.5 -> 52), kept within 0..100; a
// value that is not a number gives 0.
int32_t ProgressPosition(double percent);

// A byte count for the status line: "%.2f" followed by b, KB, MB or GB
// (powers of 1024, each bound belonging to the larger unit), negative counts
// as 0, rounded half up on the decimal digits (1.125 -> 1.13), with
// `decimal_separator` in place of the point.
std::string FormatSize(double bytes, char decimal_separator = '.');

}  // namespace core
