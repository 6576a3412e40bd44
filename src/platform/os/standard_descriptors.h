// The standard descriptors as the board left them.
#pragma once

namespace tarvik {

// Each of descriptors 0, 1 and 2 that is not open is opened on /dev/null. Run before anything
// else is opened: otherwise the first file the door opens would take the number, and the
// screen's output (or an error message) would go into a listing or a log.
void OpenMissingStandardDescriptors();

}  // namespace tarvik
