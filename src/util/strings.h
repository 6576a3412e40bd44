// Text routines over code page 437 bytes: trimming, words, upper case and 8.3 path cutting.
// All are pure; inputs longer than a text's 255 characters are taken by their first 255.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

// A set of byte values: the delimiters of the word routines.
using CharSet = std::bitset<256>;

// The set holding only the space, which every configuration reader uses: tabs and other
// control characters are part of words.
CharSet SpaceSet();

// Drops trailing characters of code 32 or less; leading blanks stay.
std::string TrimRight(std::string_view s);

// 1-based position of the first character of word n (1 = first), 0 when there is none.
int WordStart(int n, std::string_view s, const CharSet& delims);

// Word n (1 = first) without its delimiters, empty when there is none.
std::string WordAt(int n, std::string_view s, const CharSet& delims);

// 'a'..'z' to capitals; accented letters to their code page 437 capital or plain letter.
char UpCaseChar(char c);

std::string UpperCase(std::string_view s);

// Text from the caller's side made safe for a line of a text file or the screen: CR, LF, NUL
// and 0x1A (the end mark) each become a space, so it can neither end nor forge a line.
std::string CleanLineText(std::string_view s);

// Text to be shown as it is to a person on a terminal: each control character (below 32, and
// DEL) written as \xHH, so that none reaches the terminal raw.
std::string EscapedControls(std::string_view s);

// The widths of a DOS name in 8.3 form: the name, and the extension after its dot.
inline constexpr std::size_t kDosNameWidth = 8;
inline constexpr std::size_t kDosExtensionWidth = 3;

// Cuts every component of a DOS path to 8.3 form; delimiters are NUL, ':' and '\' only.
std::string ShortenPath(std::string_view path);

// Cuts one path component to 8.3 form around its last dot.
std::string ShortenName(std::string_view name);

}  // namespace tarvik
