// The glyphs of the PC character set (code page 437) as Unicode, for drawing the local screen
// on a terminal and for reading keys typed on one. Texts stay code page 437 bytes inside the
// program; only the terminal sees Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvik {

// The glyph the PC shows for the byte; the control codes 1 to 31 and 127 have glyphs too,
// byte 0 shows as a space.
char32_t Cp437Glyph(uint8_t byte);
// Appends the glyph of the byte in UTF-8.
void AppendCp437Glyph(std::string& out, uint8_t byte);
// The byte from 128 up whose glyph is the code point, if there is one.
std::optional<uint8_t> Cp437FromGlyph(char32_t code_point);
// Appends a code point in UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace tarvik
