// Text files as the board's tools keep them: reading line ends, the end mark and capacity
// cuts; appending after cutting at the end mark; files that may be missing.
#include "util/text_file.h"
#include "platform/files/file_fault.h"
#include "util/text_file_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/step_outcome.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::TempDir;

// Reads `count` lines of at most `capacity` characters each, then whether the end is reached.
std::vector<std::string> ReadLines(const TempDir& dir, std::string_view bytes, int count,
                                   std::size_t capacity = 255) {
  dir.Write("in.txt", bytes);
  TextReader r;
  EXPECT_EQ(TextReader::Open(dir / "in.txt", &r), kDosOk);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(r.ReadLine(capacity));
  lines.push_back(r.AtEnd() ? "<end>" : "<more>");
  return lines;
}

TEST(TextReader, Cases) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int count;
    std::size_t capacity;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF", "one\r\ntwo\r\n", 2, 255, {"one", "two", "<end>"}},
      {"CR alone", "one\rtwo\r", 2, 255, {"one", "two", "<end>"}},
      {"LF alone, as edited on Linux", "one\ntwo\n", 2, 255, {"one", "two", "<end>"}},
      {"LF CR is two line ends", "one\n\rtwo", 3, 255, {"one", "", "two", "<end>"}},
      {"last line without an end", "one\r\ntwo", 2, 255, {"one", "two", "<end>"}},
      {"0x1A in the middle ends the file",
       "one\r\nt\x1Awo\r\nthree\r\n",
       3,
       255,
       {"one", "t", "", "<end>"}},
      {"reading past the end gives empty lines", "only\r\n", 3, 255, {"only", "", "", "<end>"}},
      {"a long line keeps its start, the rest is skipped",
       "abcdefgh\r\nnext\r\n",
       2,
       3,
       {"abc", "nex", "<end>"}},
      {"an empty file is at its end", "", 1, 255, {"", "<end>"}},
      {"bytes from 128 up pass as they are", "\xFE\xB3\x82\r\n", 1, 255, {"\xFE\xB3\x82", "<end>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLines(dir, c.bytes, c.count, c.capacity), c.lines);
  }
}

TEST(TextReader, LineLongerThanTheBufferIsReadWhole) {
  TempDir dir;
  std::string longer(kListingBufferSize + 100, 'x');
  EXPECT_EQ(ReadLines(dir, longer + "\r\nnext\r\n", 2, kUnlimited),
            (std::vector<std::string>{longer, "next", "<end>"}));
}

// Lines are found a block at a time: a line end, or an end mark, on either side of a block's
// edge reads as it does anywhere else.
TEST(TextReader, LineEndsAtTheEdgeOfABlock) {
  TempDir dir;
  const std::size_t edge = kListingBufferSize;
  const std::string first(edge - 1, 'a');  // its CR is the block's last byte
  EXPECT_EQ(ReadLines(dir, first + "\r\nnext\r\n", 2, kUnlimited),
            (std::vector<std::string>{first, "next", "<end>"}));
  EXPECT_EQ(ReadLines(dir, first + "\rnext", 2, kUnlimited),
            (std::vector<std::string>{first, "next", "<end>"}));
  EXPECT_EQ(ReadLines(dir, first + "\r", 1, kUnlimited),
            (std::vector<std::string>{first, "<end>"}));
  const std::string whole(edge, 'b');  // its CR is the next block's first byte
  EXPECT_EQ(ReadLines(dir,
                      whole + "\r\n\x1A"
                              "after",
                      2, kUnlimited),
            (std::vector<std::string>{whole, "", "<end>"}));
  EXPECT_EQ(ReadLines(dir,
                      whole + "\x1A"
                              "after",
                      1, kUnlimited),
            (std::vector<std::string>{whole, "<end>"}));
  // What follows the end mark is all there, from the mark on.
  dir.Write("in.txt", first + "\r\nx\x1A" + std::string(2 * edge, 'r'));
  TextReader r;
  ASSERT_EQ(TextReader::Open(dir / "in.txt", &r), kDosOk);
  r.ReadLine(kUnlimited);
  EXPECT_EQ(r.ReadLine(kUnlimited), "x");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.TakeRest(), "\x1A" + std::string(2 * edge, 'r'));
}

TEST(TextAppender, AppendingCutsAtTheEndMarkAmongTheLast128Bytes) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string early = "a\x1A" + std::string(200, 'b');  // mark 201 bytes from the end
  const std::vector<Case> cases = {
      {"end mark at the end", "one\r\n\x1A", "one\r\nadded\r\n"},
      {"end mark with bytes after it", "one\r\n\x1A\x1A junk", "one\r\nadded\r\n"},
      {"end mark with more bytes after it than the line has", "one\r\n\x1A" + std::string(90, 'j'),
       "one\r\nadded\r\n"},
      {"no end mark", "one\r\n", "one\r\nadded\r\n"},
      {"end mark too early to be looked at", early, early + "added\r\n"},
      {"empty file", "", "added\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("log.txt", c.before);
    TextAppender a;
    ASSERT_EQ(TextAppender::Open(dir / "log.txt", WhenMissing::kFail, &a), kDosOk);
    a.WriteLine("added");
    a.Close();
    EXPECT_EQ(dir.Read("log.txt"), c.after);
  }
}

TEST(TextAppender, AFileThatExistsIsNeverCreatedAnew) {
  TempDir dir;
  TextAppender a;
  EXPECT_EQ(TextAppender::Open(dir / "missing.txt", WhenMissing::kFail, &a), kDosFileNotFound);
  EXPECT_FALSE(dir.Exists("missing.txt"));
  ASSERT_EQ(TextAppender::Open(dir / "new.txt", WhenMissing::kCreate, &a), kDosOk);
  EXPECT_TRUE(a.created());
  a.WriteLine("first");
  a.Close();
  ASSERT_EQ(TextAppender::Open(dir / "new.txt", WhenMissing::kCreate, &a), kDosOk);
  EXPECT_FALSE(a.created());
  a.WriteLine("second");
  a.Close();
  EXPECT_EQ(dir.Read("new.txt"), "first\r\nsecond\r\n");

  // An existing file that cannot be opened (here: a failed open, as an I/O error or a
  // denied access gives) is an error with its number, and nothing is truncated.
  if (!kFaultInjection) return;
  for (const char* error : {"EACCES", "EIO"}) {
    SCOPED_TRACE(error);
    test::ScopedEnv fault("TARVIK_FAIL_OP", std::string("open:1:") + error);
    ResetFileOpCounts();
    EXPECT_NE(TextAppender::Open(dir / "new.txt", WhenMissing::kCreate, &a), kDosOk);
    EXPECT_EQ(dir.Read("new.txt"), "first\r\nsecond\r\n");
  }
}

TEST(TextAppender, AFailedWritePutsTheFileBackAsTheLockFoundIt) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  TempDir dir;
  for (const std::string before : {"old\r\n", "old\r\n\x1A", "old\r\n\x1Atail"}) {
    SCOPED_TRACE(before);
    dir.Write("full.txt", before);
    test::ScopedEnv fault("TARVIK_FAIL_OP", "write:1:ENOSPC");  // half the bytes, then full
    ResetFileOpCounts();
    TextAppender a;
    ASSERT_EQ(TextAppender::Open(dir / "full.txt", WhenMissing::kFail, &a), kDosOk);
    a.WriteLine("a line that must not be torn");
    auto outcome = test::RunStep([&] { a.Close(); });
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.failure_code, kDosShortWrite);
    EXPECT_EQ(dir.Read("full.txt"), before);
  }
}

// A program that appends without taking the lock meanwhile loses nothing either.
TEST(TextAppender, LinesGoAtTheEndAsItIsWhenTheyAreWritten) {
  TempDir dir;
  dir.Write("log.txt", "old\r\n");
  TextAppender a;
  ASSERT_EQ(TextAppender::Open(dir / "log.txt", WhenMissing::kFail, &a), kDosOk);
  a.WriteLine("mine");
  dir.Write("log.txt", "old\r\nforeign\r\n");
  a.Close();
  EXPECT_EQ(dir.Read("log.txt"), "old\r\nforeign\r\nmine\r\n");
}

TEST(TextAppender, ADroppedAppenderStillDeliversItsLinesWhole) {
  TempDir dir;
  {
    TextAppender a;
    ASSERT_EQ(TextAppender::Open(dir / "log.txt", WhenMissing::kCreate, &a), kDosOk);
    a.WriteLine("kept");
    TextAppender other;
    ASSERT_EQ(TextAppender::Open(dir / "b.txt", WhenMissing::kCreate, &other), kDosOk);
    a = std::move(other);
  }
  EXPECT_EQ(dir.Read("log.txt"), "kept\r\n");
}

TEST(TextWriter, WriteFailureIsARunTimeFailure) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  TempDir dir;
  test::ScopedEnv fault("TARVIK_FAIL_WRITE", "full.txt");
  TextWriter w;
  ASSERT_EQ(TextWriter::Create(dir / "full.txt", &w), kDosOk);
  auto outcome = test::RunStep([&] {
    w.WriteLine("line");
    w.Close();
  });
  EXPECT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.failure_code, kDosShortWrite);
}

TEST(TextWriter, MovingOntoAWriterKeepsItsLines) {
  TempDir dir;
  TextWriter w;
  ASSERT_EQ(TextWriter::Create(dir / "a.txt", &w), kDosOk);
  w.WriteLine("kept");
  TextWriter other;
  ASSERT_EQ(TextWriter::Create(dir / "b.txt", &other), kDosOk);
  w = std::move(other);
  w.Close();
  EXPECT_EQ(dir.Read("a.txt"), "kept\r\n");
}

}  // namespace
}  // namespace tarvik
