/*
 * Cuts a path into the name a listing shows, cleans text bound for one line, and opens listings in
 * the run's upload directory, ending the run if that fails.
 */
#include "books/listing.h"

#include <algorithm>

#include "platform/os/dos_error.h"
#include "run/run_state.h"
#include "util/run_end.h"
#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kMaxDirectory = 67;
constexpr std::size_t kMaxName = 8;
constexpr std::size_t kMaxExtension = 4;

}  // namespace

PathParts SplitPath(std::string_view path) {
  std::size_t name_at = path.find_last_of("\\:");
  // A last '\' or ':' stays with the directory; without one the directory is empty and the whole
  // path is the name.
  name_at = (name_at == std::string_view::npos) ? 0 : name_at + 1;
  std::string_view rest = path.substr(name_at);
  // The first dot splits, not the last, and the length limits come after: "C:\UP\ARCHIVE01.TAR.GZ"
  // gives "C:\UP\", "ARCHIVE0" and ".TAR". Without a dot the extension is empty.
  std::size_t dot = rest.find('.');
  std::string_view name = rest.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : rest.substr(dot);
  PathParts parts;
  parts.directory = std::string(path.substr(0, std::min(name_at, kMaxDirectory)));
  parts.name = std::string(name.substr(0, kMaxName));
  parts.extension = std::string(extension.substr(0, kMaxExtension));
  return parts;
}

bool MarksPrivateUpload(std::string_view logged_description) {
  return logged_description.starts_with('/') || logged_description.starts_with('\\');
}

std::string CleanDescription(std::string_view description) {
  return CleanLineText(description);
}

TextAppender OpenUploadListing(std::string_view listing, std::source_location where) {
  std::string path = g_run.UploadDirectory.str() + "\\" + std::string(listing);
  TextAppender appender;
  DosError error = TextAppender::Open(path, WhenMissing::kCreate, &appender);
  if (error != kDosOk) Fail(error, where);
  return appender;
}

}  // namespace tarvik
