// The closing summary lines on the local screen.
#include <gtest/gtest.h>

#include <string>

#include "run/run_state.h"
#include "support/recording_console.h"
#include "tarvik/run_sequence.h"

namespace tarvik {
namespace {

TEST(ClosingSummary, OneLinePerDirectionThatMovedUploadsFirst) {
  struct Case {
    int16_t uploads, upload_kb, downloads, download_kb;
    std::string shown;
  };
  // The count decides whether a line appears, not the size: one download of 0 KB still gets its
  // line, and a direction with no files gets none. A negative size is shown with its sign, as -5
  // in the last row.
  const Case cases[] = {
      {0, 0, 0, 0, ""},
      {3, 120, 0, 0, "NAME - Uploaded 3 Files  - 120 KBytes\r\n"},
      {0, 0, 1, 0, "NAME - Downloaded 1 Files  - 0 KBytes\r\n"},
      {2, 7, 60, -5,
       "NAME - Uploaded 2 Files  - 7 KBytes\r\nNAME - Downloaded 60 Files  - -5 KBytes\r\n"},
  };
  for (const Case& c : cases) {
    test::RecordingConsole console;
    // A fresh state keeps values of the row before out of this one.
    g_run = RunState{};
    g_run.CallerName = "NAME";
    g_run.UploadCount = c.uploads;
    g_run.UploadKB = c.upload_kb;
    g_run.DownloadCount = c.downloads;
    g_run.DownloadKB = c.download_kb;
    WriteClosingSummary();
    EXPECT_EQ(console.written, c.shown) << c.uploads << "/" << c.downloads;
  }
}

}  // namespace
}  // namespace tarvik
