// Files of fixed-size records: whole records or failure 100 on reading, 101 on writing.
#include "util/record_file.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/file_fault.h"
#include "support/step_outcome.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::RunStep;
using test::TempDir;

TEST(RecordFile, ReadsWholeRecordsAndFailsOnAPartialOne) {
  TempDir dir;
  dir.Write("r.dat", "abcdefg");  // two records of 3 and one byte over
  RecordFile f;
  ASSERT_EQ(RecordFile::Open(dir / "r.dat", 3, OpenMode::kRead, &f), kDosOk);
  std::array<uint8_t, 3> rec{};
  f.Read(rec);
  EXPECT_EQ(rec, (std::array<uint8_t, 3>{'a', 'b', 'c'}));
  EXPECT_TRUE(f.TryRead(rec));
  EXPECT_FALSE(f.AtEnd());
  auto outcome = RunStep([&] { f.Read(rec); });
  EXPECT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.failure_code, kDosShortRead);
}

TEST(RecordFile, TryReadAtTheEndIsNoFailure) {
  TempDir dir;
  dir.Write("r.dat", "abc");
  RecordFile f;
  ASSERT_EQ(RecordFile::Open(dir / "r.dat", 3, OpenMode::kRead, &f), kDosOk);
  std::array<uint8_t, 3> rec{};
  EXPECT_TRUE(f.TryRead(rec));
  EXPECT_TRUE(f.AtEnd());
  EXPECT_FALSE(f.TryRead(rec));
}

TEST(RecordFile, RewritesARecordInPlace) {
  TempDir dir;
  dir.Write("r.dat", "aaabbbccc");
  RecordFile f;
  ASSERT_EQ(RecordFile::Open(dir / "r.dat", 3, OpenMode::kReadWrite, &f), kDosOk);
  f.Seek(1);
  std::array<uint8_t, 3> rec{'X', 'Y', 'Z'};
  f.Write(rec);
  f.Close();
  EXPECT_EQ(dir.Read("r.dat"), "aaaXYZccc");
}

TEST(RecordFile, ShortWriteIsFailure101) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  TempDir dir;
  test::ScopedEnv fault("TARVIK_FAIL_WRITE", "r.dat");
  RecordFile f;
  ASSERT_EQ(RecordFile::Open(dir / "r.dat", 3, OpenMode::kCreate, &f), kDosOk);
  std::array<uint8_t, 3> rec{};
  auto outcome = RunStep([&] { f.Write(rec); });
  EXPECT_EQ(outcome.failure_code, kDosShortWrite);
}

}  // namespace
}  // namespace tarvik
