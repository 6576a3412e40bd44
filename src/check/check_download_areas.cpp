// The directories the path list names for the caller: a run gives the transfer program each of
// them, and the counter update rewrites the listing of each one a file was sent from.
#include <algorithm>
#include <cstdint>

#include "board/file_names.h"
#include "check/check_items.h"
#include "platform/files/dos_path.h"
#include "platform/host/host_inspect.h"

namespace tarvik {
namespace {

// Far more than the listing of the largest real area (some 20,000 files make one of about a
// megabyte); a run copies a download's listing whole for its counter.
constexpr uint64_t kLargestListing = uint64_t{32} << 20;

constexpr const char* kCounterFailure =
    "a run that sent a file from this area fails with run-time error 5 (Procedure(UpdateCount))";

// The listing as the counter update needs it; false when something was said.
bool CheckListing(CheckReport& report, const std::string& area, const HostEntry& dir) {
  std::string listing = InDirectory(area, kFilesListing);
  HostEntry e = InspectHost(ResolveDosPath(listing).host);
  if (!e.exists) return true;  // an area without a listing is passed over
  std::string label = "download listing " + Located(listing);
  if (!e.other_kind.empty() || e.is_directory) {
    report.Add(Verdict::kFail,
               label + ": " + NotAFileText(e.is_directory ? "a directory" : e.other_kind),
               std::string(kCounterFailure) + "; put the area's listing there, or nothing");
    return false;
  }
  if (!dir.writable) {
    report.Add(Verdict::kWarn, label + ": its directory is not writable",
               std::string(kCounterFailure) +
                   ", as the raised copy is made beside the listing; give the door's user "
                   "write rights on the directory");
    return false;
  }
  if (e.size > kLargestListing) {
    report.Add(Verdict::kWarn,
               label + ": " + std::to_string(e.size >> 20) +
                   " MB, larger than any real listing (over " +
                   std::to_string(kLargestListing >> 20) + " MB)",
               "each run that sends a file from this area copies it whole to raise a counter; "
               "see that it is the area's listing");
    return false;
  }
  return true;
}

}  // namespace

void CheckDownloadAreas(CheckReport& report, const BoardView& view) {
  if (!view.config) return;
  std::vector<std::string> seen;
  int areas = 0;
  bool all_well = true;
  for (const std::string& area : view.download_areas) {
    ResolvedPath r = ResolveDosPath(area);
    if (r.drive_unmapped) continue;  // the drive's own item names it
    if (std::find(seen.begin(), seen.end(), r.host) != seen.end()) continue;
    seen.push_back(r.host);
    ++areas;
    std::string label = "download area " + Located(area);
    HostEntry e = InspectHost(r.host);
    const char* not_found = "the caller's downloads from it are \"not found\"";
    if (e.loops) {
      report.Add(Verdict::kWarn, label + ": its path leads round through symbolic links",
                 std::string(not_found) + "; mend the links");
    } else if (!e.exists || !e.is_directory) {
      report.Add(Verdict::kWarn, label + ": no such directory",
                 std::string(not_found) + "; create it, or correct the area in Files.RA");
    } else if (!e.readable || !e.executable) {
      report.Add(Verdict::kWarn, label + ": not readable",
                 std::string(not_found) + "; give the door's user read and search rights");
    } else if (!view.config->update_counters || CheckListing(report, area, e)) {
      continue;
    }
    all_well = false;
  }
  if (areas > 0 && all_well) {
    report.Add(Verdict::kOk, "download areas: " + std::to_string(areas) +
                                 (areas == 1 ? " directory" : " directories") + " found" +
                                 (view.config->update_counters ? ", their listings as the "
                                                                 "counters need them"
                                                               : ""));
  }
}

}  // namespace tarvik
