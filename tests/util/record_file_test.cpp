// Files of fixed-size records: whole records or failure 100 on reading, 101 on writing.
#include "util/record_file.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/files/file_fault.h"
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

// Records read ahead a block at a time come out as the file holds them, across the blocks'
// edges, and a seek or a read of the rest takes up exactly where the records left off.
TEST(RecordFile, ReadingAheadKeepsEveryRecordInPlace) {
  TempDir dir;
  constexpr std::size_t kRecord = 236;  // no divisor of any block size
  constexpr std::size_t kCount = 300;
  std::string bytes;
  for (std::size_t i = 0; i < kCount * kRecord + 5; ++i) bytes += static_cast<char>(i * 7 + i / 251);
  dir.Write("log.dat", bytes);
  RecordFile f;
  ASSERT_EQ(RecordFile::Open(dir / "log.dat", kRecord, OpenMode::kRead, &f), kDosOk);
  std::array<uint8_t, kRecord> rec{};
  for (std::size_t n = 0; n < kCount; ++n) {
    ASSERT_FALSE(f.AtEnd());
    f.Read(rec);
    ASSERT_EQ(std::string(rec.begin(), rec.end()), bytes.substr(n * kRecord, kRecord)) << n;
  }
  EXPECT_FALSE(f.AtEnd());  // five bytes are left: no record, yet not the end
  EXPECT_EQ(RunStep([&] { f.Read(rec); }).failure_code, kDosShortRead);

  f.Seek(150);
  f.Read(rec);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), bytes.substr(150 * kRecord, kRecord));
  std::vector<uint8_t> rest = f.ReadRest();
  EXPECT_EQ(std::string(rest.begin(), rest.end()), bytes.substr(151 * kRecord));
  EXPECT_TRUE(f.AtEnd());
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
