// Replacing a file in one step: the listing and the caller record are rewritten this way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/file.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

TEST(RenameReplacing, ReplacesTheEntryInWhateverCaseAndKeepsItsPermissions) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  dir.Write("FILES.BBS", "old\r\n");
  // With the usual umask a new file gets 0644, so finding 0640 at the end shows the mode came from
  // the replaced file.
  ASSERT_EQ(chmod(dir.str().append("/FILES.BBS").c_str(), 0640), 0);
  dir.Write("Files.New", "new\r\n");

  // The target's case differs from the entry on disk. A plain rename on a case-sensitive file
  // system would leave FILES.BBS and Files.BBS side by side, which the listing below would show as
  // two names.
  ASSERT_EQ(RenameReplacing("Files.New", "Files.BBS"), kDosOk);

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(dir.Read("FILES.BBS"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(stat(dir.str().append("/FILES.BBS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(RenameReplacing, MissingSourceLeavesTheTargetAlone) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  dir.Write("FILES.BBS", "old\r\n");
  // The error must come before the target is touched, hence the content check.
  EXPECT_EQ(RenameReplacing("Files.New", "Files.BBS"), kDosFileNotFound);
  EXPECT_EQ(dir.Read("FILES.BBS"), "old\r\n");
}

}  // namespace
}  // namespace tarvik::test
