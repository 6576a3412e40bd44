// The step that reads the transfer program's two settings into the run state.
#pragma once

#include "board/bimodem_fields.h"

namespace tarvik {

// Reads both settings from the configured file into the run state.
void ReadBiModemSettings();

}  // namespace tarvik
