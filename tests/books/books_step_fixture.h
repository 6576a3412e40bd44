// A temporary board for the bookkeeping steps: drive C mapped to a temporary directory that
// is also the working directory, a recording console, and a fresh run state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "platform/line/fossil_port.h"
#include "run/run_state.h"
#include "support/recording_console.h"
#include "support/temp_dir.h"

namespace tarvik::test {

class BooksStepTest : public ::testing::Test {
 protected:
  BooksStepTest() {
    g_run = RunState{};
    g_run.UploadDirectory = "C:\\UP";
    g_run.CallerName = "JOHN DOE";
    g_run.TextLogEnabled = false;
    g_run.PrivateUploads = false;
    g_run.UploadCount = 0;
    g_run.DownloadCount = 0;
    g_run.UploadKB = 0;
    g_run.DownloadKB = 0;
    dir.Write("UP/.keep", "");
    dir.Write("FILES/.keep", "");
  }

  void AddUpload(const std::string& path, const std::string& description,
                 const std::string& time = "14:07:09") {
    UploadEntry& e = g_run.Uploads[g_run.UploadCount++];
    e.Date = "15-Apr-91";
    e.Time = time;
    e.Path = path;
    e.Description = description;
  }
  void AddDownload(const std::string& path, const std::string& time = "14:08:10") {
    DownloadEntry& e = g_run.Downloads[g_run.DownloadCount++];
    e.Date = "15-Apr-91";
    e.Time = time;
    e.Path = path;
  }

  TempDir dir;
  ScopedChdir cwd{dir.path()};
  ScopedEnv drive{"TARVIK_DRIVE_C", dir.str()};
  RecordingConsole console;
};

}  // namespace tarvik::test
