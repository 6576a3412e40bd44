// The upload listings Files.BBS and PFiles.BBS: how a path splits into the listed name, and how
// a listing is opened for new lines. Shared by the upload bookkeeping, the download counters and
// the description prompt; a listing line's layout is the board's (board/listing_line.h).
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "board/file_names.h"
#include "util/text_file_append.h"

namespace tarvik {

struct PathParts {
  std::string directory;  // up to and including the last '\' or ':' (at most 67 kept)
  std::string name;       // base name, at most 8 kept
  std::string extension;  // from the '.' on, dot included, at most 4 kept; may be empty

  std::string NameAndExtension() const { return name + extension; }
};

PathParts SplitPath(std::string_view path);

// Caller text must never change a file's line structure: CR, LF, NUL and 0x1A (the end mark)
// each become a space.
std::string CleanDescription(std::string_view description);

// A description from the transfer log that begins with '/' or '\' marks its upload private
// (when private uploads are on); the mark is not listed.
bool MarksPrivateUpload(std::string_view logged_description);

// Opens `listing` (kFilesListing or kPrivateListing) in the upload directory for appending,
// under its lock, creating it when missing. A listing that exists but cannot be opened, or
// cannot be created, is a run-time failure at `where`.
TextAppender OpenUploadListing(std::string_view listing,
                               std::source_location where = std::source_location::current());

}  // namespace tarvik
