// The DOS file namespace on Linux: drives, separators, case-insensitive components, and the
// DOS error numbers of failures.
#include "platform/files/dos_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file.h"
#include "platform/files/file_fault.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::ScopedChdir;
using test::ScopedEnv;
using test::TempDir;

class DosNamespace : public ::testing::Test {
 protected:
  DosNamespace() : drive_("TARVIK_DRIVE_C", root.str()) {
    root.Write("Bbs/Files/Games/FILES.BBS", "listing");
    root.Write("up/foo.zip", "zip");
  }
  TempDir root;

 private:
  ScopedEnv drive_;
};

TEST_F(DosNamespace, ResolvesEachComponentWithoutRegardToCase) {
  struct Case {
    const char* dos;
    const char* host;  // relative to the drive's directory
  };
  const Case cases[] = {
      {"C:\\BBS\\FILES\\GAMES\\Files.Bbs", "Bbs/Files/Games/FILES.BBS"},
      {"c:/bbs/files/games/files.bbs", "Bbs/Files/Games/FILES.BBS"},
      {"C:\\UP\\FOO.ZIP", "up/foo.zip"},
      {"C:\\UP\\NEW.ZIP", "up/NEW.ZIP"},  // a new name is used as written
      {"C:\\NOWHERE\\X.TXT", "NOWHERE/X.TXT"},
      {"C:\\UP\\", "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    ResolvedPath p = ResolveDosPath(c.dos);
    EXPECT_FALSE(p.drive_unmapped);
    EXPECT_EQ(std::filesystem::path(p.host).lexically_normal(),
              (root.path() / c.host).lexically_normal());
  }
  EXPECT_EQ(LookupFile("C:\\BBS\\FILES\\GAMES\\FILES.BBS")->size, 7u);
}

TEST_F(DosNamespace, AScratchCopyIsFoundInTheFormsRunsWriteItIn) {
  struct Case {
    const char* existing;  // below Bbs/Files/Games
    const char* host;      // what ResolvedForReuse gives, relative to the drive's directory
  };
  const Case cases[] = {
      {"Files.New", "Bbs/Files/Games/Files.New"},
      {"FILES.NEW", "Bbs/Files/Games/FILES.NEW"},
      {"files.new", "Bbs/Files/Games/files.new"},
      // No run writes this one, and finding it would mean reading the whole directory.
      {"fILES.nEW", "Bbs/Files/Games/Files.New"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    std::string existing = std::string("Bbs/Files/Games/") + c.existing;
    root.Write(existing, "stray");
    EXPECT_EQ(std::filesystem::path(ResolvedForReuse("C:\\BBS\\FILES\\GAMES\\Files.New")),
              root.path() / c.host);
    std::filesystem::remove(root.path() / existing);
  }
}

TEST_F(DosNamespace, LettersFoldOnlyInAscii) {
  EXPECT_TRUE(DosNamesEqual("Files.BBS", "FILES.bbs"));
  EXPECT_FALSE(DosNamesEqual("\x82T\x82.TXT", "\x90T\x90.TXT"));  // é and É stay apart
  EXPECT_FALSE(DosNamesEqual("A.TXT", "A.TX"));
}

TEST_F(DosNamespace, UnmappedDriveNamesNothing) {
  ResolvedPath p = ResolveDosPath("Q:\\UP\\FOO.ZIP");
  EXPECT_TRUE(p.drive_unmapped);
  File f;
  EXPECT_EQ(File::Open("Q:\\UP\\FOO.ZIP", OpenMode::kRead, &f), kDosPathNotFound);
  EXPECT_FALSE(LookupFile("Q:\\UP\\FOO.ZIP").has_value());
}

TEST_F(DosNamespace, RelativeAndHostAbsolutePaths) {
  ScopedChdir here(root.path() / "up");
  File f;
  ASSERT_EQ(File::Open("FOO.ZIP", OpenMode::kRead, &f), kDosOk);
  EXPECT_EQ(ResolveDosPath("FOO.ZIP").host, "foo.zip");
  std::string host = root / "up/foo.zip";
  EXPECT_EQ(ResolveDosPath(host).host, host);
  EXPECT_TRUE(LookupFile(host).has_value());
}

TEST_F(DosNamespace, RootedPathWithoutADriveStaysOnTheCurrentDrive) {
  {
    ScopedChdir here(root.path() / "Bbs/Files");
    EXPECT_EQ(std::filesystem::path(ResolveDosPath("\\UP\\FOO.ZIP").host),
              root.path() / "up/foo.zip");
  }
  TempDir elsewhere;  // on no mapped drive: the working directory stands for the root
  elsewhere.Write("UP/x.txt", "x");
  ScopedChdir here(elsewhere.path());
  EXPECT_EQ(ResolveDosPath("\\up\\X.TXT").host, "UP/x.txt");
}

// A name from a transfer's log such as C:\FILES\..\..\ETC must not reach the host's files
// beside the drive's directory: a ".." at the drive's root stays there.
TEST_F(DosNamespace, ParentStepsNeverLeaveTheDrive) {
  struct Case {
    const char* dos;
    const char* host;  // relative to the drive's directory
  };
  const Case cases[] = {
      {"C:\\UP\\..\\BBS\\FILES\\GAMES\\FILES.BBS", "Bbs/Files/Games/FILES.BBS"},
      {"C:\\..\\up\\foo.zip", "up/foo.zip"},
      {"C:\\UP\\..\\..\\..\\OUTSIDE.TXT", "OUTSIDE.TXT"},
      {"C:..\\.\\UP\\FOO.ZIP", "up/foo.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(std::filesystem::path(ResolveDosPath(c.dos).host).lexically_normal(),
              (root.path() / c.host).lexically_normal());
  }
  EXPECT_EQ(ResolveDosPath("C:\\..").host, root.str());
  ScopedChdir here(root.path() / "Bbs/Files");
  EXPECT_EQ(std::filesystem::path(ResolveDosPath("\\..\\..\\UP\\FOO.ZIP").host),
            root.path() / "up/foo.zip");
  // Relative to the working directory a ".." still climbs as it does on the board.
  EXPECT_EQ(ResolveDosPath("..\\FILES\\GAMES").host, "../Files/Games");
}

// Directories are read once a run and then kept current: whatever another node or the door
// itself did in them between two look-ups counts at the second.
class DosNamespaceOverTime : public DosNamespace {
 protected:
  std::filesystem::path Host(const char* dos) const {
    return std::filesystem::path(ResolveDosPath(dos).host).lexically_normal();
  }
  std::filesystem::path Board(const char* rel) const {
    return (root.path() / rel).lexically_normal();
  }
};

TEST_F(DosNamespaceOverTime, SeesWhatOthersCreateRemoveOrReplaceAfterAFirstLookUp) {
  EXPECT_EQ(Host("C:\\UP\\NEW.ZIP"), Board("up/NEW.ZIP"));
  root.Write("up/new.zip", "n");  // another node's file, in its own letter case
  EXPECT_EQ(Host("C:\\UP\\NEW.ZIP"), Board("up/new.zip"));
  std::filesystem::remove(root.path() / "up/foo.zip");
  root.Write("up/Foo.Zip", "f");
  EXPECT_EQ(Host("C:\\UP\\FOO.ZIP"), Board("up/Foo.Zip"));
  // A directory put in the place of one already seen is read anew.
  std::filesystem::rename(root.path() / "up", root.path() / "old");
  root.Write("UP/foo.zip", "g");
  EXPECT_EQ(Host("C:\\UP\\FOO.ZIP"), Board("UP/foo.zip"));
  EXPECT_EQ(LookupFile("C:\\UP\\FOO.ZIP")->size, 1u);
}

// Names in mixed letters, which no form asked for by name finds: the directory is searched,
// kept once searched often enough, and what changes in it afterwards is seen.
TEST_F(DosNamespaceOverTime, AKeptDirectorySeesEveryChangeToIt) {
  root.Write("w/MiXed.Zip", "m");
  // Enough searches of a small directory that reading it through would cost more than
  // keeping it (some 50,000 entries read).
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(Host("C:\\W\\MIXED.ZIP"), Board("w/MiXed.Zip"));
  EXPECT_EQ(Host("C:\\W\\OTHER.ZIP"), Board("w/OTHER.ZIP"));  // not there: as written
  root.Write("w/oThEr.Zip", "o");
  EXPECT_EQ(Host("C:\\W\\OTHER.ZIP"), Board("w/oThEr.Zip"));
  std::filesystem::rename(root.path() / "w/MiXed.Zip", root.path() / "w/mIxEd.zIp");
  EXPECT_EQ(Host("C:\\W\\MIXED.ZIP"), Board("w/mIxEd.zIp"));
  std::filesystem::remove(root.path() / "w/oThEr.Zip");
  EXPECT_EQ(Host("C:\\W\\OTHER.ZIP"), Board("w/OTHER.ZIP"));
}

TEST_F(DosNamespaceOverTime, OneDirectoryReachedByTwoPathsIsOneDirectory) {
  std::filesystem::create_directory_symlink(root.path() / "up", root.path() / "link");
  EXPECT_EQ(Host("C:\\LINK\\NEW.ZIP"), Board("link/NEW.ZIP"));
  EXPECT_EQ(Host("C:\\UP\\NEW.ZIP"), Board("up/NEW.ZIP"));
  File f;
  ASSERT_EQ(File::Open("C:\\UP\\new.zip", OpenMode::kCreate, &f), kDosOk);
  ASSERT_EQ(f.Close(), kDosOk);
  EXPECT_EQ(Host("C:\\LINK\\NEW.ZIP"), Board("link/new.zip"));
  std::filesystem::remove_all(root.path() / "up");
  root.Write("UP/New.Zip", "");
  EXPECT_EQ(Host("C:\\UP\\NEW.ZIP"), Board("UP/New.Zip"));
  EXPECT_EQ(Host("C:\\LINK\\NEW.ZIP"), Board("link/NEW.ZIP"));  // it points nowhere now
}

TEST_F(DosNamespaceOverTime, AnExactMatchWinsOverLetterCaseVariants) {
  root.Write("v/a.txt", "1");
  root.Write("v/A.TXT", "22");
  EXPECT_EQ(Host("C:\\V\\a.txt"), Board("v/a.txt"));
  EXPECT_EQ(Host("C:\\V\\A.TXT"), Board("v/A.TXT"));
  // With no exact one, the name in capitals comes before the one in small letters, and a
  // name in neither form is found among the directory's entries.
  EXPECT_EQ(Host("C:\\V\\A.txt"), Board("v/A.TXT"));
  root.Write("v/MiXed.Txt", "3");
  EXPECT_EQ(Host("C:\\V\\MIXED.TXT"), Board("v/MiXed.Txt"));
  std::filesystem::remove(root.path() / "v/a.txt");
  EXPECT_EQ(Host("C:\\V\\a.txt"), Board("v/A.TXT"));
}

TEST_F(DosNamespaceOverTime, FollowsTheDoorsOwnCreateRenameAndDelete) {
  const char* listing = "C:\\BBS\\FILES\\GAMES\\Files.BBS";
  const char* copy = "C:\\BBS\\FILES\\GAMES\\Files.New";
  EXPECT_FALSE(LookupFile(copy).has_value());
  File f;
  ASSERT_EQ(File::Open(copy, OpenMode::kCreate, &f), kDosOk);
  ASSERT_EQ(f.Write("new", 3), kDosOk);
  ASSERT_EQ(f.Close(), kDosOk);
  EXPECT_EQ(Host("C:\\BBS\\FILES\\GAMES\\FILES.NEW"), Board("Bbs/Files/Games/Files.New"));
  ASSERT_EQ(RenameReplacing(copy, listing), kDosOk);
  EXPECT_FALSE(LookupFile(copy).has_value());
  EXPECT_EQ(LookupFile(listing)->size, 3u);
  EXPECT_EQ(Host(listing), Board("Bbs/Files/Games/FILES.BBS"));  // the old file's name stays
  ASSERT_EQ(DeleteFile(listing), kDosOk);
  EXPECT_FALSE(LookupFile(listing).has_value());
  EXPECT_EQ(Host(listing), Board("Bbs/Files/Games/Files.BBS"));  // a new one gets the name given
}

TEST_F(DosNamespaceOverTime, RelativeLookUpsFollowTheWorkingDirectory) {
  root.Write("one/x.txt", "");
  root.Write("two/X.TXT", "");
  {
    ScopedChdir here(root.path() / "one");
    EXPECT_EQ(ResolveDosPath("X.TXT").host, "x.txt");
  }
  ScopedChdir here(root.path() / "two");
  EXPECT_EQ(ResolveDosPath("x.txt").host, "X.TXT");
}

TEST_F(DosNamespace, CreatingInAnotherCaseRewritesTheExistingFile) {
  File f;
  ASSERT_EQ(File::Open("C:\\BBS\\FILES\\GAMES\\Files.BBS", OpenMode::kCreate, &f), kDosOk);
  ASSERT_EQ(f.Write("new", 3), kDosOk);
  ASSERT_EQ(f.Close(), kDosOk);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(root.path() / "Bbs/Files/Games")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(root.Read("Bbs/Files/Games/FILES.BBS"), "new");
}

TEST_F(DosNamespace, FailuresCarryDosErrorNumbers) {
  root.Write("ro/locked.txt", "x");
  chmod((root / "ro/locked.txt").c_str(), 0444);
  File f;
  EXPECT_EQ(File::Open("C:\\UP\\MISSING.ZIP", OpenMode::kRead, &f), kDosFileNotFound);
  EXPECT_EQ(File::Open("C:\\NOWHERE\\X.TXT", OpenMode::kRead, &f), kDosPathNotFound);
  EXPECT_EQ(File::Open("C:\\UP", OpenMode::kRead, &f), kDosAccessDenied);  // a directory
  if (geteuid() != 0) {  // root may write anywhere
    EXPECT_EQ(File::Open("C:\\RO\\LOCKED.TXT", OpenMode::kReadWrite, &f), kDosAccessDenied);
  }
  EXPECT_EQ(DeleteFile("C:\\UP\\MISSING.ZIP"), kDosFileNotFound);
  File closed;
  EXPECT_EQ(closed.Write("x", 1), kDosInvalidHandle);
}

TEST_F(DosNamespace, LookupCountsDirectoriesAndReadOnlyFiles) {
  root.Write("up/ro.txt", "12345");
  chmod((root / "up/ro.txt").c_str(), 0444);
  auto dir = LookupFile("C:\\UP");
  ASSERT_TRUE(dir.has_value());
  EXPECT_TRUE(dir->is_directory);
  EXPECT_EQ(dir->size, 0u);
  auto ro = LookupFile("C:\\UP\\RO.TXT");
  ASSERT_TRUE(ro.has_value());
  EXPECT_EQ(ro->size, 5u);
}

TEST_F(DosNamespace, WriteFaultSeamFailsWritesAsAFullDisk) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  ScopedEnv fault("TARVIK_FAIL_WRITE", "foo.zip");
  File f;
  ASSERT_EQ(File::Open("C:\\UP\\FOO.ZIP", OpenMode::kCreate, &f), kDosOk);
  EXPECT_EQ(f.Write("x", 1), kDosShortWrite);
}

}  // namespace
}  // namespace tarvik
