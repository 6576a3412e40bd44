#include "board/listing_line.h"

#include "util/strings.h"

namespace tarvik {

namespace {

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::string ListingLine(std::string_view name_and_ext, std::string_view description) {
  // The name comes from the caller's upload too, so it gets the same cleaning.
  return Padded(CleanLineText(name_and_ext), kListedNameWidth) + CleanLineText(description);
}

std::string CountedListingLine(std::string_view name_and_ext, int64_t count,
                               std::string_view description) {
  return Padded(CleanLineText(name_and_ext), kCounterBracketAt) + "[" + std::to_string(count) +
         "] " + CleanLineText(description);
}

}  // namespace tarvik
