// A temporary board directory as the working directory, a fresh run state and a recording
// console, for running the configuration steps one at a time.
#pragma once

#include <gtest/gtest.h>

#include "run/run_state.h"
#include "support/bbs_fixture.h"
#include "support/recording_console.h"
#include "support/step_outcome.h"
#include "support/temp_dir.h"

namespace tarvik::test {

class ConfigStepTest : public ::testing::Test {
 protected:
  ConfigStepTest() : cwd_(dir.path()), drive_c_("TARVIK_DRIVE_C", dir.str()) {
    g_run = RunState{};
    g_params.clear();
    g_run.CurrentProcedure = "Procedure(Before)";
  }
  ~ConfigStepTest() override { g_params.clear(); }

  // Row 1 of the local screen as the operator sees it.
  std::string Row1() const { return console.screen.RowText(0); }

  TempDir dir;
  RecordingConsole console;

 private:
  ScopedChdir cwd_;
  ScopedEnv drive_c_;
};

}  // namespace tarvik::test
