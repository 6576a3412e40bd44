// The step that reads the program's own configuration file into the run state is in
// config_steps.h; the rules for its lines are here.
#pragma once

#include "board/tarvik_config_line.h"
