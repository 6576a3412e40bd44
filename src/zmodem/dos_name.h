// Names as DOS keeps them. A received file is stored under a name the board's listings can
// hold; a name a caller asks for is a plain file name, never a path.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::zmodem {

// The DOS form of a name a sender gave: its last path component, upper case, up to eight
// characters, a dot and up to three, only characters DOS allows in a name (a blank is
// dropped, any other character becomes '_'). Never empty, never a DOS device name (CON.TXT
// becomes CON_.TXT).
std::string DosNameFor(std::string_view sender_name);

// Alternative n (1, 2, ...) of a DOS name, for when the name is taken: "LONGNA~1.TXT".
std::string NumberedDosName(std::string_view dos_name, int n);

// True when a host file's name is already its own DOS name, in any letter case.
bool IsDosName(std::string_view name);

// True for a name a caller may ask to download: no path separator, drive or control
// character, not "." or "..", not a dot file.
bool IsRequestableName(std::string_view name);

}  // namespace tarvik::zmodem
