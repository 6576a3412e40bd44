// New lines for an upload listing, Files.BBS or PFiles.BBS, and the uploads they list. An
// upload counts as listed only once its line is in the file, so that one whose line was lost
// to a failure still gets it at the run's end, and none gets two.
#pragma once

#include <source_location>
#include <string_view>
#include <vector>

#include "board/transfer_lists.h"
#include "util/text_file_append.h"

namespace tarvik {

class UploadLines {
 public:
  // Opens `listing` in the upload directory under its lock, creating it when missing; a
  // listing that cannot be opened or created is a run-time failure at `where`.
  explicit UploadLines(std::string_view listing,
                       std::source_location where = std::source_location::current());
  // Dropped on a failure path: the lines still go in, whole or not at all, as the appender's
  // do, and the uploads count as listed only when they went in.
  ~UploadLines();
  UploadLines(const UploadLines&) = delete;
  UploadLines& operator=(const UploadLines&) = delete;

  // The entry's listing line with `description`.
  void Add(UploadEntry& entry, std::string_view description);
  // Writes the lines and lets the listing go; a failure is a run-time failure at `where`.
  void Close(std::source_location where = std::source_location::current());

 private:
  TextAppender appender_;
  std::vector<UploadEntry*> pending_;
};

}  // namespace tarvik
