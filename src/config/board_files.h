// The parts of the readers of the board's files in the working directory that do no more than
// read: the run's steps and the set-up check both go through them. The files' names are the
// board's (board/file_names.h).
#pragma once

#include <string>
#include <string_view>

#include "board/area_record.h"
#include "board/caller_record.h"
#include "util/record_file.h"
#include "util/text_file.h"

namespace tarvik {

// Line 12 of the open door information file.
std::string ReadMinutesLine(TextReader& dor);

// The allowance after the ratio rules of the open limits file: the first line that decides
// for the caller keeps it or makes it the exhausted allowance.
std::string AllowanceAfterLimits(TextReader& limits, std::string_view allowance,
                                 const CallerRecord& caller);

// The next area of the open area file; false at the empty record that ends the list, and at
// a partial last record, which ends it the same way.
bool NextArea(RecordFile& areas, AreaRecord& area);

// Whether the caller may download from the area: his level and each of his flag bytes at
// least the area's.
bool AreaPermitted(const AreaRecord& area, const CallerRecord& caller);

}  // namespace tarvik
