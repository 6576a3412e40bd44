// What the DOS namespace has seen of the host's directories. A name is first asked for by
// name; a directory in which a name must be matched by letter case is read through, until the
// entries read in it would have paid for keeping it (some 50,000: a few searches of a very
// large directory, many of a small one). Then it is kept: its entries as read, brought up to
// date from the kernel's change notices for it, which report every entry created, deleted or
// renamed there (by this program or by any other node), before the next look-up trusts them.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// The entry of host directory `dir` ("" for the working directory) that `name` stands for:
// an exact match first, else one that matches without regard to letter case (the name in
// capitals or in small letters where there is one, else the first such entry), else the name
// as written.
struct EntryMatch {
  std::string name;
  // Found by asking for it by name, so what it is was seen too: a symbolic link or not.
  bool seen = false;
  bool is_link = false;
};
// How far a name is looked for among entries in other letter cases.
enum class LetterCases {
  kAny,         // any mix of letter cases: the directory is read through where need be
  kUsualForms,  // only as written, in capitals and in small letters: asked for by name
};
EntryMatch MatchDirectoryEntry(const std::string& dir, std::string_view name,
                               LetterCases cases = LetterCases::kAny);

}  // namespace tarvik
