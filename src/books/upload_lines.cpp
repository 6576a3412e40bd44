#include "books/upload_lines.h"

#include "board/listing_line.h"
#include "books/listing.h"

namespace tarvik {

UploadLines::UploadLines(std::string_view listing, std::source_location where)
    : appender_(OpenUploadListing(listing, where)) {}

UploadLines::~UploadLines() {
  if (pending_.empty() || appender_.Commit() != kDosOk) return;
  for (UploadEntry* entry : pending_) entry->Listed = true;
}

void UploadLines::Add(UploadEntry& entry, std::string_view description) {
  appender_.WriteLine(ListingLine(SplitPath(entry.Path).NameAndExtension(), description));
  pending_.push_back(&entry);
}

void UploadLines::Close(std::source_location where) {
  // Taken first: lines a failed write dropped list nothing, and the destructor must not
  // count them.
  std::vector<UploadEntry*> written = std::move(pending_);
  pending_.clear();
  appender_.Close(where);
  for (UploadEntry* entry : written) entry->Listed = true;
}

}  // namespace tarvik
