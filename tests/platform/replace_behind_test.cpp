// Listings replaced behind the run: several replacements under way at once must each end with
// the copy in its file's place (or gone), their locks let go, and the first failure told.
#include "platform/files/replace_behind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

// A copy of an area's listing with all its bytes written, and the listing's lock.
struct Prepared {
  File copy;
  File lock;
};

Prepared Prepare(const std::string& area, const std::string& bytes) {
  Prepared p;
  EXPECT_EQ(File::OpenLocked(area + "\\FILES.BBS", OpenMode::kRead, WhenMissing::kFail, &p.lock),
            kDosOk);
  EXPECT_EQ(File::Open(area + "\\Files.New", OpenMode::kCreate, &p.copy), kDosOk);
  EXPECT_EQ(p.copy.Write(bytes.data(), bytes.size()), kDosOk);
  return p;
}

TEST(ReplacementsBehind, EveryStartedListingIsInPlaceAndFreeOnceWaitedFor) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  const char* areas[] = {"AREA1", "AREA2", "AREA3"};
  for (const char* area : areas) dir.Write(std::string(area) + "/FILES.BBS", "old\r\n");
  ASSERT_EQ(chmod((dir / "AREA2/FILES.BBS").c_str(), 0640), 0);
  {
    ReplacementsBehind behind;
    for (const char* area : areas) {
      Prepared p = Prepare(area, std::string("new ") + area + "\r\n");
      behind.Start(std::move(p.copy), std::string(area) + "\\Files.New",
                   std::string(area) + "\\FILES.BBS", std::move(p.lock));
    }
    EXPECT_EQ(behind.WaitAll(), kDosOk);
    EXPECT_FALSE(behind.AnyFailed());
  }
  for (const char* area : areas) {
    SCOPED_TRACE(area);
    EXPECT_EQ(dir.Read(std::string(area) + "/FILES.BBS"), std::string("new ") + area + "\r\n");
    EXPECT_FALSE(dir.Exists(std::string(area) + "/Files.New"));
    DosError error = kDosOk;
    EXPECT_EQ(TryLock(std::string(area) + "\\FILES.BBS", OpenMode::kRead, &error),
              LockTrial::kTaken);
  }
  struct stat st {};
  ASSERT_EQ(stat((dir / "AREA2/FILES.BBS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReplacementsBehind, TheFirstFailureInStartingOrderIsToldAndFailedCopiesGo) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  for (const char* area : {"GONE", "GOOD", "DIR"}) {
    dir.Write(std::string(area) + "/FILES.BBS", "old\r\n");
  }
  ReplacementsBehind behind;
  // Two copies are renamed over names that cannot take them: one in a folder that is not there
  // (2, as a rename says it), one that is a folder (5); the one between must still be replaced.
  Prepared gone = Prepare("GONE", "new\r\n");
  behind.Start(std::move(gone.copy), "GONE\\Files.New", "MISSING\\FILES.BBS", std::move(gone.lock));
  Prepared good = Prepare("GOOD", "new\r\n");
  behind.Start(std::move(good.copy), "GOOD\\Files.New", "GOOD\\FILES.BBS", std::move(good.lock));
  dir.Write("DIR/AS DIR/x", "");
  Prepared as_dir = Prepare("DIR", "new\r\n");
  behind.Start(std::move(as_dir.copy), "DIR\\Files.New", "DIR\\AS DIR", std::move(as_dir.lock));

  EXPECT_EQ(behind.WaitAll(), kDosFileNotFound);
  EXPECT_TRUE(behind.AnyFailed());
  EXPECT_EQ(dir.Read("GOOD/FILES.BBS"), "new\r\n");
  for (const char* area : {"GONE", "DIR"}) {
    SCOPED_TRACE(area);
    EXPECT_EQ(dir.Read(std::string(area) + "/FILES.BBS"), "old\r\n");
    EXPECT_FALSE(dir.Exists(std::string(area) + "/Files.New"));
    DosError error = kDosOk;
    EXPECT_EQ(TryLock(std::string(area) + "\\FILES.BBS", OpenMode::kRead, &error),
              LockTrial::kTaken);
  }
}

}  // namespace
}  // namespace tarvik::test
