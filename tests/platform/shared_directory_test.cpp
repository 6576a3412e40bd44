// A directory on a share that another machine changes: through one bindfs mount the door
// looks files up, through the other (the other machine) they are created, renamed, replaced
// and removed. The kernel sends no change notices across the mounts, and each mount answers
// stat() from its attribute cache for a while, as a network client does.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file.h"
#include "support/temp_dir.h"
#include "support/two_mounts.h"

namespace tarvik {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::TwoMounts;
namespace fs = std::filesystem;

// The size the door sees for a DOS path, or -1 when it sees no file.
long long SeenSize(const char* dos_path) {
  std::optional<FileInfo> info = LookupFile(dos_path);
  return info ? static_cast<long long>(info->size) : -1;
}

TEST(SharedDirectory, ChangesThroughTheOtherMountAreSeenAtTheNextLookUp) {
  TempDir disk;
  disk.Write("up/old.zip", "12345");
  TwoMounts mounts(disk.str());
  if (!mounts.unavailable().empty()) GTEST_SKIP() << mounts.unavailable();
  ScopedEnv drive("TARVIK_DRIVE_C", mounts.a());
  const std::string other = mounts.b() + "/up/";

  ASSERT_EQ(SeenSize("C:\\UP\\OLD.ZIP"), 5);
  ASSERT_EQ(SeenSize("C:\\UP\\NEW.ZIP"), -1);
  test::WriteHostFile(other + "new.zip", "123");
  EXPECT_EQ(SeenSize("C:\\UP\\NEW.ZIP"), 3) << "created";

  fs::rename(other + "old.zip", other + "Moved.ZIP");
  EXPECT_EQ(SeenSize("C:\\UP\\OLD.ZIP"), -1) << "renamed away";
  EXPECT_EQ(SeenSize("C:\\UP\\MOVED.ZIP"), 5) << "renamed in";

  test::WriteHostFile(other + "next.zip", "1234567");
  fs::rename(other + "next.zip", other + "new.zip");
  EXPECT_EQ(SeenSize("C:\\UP\\NEW.ZIP"), 7) << "replaced by a rename";

  fs::remove(other + "Moved.ZIP");
  EXPECT_EQ(SeenSize("C:\\UP\\MOVED.ZIP"), -1) << "removed";

  File made;
  ASSERT_EQ(File::Open("C:\\UP\\MADE.TXT", OpenMode::kCreate, &made), kDosOk);
  ASSERT_EQ(made.Write("ab", 2), kDosOk);
  ASSERT_EQ(made.Close(), kDosOk);
  EXPECT_EQ(SeenSize("C:\\UP\\MADE.TXT"), 2) << "created by the door";
  EXPECT_EQ(test::ReadHostFile(other + "MADE.TXT"), "ab");
}

}  // namespace
}  // namespace tarvik
