// File lookup with its size in kilobytes, through the DOS file namespace.
#include "util/file_size.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Exact halves go to the even neighbour: 512 bytes is 0.5 and gives 0, 1536 is 1.5 and gives 2,
// 2560 is 2.5 and gives 2. The result stops at 32767, the largest int16_t: 33553920 bytes is
// 32767.5, which would round to 32768, so it is held at the limit.
TEST(KBFromBytes, RoundsToNearestWithHalvesToEven) {
  struct Case {
    uint64_t bytes;
    int16_t kb;
  } cases[] = {
      {0, 0},
      {511, 0},
      {512, 0},
      {513, 1},
      {1023, 1},
      {1024, 1},
      {1535, 1},
      {1536, 2},
      {1537, 2},
      {2560, 2},
      {2561, 3},
      {3584, 4},
      {33552896, 32766},
      {33552897, 32767},
      {33553408, 32767},
      {33553409, 32767},
      {33553919, 32767},
      {33553920, 32767},
      {33554432, 32767},
      {1ull << 40, 32767},
      {UINT64_MAX, 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(KBFromBytes(c.bytes), c.kb) << c.bytes;
}

class FileSizeKBTest : public ::testing::Test {
 protected:
  // The run keeps a file's size in kilobytes in a 16-bit field.
  struct {
    int16_t FileKB = 0;
  } g_run;
  TempDir dir_;
  // Members are built in the order they are declared, so dir_ must stay above drive_, whose
  // initializer calls dir_.str().
  ScopedEnv drive_{"TARVIK_DRIVE_C", dir_.str()};
};

TEST_F(FileSizeKBTest, FindsFilesThroughTheDosNamespace) {
  dir_.Write("up/foo.zip", std::string(2560, 'x'));
  // 99 is no expected result, so a call that leaves the field untouched shows up.
  g_run.FileKB = 99;
  EXPECT_TRUE(FileSizeKB("C:\\UP\\FOO.ZIP", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 2);

  dir_.Write("up/empty.txt", "");
  g_run.FileKB = 99;
  EXPECT_TRUE(FileSizeKB("C:\\up\\Empty.Txt", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 0);
}

TEST_F(FileSizeKBTest, MissingFileGivesFalseAndZero) {
  dir_.Write("up/foo.zip", std::string(5000, 'x'));
  // Four ways to miss: no such file, no such directory, a file used as a directory, and an empty
  // path.
  for (const char* path : {"C:\\UP\\BAR.ZIP", "C:\\NODIR\\FOO.ZIP", "C:\\UP\\FOO.ZIP\\X", ""}) {
    g_run.FileKB = 99;
    EXPECT_FALSE(FileSizeKB(path, g_run.FileKB)) << path;
    EXPECT_EQ(g_run.FileKB, 0) << path;
  }
}

TEST_F(FileSizeKBTest, ReadOnlyHiddenFilesAndDirectoriesCount) {
  dir_.Write("up/.hidden", std::string(1536, 'x'));
  dir_.Write("up/locked.zip", std::string(3584, 'x'));
  std::filesystem::permissions(dir_ / "up/locked.zip", std::filesystem::perms::owner_read);
  EXPECT_TRUE(FileSizeKB("C:\\UP\\.HIDDEN", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 2);
  EXPECT_TRUE(FileSizeKB("C:\\UP\\LOCKED.ZIP", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 4);
  g_run.FileKB = 99;
  // A directory is found like a file but counts as 0 KB, whatever the host reports for it.
  EXPECT_TRUE(FileSizeKB("C:\\UP", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 0);
}

TEST_F(FileSizeKBTest, HugeFileSaturatesInsteadOfWrapping) {
  // A sparse file: the size is real, the disk holds almost nothing.
  dir_.Write("big.dat", "");
  std::filesystem::resize_file(dir_ / "big.dat", 33553920);
  EXPECT_TRUE(FileSizeKB("C:\\BIG.DAT", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 32767);
  // 5 GiB is 5242880 KB, or 80 times 65536, so keeping just the low 16 bits would give 0. The
  // uint64_t keeps the shift from overflowing an int.
  std::filesystem::resize_file(dir_ / "big.dat", uint64_t{5} << 30);
  EXPECT_TRUE(FileSizeKB("C:\\BIG.DAT", g_run.FileKB));
  EXPECT_EQ(g_run.FileKB, 32767);
}

}  // namespace
}  // namespace tarvik
