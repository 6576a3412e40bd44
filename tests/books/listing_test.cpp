/*
 * Checks how a path is cut into directory, name and extension, and how the listings in the upload
 * directory are opened for appending. The split tests work on strings alone. The listing test
 * needs drive C mapped to a temporary directory and g_run.UploadDirectory set first, because
 * OpenUploadListing is given just the listing's name.
 */
#include "books/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "run/run_state.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

TEST(SplitPath, SplitsDirectoryNameAndExtension) {
  struct Case {
    std::string path, directory, name, extension;
  };
  // A name keeps 8 characters and an extension 4 with its dot, so LONGERNAME.TEXT becomes LONGERNA
  // and .TEX. The split is at the first dot after the directory, which leaves A.B.C with the
  // extension .B.C.
  const Case cases[] = {
      {"C:\\UP\\FOO.ZIP", "C:\\UP\\", "FOO", ".ZIP"},
      {"C:\\UP\\READ", "C:\\UP\\", "READ", ""},
      {"C:FOO.ZIP", "C:", "FOO", ".ZIP"},
      {"FOO.ZIP", "", "FOO", ".ZIP"},
      {"C:\\A.B\\FOO", "C:\\A.B\\", "FOO", ""},  // a dot in the directory is not the extension's
      {"C:\\UP\\LONGERNAME.TEXT", "C:\\UP\\", "LONGERNA", ".TEX"},
      {"C:\\UP\\A.B.C", "C:\\UP\\", "A", ".B.C"},
      {"C:\\UP\\", "C:\\UP\\", "", ""},
  };
  for (const Case& c : cases) {
    PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(SplitPath, KeepsAtMost67CharactersOfTheDirectory) {
  // The directory is 3 + 70 + 1 = 74 characters long, so its last 7 are lost, the closing
  // backslash among them.
  std::string dir = "C:\\" + std::string(70, 'D') + "\\";
  PathParts parts = SplitPath(dir + "FOO.ZIP");
  EXPECT_EQ(parts.directory, dir.substr(0, 67));
  EXPECT_EQ(parts.NameAndExtension(), "FOO.ZIP");
}

TEST(OpenUploadListing, AppendsInPlaceOfTheEndMarkOrCreates) {
  test::TempDir dir;
  test::ScopedEnv drive("TARVIK_DRIVE_C", dir.str());
  g_run = RunState{};
  g_run.UploadDirectory = "C:\\UP";
  dir.Write("up/files.bbs", "OLD.ZIP       Old\r\n\x1A");
  {
    TextAppender w = OpenUploadListing(kFilesListing);
    w.WriteLine("NEW.ZIP       New");
    w.Close();
    TextAppender p = OpenUploadListing(kPrivateListing);
    p.Close();
  }
  EXPECT_EQ(dir.Read("up/files.bbs"), "OLD.ZIP       Old\r\nNEW.ZIP       New\r\n");
  EXPECT_TRUE(dir.Exists("up/PFiles.BBS"));
  EXPECT_EQ(dir.Read("up/PFiles.BBS"), "");
}

}  // namespace
}  // namespace tarvik
