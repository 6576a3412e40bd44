// Which paths from the caller's side lead to files on the board: inside a mapped drive's
// directory or the working directory, links followed.
#include "platform/files/board_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::ScopedChdir;
using test::ScopedEnv;
using test::TempDir;

TEST(BoardPath, OnlyPlacesInsideTheDrivesAndTheWorkingDirectory) {
  TempDir host;  // the host around the board
  host.Write("board/up/foo.zip", "zip");
  host.Write("board/node1/EXITINFO.BBS", "x");
  host.Write("cdrom/DISC.ZIP", "disc");
  host.Write("outside/FILES.BBS", "theirs");
  namespace fs = std::filesystem;
  fs::create_symlink(host.path() / "outside", host.path() / "board" / "up" / "away");
  fs::create_symlink(host.path() / "outside" / "FILES.BBS", host.path() / "board" / "up" / "l.zip");
  fs::create_symlink(host.path() / "board" / "up" / "foo.zip", host.path() / "cdrom" / "in.zip");
  ScopedEnv c("TARVIK_DRIVE_C", host / "board");
  ScopedEnv d("TARVIK_DRIVE_D", host / "cdrom");
  ScopedChdir node(host.path() / "board" / "node1");
  struct Case {
    const char* dos;
    bool on_board;
  };
  const Case cases[] = {
      {"C:\\UP\\FOO.ZIP", true},
      {"C:\\UP\\NEW.ZIP", true},  // not there (yet): its directory is on the board
      {"C:\\NEW\\DIR\\X.ZIP", true},
      {"\\UP\\FOO.ZIP", true},  // rooted on the drive that holds the working directory
      {"EXITINFO.BBS", true},
      {"D:\\DISC.ZIP", true},
      {"D:\\IN.ZIP", true},  // a link from one drive to another stays on the board
      {"C:\\UP\\.\\FOO.ZIP", true},
      {"..\\..\\OUTSIDE\\FILES.BBS", false},
      {"C:\\UP\\..\\UP\\FOO.ZIP", false},  // any ".." at all
      {"C:\\..", false},
      {"..", false},
      {"/etc/passwd", false},
      {"E:\\FOO.ZIP", false},  // no such drive
      {"C:\\UP\\AWAY\\FILES.BBS", false},
      {"C:\\UP\\AWAY\\NEW.ZIP", false},
      {"C:\\UP\\L.ZIP", false},
      {"", false},
  };
  // One judge for all names, as a step asks, gives each the verdict a judge of its own gives;
  // the names are asked twice, so that a directory followed for one name serves the others.
  BoardPlaces board;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& t : cases) {
      SCOPED_TRACE(t.dos);
      EXPECT_EQ(OnTheBoard(t.dos), t.on_board);
      EXPECT_EQ(!board.HostPathOnBoard(t.dos).empty(), t.on_board);
    }
  }
  EXPECT_EQ(board.HostPathOnBoard("C:\\UP\\FOO.ZIP"), host / "board/up/foo.zip");
}

}  // namespace
}  // namespace tarvik
