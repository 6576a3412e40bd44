// The list of directories the caller may download from, for the transfer program to read.
#include "board/area_record.h"
#include "board/file_names.h"
#include "board/path_list.h"
#include "config/config_steps.h"
#include "config/stop_messages.h"
#include "console/console.h"
#include "run/run_state.h"
#include "util/record_file.h"
#include "util/run_end.h"
#include "platform/files/file.h"

namespace tarvik {

namespace {

// The list is written over the last run's in place and then cut to its length: it is read
// once, by the transfer program, right after, and is made anew by every run, so nothing is
// lost when a crash leaves it half written.
void WriteWholeFile(std::string_view dos_path, const std::string& text) {
  File out;
  if (DosError err = File::Open(dos_path, OpenMode::kOverwrite, &out); err != kDosOk) Fail(err);
  if (DosError err = out.Write(text.data(), text.size()); err != kDosOk) Fail(err);
  if (DosError err = out.Truncate(text.size()); err != kDosOk) Fail(err);
  if (DosError err = out.Close(); err != kDosOk) Fail(err);
}

}  // namespace

// No tag of its own: a failure here is traced to the configuration reading before it.
void WritePathList() {
  ConsoleWriteLine("Writing: " + g_run.PathListFile.str());
  RecordFile areas;
  if (RecordFile::Open(kAreasFile, AreaRecord::kSize, OpenMode::kRead, &areas) != kDosOk) {
    ConsoleWriteLine(kNoAreasMessage);
    EndRun();
  }
  std::string list;
  AreaRecord area;
  while (NextArea(areas, area)) {
    if (AreaPermitted(area, g_run.Caller) && PathListTakes(area.AreaPath())) {
      list += PathListLine(area.AreaPath());
    }
  }
  areas.Close();
  WriteWholeFile(g_run.PathListFile, list);
}

}  // namespace tarvik
