/*
 * Works out the DOS path under which DOSBox shows a host file or directory, by applying its
 * short-name rules to the host's directory listings. A path is first matched to a mount, which
 * gives the letter; then NameBelow walks the components under that mount's root and asks
 * DosboxName for each. The outcome travels in a DosboxPlace, and a name that cannot be told ends
 * the walk with a reason rather than a guess. Mounts and their real roots are paired by position,
 * so the two lists must keep the same order.
 */
#include "board/dosbox_view.h"

#include <algorithm>

#include "platform/files/dos_path.h"
#include "platform/files/drive_map.h"
#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"
#include "util/strings.h"

namespace tarvik {
namespace {

// DOSBox shortens a name longer than 8.3 into the name's first six letters, '~' and a number
// counted in the order the directory lists the names that share those letters. Names with
// spaces, several dots or a leading dot are shortened by rules of their own, which are not
// followed here.
enum class NameForm { kShort, kLong, kOdd };

constexpr std::size_t kShortBase = 8;
constexpr std::size_t kShortExtension = 3;
constexpr std::size_t kKeptLetters = 6;

bool PlainByte(char c) {
  auto u = static_cast<unsigned char>(c);
  // Bytes of 0x80 and up fail here, so a name with letters outside ASCII becomes odd.
  return u > 0x20 && u < 0x7F && std::string_view("\"*/\\?<>|:").find(c) == std::string_view::npos;
}

NameForm FormOf(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.back() == '.') return NameForm::kOdd;
  if (std::count(name.begin(), name.end(), '.') > 1) return NameForm::kOdd;
  for (char c : name) {
    if (c != '.' && !PlainByte(c)) return NameForm::kOdd;
  }
  // Without a dot the whole name is the base and the extension is empty: "node-one-long" has 13
  // characters, more than 8, and is long. "read.me" is short, while "file.text" is long because of
  // its four-letter extension.
  std::size_t dot = std::min(name.find('.'), name.size());
  std::size_t extension = dot < name.size() ? name.size() - dot - 1 : 0;
  return dot <= kShortBase && extension <= kShortExtension ? NameForm::kShort : NameForm::kLong;
}

// The letters a short name begins with; for an odd name, as near as can be told.
std::string KeptLetters(std::string_view name) {
  std::string kept;
  for (char c : name) {
    if (c != ' ') kept += c;
  }
  // When the text is nothing but dots, the search finds no position and the erase empties it. ".
  // my file.txt" has become ".myfile.txt" by now and ends up as "MYFILE".
  kept.erase(0, kept.find_first_not_of('.'));
  return UpperCase(std::string_view(kept).substr(0, std::min(kept.find('.'), kKeptLetters)));
}

std::string Extension(std::string_view name) {
  std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The DOS names of `rel` (components below `root`, '/' between them) as DOSBox lists them.
void NameBelow(const std::string& root, const std::string& rel, DosboxPlace& place) {
  std::string dir = root;
  std::string dos;
  std::size_t start = 0;
  while (start < rel.size()) {
    std::size_t slash = std::min(rel.find('/', start), rel.size());
    std::string part = rel.substr(start, slash - start);
    start = slash + 1;
    // Skips the empty part before the leading '/' that a path cut off after its root begins with.
    if (part.empty()) continue;
    std::optional<std::vector<std::string>> names = DirectoryNamesInOrder(dir);
    std::optional<std::string> name = names ? DosboxName(part, *names) : std::nullopt;
    if (!name) {
      place.kind = DosboxPlace::Kind::kNoName;
      place.problem =
          "DOSBox's name for \"" + part + "\" in " + dir + " cannot be told; give it an 8.3 name";
      return;
    }
    if (*name != UpperCase(part)) place.shortened = true;
    dos += "\\" + *name;
    // The host's own name goes on here, not the DOS one, since the next listing is read from the
    // host directory.
    dir = Join(dir, part);
  }
  place.dos_dir = dos.empty() ? "\\" : dos;
}

std::vector<std::string> RealRoots(const std::vector<Mount>& mounts) {
  std::vector<std::string> real;
  for (const Mount& m : mounts) real.push_back(RealHostPath(m.host));
  return real;
}

// A DOS path on a mounted drive is named the way it was resolved, through any links on the
// way, as DOSBox follows them; anything else by its real path.
DosboxPlace PlaceOfProgram(const std::string& program, const std::string& host,
                           const std::vector<Mount>& mounts) {
  if (program.size() >= 2 && program[1] == ':') {
    char letter = UpperCase(program.substr(0, 1))[0];
    for (const Mount& m : mounts) {
      std::string root = m.host;
      while (root.size() > 1 && root.ends_with('/')) root.pop_back();
      // The character after the root must be '/' or nothing: "/srv/board2/x" begins with
      // "/srv/board" but lies outside it.
      if (m.letter != letter || host.compare(0, root.size(), root) != 0 ||
          (host.size() > root.size() && host[root.size()] != '/')) {
        continue;
      }
      DosboxPlace place;
      place.kind = DosboxPlace::Kind::kOnDrive;
      place.letter = letter;
      NameBelow(root, host.substr(root.size()), place);
      return place;
    }
  }
  // Links are resolved on both sides here, so that the path and the roots can be compared as text.
  return LocateOnMounts(RealHostPath(host), mounts, RealRoots(mounts));
}

}  // namespace

bool HasDosProgramName(const std::string& name) {
  std::string upper = UpperCase(name);
  return upper.ends_with(".COM") || upper.ends_with(".EXE");
}

std::vector<Mount> BoardMounts() {
  std::vector<Mount> mounts;
  for (char letter = 'A'; letter < kDosboxOwnDrive; ++letter) {
    if (std::optional<std::string> root = DriveRoot(letter)) mounts.push_back({letter, *root});
  }
  return mounts;
}

std::optional<std::string> DosboxName(std::string_view name,
                                      const std::vector<std::string>& entries) {
  NameForm form = FormOf(name);
  if (form == NameForm::kOdd) return std::nullopt;
  if (form == NameForm::kShort) return UpperCase(name);
  std::string kept = KeptLetters(name);
  int number = 0;
  bool seen = false;
  for (const std::string& entry : entries) {
    NameForm entry_form = FormOf(entry);
    if (entry_form == NameForm::kShort || KeptLetters(entry) != kept) continue;
    // An odd entry with the same letters might take a number too and shift the count, so the name
    // cannot be told, wherever that entry stands in the list.
    if (entry_form == NameForm::kOdd) return std::nullopt;
    // Counting stops once the name itself has been counted. With "node-one-long" listed before
    // "node-other-long", both kept as NODE-O, the first gets 1 and the second 2.
    if (!seen) ++number;
    if (entry == name) seen = true;
  }
  if (!seen) return std::nullopt;
  std::string tag(1, '~');
  tag += std::to_string(number);
  // The tag takes its room from the letters: number 10 turns NODE-O into NODE-~10, still eight
  // characters.
  std::string shown = kept.substr(0, kShortBase - tag.size()) + tag;
  if (std::string extension = Extension(name); !extension.empty()) {
    shown += '.';
    shown += UpperCase(std::string_view(extension).substr(0, kShortExtension));
  }
  // An 8.3 name that happens to read like a short name would be a second entry of that name.
  for (const std::string& entry : entries) {
    if (FormOf(entry) == NameForm::kShort && UpperCase(entry) == shown) return std::nullopt;
  }
  return shown;
}

DosboxPlace LocateOnMounts(const std::string& real_path, const std::vector<Mount>& mounts,
                           const std::vector<std::string>& real_roots) {
  DosboxPlace place;
  std::optional<std::size_t> best;
  std::string best_root;
  for (std::size_t i = 0; i < mounts.size() && i < real_roots.size(); ++i) {
    std::string root = real_roots[i];
    if (root.empty() || real_path.empty()) continue;
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    bool inside = real_path == root || root == "/" ||
                  (real_path.size() > root.size() && real_path.compare(0, root.size(), root) == 0 &&
                   real_path[root.size()] == '/');
    // The longer root wins, being the deeper mount. Of two drives on the same directory, the later
    // one in the list wins.
    if (!inside || (best && root.size() < best_root.size())) continue;
    best = i;
    best_root = root;
  }
  if (!best) return place;
  place.kind = DosboxPlace::Kind::kOnDrive;
  place.letter = mounts[*best].letter;
  // Cutting "/srv/bbs" from "/srv/bbs/up/a.zip" leaves "/up/a.zip"; under the root "/" the path
  // already has that form.
  std::string rel = best_root == "/" ? real_path : real_path.substr(best_root.size());
  NameBelow(best_root, rel, place);
  return place;
}

DosboxPlace DosboxWorkingDirectory(const std::vector<Mount>& mounts) {
  return LocateOnMounts(RealHostPath(WorkingDirectory()), mounts, RealRoots(mounts));
}

std::optional<std::string> DosboxProgramPath(const std::string& program,
                                             const std::vector<Mount>& mounts,
                                             std::string* problem) {
  std::string named = "TARVIK_DOSBOX_PROGRAM=" + program;
  auto refuse = [&](const std::string& why) {
    *problem = named + ": " + why;
    return std::nullopt;
  };
  // Tested before the path is resolved: the board may map Z: to a directory where the file exists,
  // yet BoardMounts leaves that letter out.
  if (program.size() >= 2 && program[1] == ':' &&
      UpperCase(program.substr(0, 1))[0] == kDosboxOwnDrive) {
    return refuse("Z: is DOSBox's own drive, which no program of the board can be on");
  }
  ResolvedPath resolved = ResolveDosPath(program);
  HostEntry e = InspectHost(resolved.host);
  if (resolved.drive_unmapped || !e.exists) return refuse("no such file on the board's drives");
  if (e.is_directory) return refuse("a directory, not a program");
  if (!e.readable) return refuse("the door's user cannot read it");
  // Looks at the name of the file found on the host, not at the text of the setting.
  if (!HasDosProgramName(resolved.host)) {
    return refuse("no DOS program: DOS starts .COM and .EXE files only");
  }
  DosboxPlace place = PlaceOfProgram(program, resolved.host, mounts);
  switch (place.kind) {
    case DosboxPlace::Kind::kOffDrives:
      return refuse("not on a drive DOSBox mounts (TARVIK_DRIVE_A to TARVIK_DRIVE_Y)");
    case DosboxPlace::Kind::kNoName:
      return refuse(place.problem);
    case DosboxPlace::Kind::kOnDrive:
      break;
  }
  return std::string(1, place.letter) + ":" + place.dos_dir;
}

}  // namespace tarvik
