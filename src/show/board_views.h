// Each board file as the door reads it: pure functions from the file's bytes, or from a text
// reader open on it, to the lines that show it. The rules are the door's own; a reader's
// failure (a RunFailure) is left to the caller.
#pragma once

#include <cstdint>
#include <span>

#include "show/shown_file.h"
#include "util/text_file.h"

namespace tarvik {

// Binary files, whole.
void ShowCallerRecord(std::span<const uint8_t> file, ShownFile& out);
void ShowAreas(std::span<const uint8_t> file, ShownFile& out);
void ShowTransferSettings(std::span<const uint8_t> file, ShownFile& out);
void ShowTransferLog(std::span<const uint8_t> file, ShownFile& out);

// Text files, read from their start; `size` is the file's length in bytes, to say where an end
// mark lies.
void ShowLimits(TextReader& file, uint64_t size, ShownFile& out);
void ShowDoorInformation(TextReader& file, uint64_t size, ShownFile& out);
void ShowTarvikConfig(TextReader& file, uint64_t size, ShownFile& out);
// `counted`: Files.BBS, whose download counters the door raises; PFiles.BBS is only appended to.
void ShowListing(TextReader& file, uint64_t size, bool counted, ShownFile& out);

}  // namespace tarvik
