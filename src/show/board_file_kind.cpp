/*
 * Tells a board file by its name alone: the path is cut to its last component, which is looked up
 * in a fixed table and then tested for the settings extension. Nothing is opened, so the answer
 * says nothing about the contents.
 */
#include "show/board_file_kind.h"

#include <array>
#include <utility>

#include "board/file_names.h"
#include "board/tarvik_config_line.h"
#include "platform/files/dos_path.h"

namespace tarvik {

namespace {

constexpr std::string_view kSettingsExtension = ".CFG";

// The last component of a DOS or host path: after its last '\', '/' or drive colon.
std::string_view LastComponent(std::string_view path) {
  // Both "C:\BBS\FILES.RA" and "C:FILES.RA" give "FILES.RA".
  std::size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

}  // namespace

std::optional<BoardFileKind> KindOfBoardFile(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, BoardFileKind>, 8> kByName = {{
      {kExitInfoFile, BoardFileKind::kCallerRecord},
      {kAreasFile, BoardFileKind::kAreas},
      {kTransferLogFile, BoardFileKind::kTransferLog},
      {kLimitsFile, BoardFileKind::kLimits},
      {kDorInfoFile, BoardFileKind::kDoorInformation},
      {kDefaultConfigFile, BoardFileKind::kTarvikConfig},
      {kFilesListing, BoardFileKind::kListing},
      {kPrivateListing, BoardFileKind::kPrivateListing},
  }};
  std::string_view name = LastComponent(path);
  for (const auto& [known, kind] : kByName) {
    if (DosNamesEqual(name, known)) return kind;
  }
  // Comes after the table, so that Tarvik.Cfg keeps its own kind. A bare ".CFG" is refused, as
  // something must precede the extension.
  if (name.size() > kSettingsExtension.size() &&
      DosNamesEqual(name.substr(name.size() - kSettingsExtension.size()), kSettingsExtension)) {
    return BoardFileKind::kTransferSettings;
  }
  return std::nullopt;
}

}  // namespace tarvik
