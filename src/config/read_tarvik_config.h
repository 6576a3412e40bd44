// The step that reads the program's own configuration file into the run state.
#pragma once

#include "config/tarvik_config_line.h"
