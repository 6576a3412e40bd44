/*
 * Gives three DOS error codes a fixed wording and puts every other code, by number, into a general
 * phrase.
 */
#include "util/open_failure.h"

namespace tarvik {

std::string DescribeOpenFailure(DosError dos_error) {
  switch (dos_error) {
    case kDosFileNotFound:
      return "missing";
    case kDosPathNotFound:
      return "missing (its directory does not exist)";
    case kDosAccessDenied:
      return "unreadable (access denied)";
    default:
      return "cannot be opened (DOS error " + std::to_string(dos_error) + ")";
  }
}

}  // namespace tarvik
