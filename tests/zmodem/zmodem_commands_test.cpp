// tarvik-zmodem's own commands for the operator, run as the real program: help, version, and
// writing the configuration file the door and tarvik-zmodem read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/bimodem_fields.h"
#include "support/door_user.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "support/tmpfs_over.h"
#include "util/record_file.h"

namespace tarvik::test {
namespace {

const std::string kProgram = std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem";

TEST(ZmodemCommands, HelpAndVersionPrintAndSucceed) {
  ProcessResult help = RunProcess({kProgram, "--help"});
  EXPECT_EQ(help.exit_code, 0) << help.output;
  // Help is searched for one line of usage, so other text may change freely, while the version
  // line below must match to the last byte.
  EXPECT_NE(help.output.find("--write-config FILE UPLOAD-DIR TEXT-LOG"), std::string::npos)
      << help.output;
  ProcessResult version = RunProcess({kProgram, "--version"});
  EXPECT_EQ(version.exit_code, 0) << version.output;
  EXPECT_EQ(version.output, "tarvik-zmodem 2.1\n");
}

// The tests write through the real program in a child process and read back through the door's own
// code in this process. Both see the temporary folder as drive C:, but each needs the mapping set
// for itself.
class WriteConfig : public ::testing::Test {
 protected:
  ProcessResult Write(const std::string& upload, const std::string& log) {
    ProcessOptions options;
    options.cwd = board.str();
    // This maps the drive for the child alone; the test's own environment stays as it was.
    options.env["TARVIK_DRIVE_C"] = board.str();
    return RunProcess({kProgram, "--write-config", "C:\\BIMODEM\\BIMODEM.CFG", upload, log},
                      options);
  }

  // The two settings through the door's own reader, with the board's drive mapped.
  BiModemSettings DoorReads() {
    ScopedEnv drive("TARVIK_DRIVE_C", board.str());
    RecordFile cfg;
    // An EXPECT is used because googletest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_EQ(RecordFile::Open("C:\\BIMODEM\\BIMODEM.CFG", 1, OpenMode::kRead, &cfg), kDosOk);
    BiModemSettings s = ReadBiModemSettingsFrom(cfg);
    cfg.Close();
    return s;
  }

  TempDir board;
};

TEST_F(WriteConfig, WritesWhatTheDoorReadsAndKeepsTheRestOfAnExistingFile) {
  // The folders are made in small letters while the command names them in capitals, so the DOS
  // path has to be matched without regard to case.
  std::filesystem::create_directories(board.path() / "bimodem");
  std::filesystem::create_directories(board.path() / "up");
  ProcessResult r = Write("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The exact match also shows that no warning is printed when the upload directory exists.
  EXPECT_EQ(r.output,
            "C:\\BIMODEM\\BIMODEM.CFG: upload directory C:\\UP, text log "
            "C:\\BIMODEM\\BIMODEM.LOG\n");
  BiModemSettings s = DoorReads();
  EXPECT_EQ(s.upload_directory, "C:\\UP");
  EXPECT_EQ(s.text_log_file, "C:\\BIMODEM\\BIMODEM.LOG");

  // The DOS program's own settings elsewhere in the file stay; an empty log turns it off.
  std::string before = board.Read("bimodem/BIMODEM.CFG");
  // Brings the file to 600 bytes, filled out with 'k', so that there is something beyond the two
  // settings for the next write to preserve.
  before.resize(600, 'k');
  board.Write("bimodem/BIMODEM.CFG", before);
  r = Write("D:\\INCOMING", "");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  s = DoorReads();
  EXPECT_EQ(s.upload_directory, "D:\\INCOMING");
  EXPECT_EQ(s.text_log_file, "");
  std::string after = board.Read("bimodem/BIMODEM.CFG");
  // The size is asserted first because substr throws when its start lies past the end of the
  // string.
  ASSERT_EQ(after.size(), 600u);
  // Compared are the bytes before the upload directory's field and those after the text log's
  // field. What lies from the one field through the other is not compared here.
  EXPECT_EQ(after.substr(0, kUploadDirectoryOffset), before.substr(0, kUploadDirectoryOffset));
  EXPECT_EQ(after.substr(kTextLogOffset + kSettingFieldSize),
            before.substr(kTextLogOffset + kSettingFieldSize));
}

TEST_F(WriteConfig, RefusesValuesTheDoorWouldReadOtherwise) {
  std::filesystem::create_directories(board.path() / "BIMODEM");
  // A recognisable old content: after the three refusals the whole file is compared with it, so a
  // partial write by any of them would show.
  board.Write("BIMODEM/BIMODEM.CFG", std::string(300, 'z'));
  // Refused are a directory with a space, a log name of 80 characters and an empty directory; an
  // empty log is allowed, as the test above shows. The first pair spells out its type because the
  // list's type is deduced from it, and the bare braces after it are converted.
  for (const auto& [upload, log] : {std::pair<std::string, std::string>{"C:\\MY UPLOADS", ""},
                                    {"C:\\UP", std::string(80, 'L')},
                                    {"", "C:\\LOG"}}) {
    ProcessResult r = Write(upload, log);
    EXPECT_EQ(r.exit_code, 104) << upload << " " << log;
    EXPECT_NE(r.output.find("tarvik-zmodem: "), std::string::npos) << r.output;
  }
  EXPECT_EQ(board.Read("BIMODEM/BIMODEM.CFG"), std::string(300, 'z'));
}

// What is in a folder: a failed write leaves no scratch file behind.
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted to make two listings
  // comparable. Names that begin with a dot are included, which matters for finding scratch files.
  std::sort(names.begin(), names.end());
  return names;
}

class WriteConfigRefusal : public WriteConfig {
 protected:
  // `as` is put in front of the command, so a launcher can run it as another user; an empty list
  // runs it as the test's own user. The text log is always passed empty.
  ProcessResult WriteAs(const std::vector<std::string>& as, const std::string& file,
                        const std::string& upload = "C:\\UP") {
    ProcessOptions options;
    options.cwd = board.str();
    options.env["TARVIK_DRIVE_C"] = board.str();
    // Unset on purpose, so that D: counts as not mapped even if the tester's environment maps it.
    options.env["TARVIK_DRIVE_D"] = std::nullopt;
    // Opening a FIFO with nobody at the other end can block for good; the time limit turns such a
    // wait into a failed test.
    options.timeout_seconds = 20;
    std::vector<std::string> argv = as;
    argv.insert(argv.end(), {kProgram, "--write-config", file, upload, ""});
    return RunProcess(argv, options);
  }
};

// A scratch name planted beside the file leads the write nowhere: the scratch file is made
// under a name of its own, and the planted link and the file it leads to stay as they were.
TEST_F(WriteConfigRefusal, APlantedScratchNameIsNotFollowed) {
  TempDir outside;
  outside.Write("victim", "keep me");
  std::filesystem::create_directories(board.path() / "BIMODEM");
  for (const char* planted : {"BIMODEM.CFG~", "BIMODEM.CFG.tmp", ".BIMODEM.CFG"}) {
    std::filesystem::create_symlink(outside / "victim", board.path() / "BIMODEM" / planted);
  }
  ProcessResult r = WriteAs({}, "C:\\BIMODEM\\BIMODEM.CFG");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(outside.Read("victim"), "keep me");
  // symlink_status looks at the name itself without following it, so a link left in the file's
  // place would fail here even if it led to a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(
      std::filesystem::symlink_status(board.path() / "BIMODEM" / "BIMODEM.CFG")));
  EXPECT_EQ(DoorReads().upload_directory, "C:\\UP");
  // The three planted links and the new file, nothing else. The order is NamesIn's, by byte value:
  // '.' sorts before the letters and '~' after them.
  EXPECT_EQ(NamesIn(board.path() / "BIMODEM"),
            (std::vector<std::string>{".BIMODEM.CFG", "BIMODEM.CFG", "BIMODEM.CFG.tmp",
                                      "BIMODEM.CFG~"}));
}

// Each FILE it must not write is refused with its cause, shown without a raw control
// character, and without a wait; the file (or what stands there) stays as it was, and no
// scratch file is left.
TEST_F(WriteConfigRefusal, EachRefusalNamesItsCauseAndLeavesNothing) {
  namespace fs = std::filesystem;
  // The link's target lies outside the board's folder, so a write that followed the link would
  // change a file elsewhere; its content is compared after the loop.
  TempDir outside;
  outside.Write("shared.cfg", std::string(281, 's'));
  fs::create_directories(board.path() / "BIMODEM");
  fs::create_symlink(outside / "shared.cfg", board.path() / "BIMODEM" / "LINKED.CFG");
  ASSERT_EQ(mkfifo((board / "BIMODEM/FIFO.CFG").c_str(), 0666), 0);
  fs::create_directories(board.path() / "BIMODEM" / "FOLDER.CFG");
  struct Case {
    const char* name;
    std::string file;
    std::string said;
  };
  // In the last case the doubled backslash of the expected text is the path's own separator
  // followed by the one that begins the escape \x1b. In such literals a hex escape takes in every
  // hex digit after it, so the character that follows must not be one.
  const std::vector<Case> cases = {
      {"empty", "", "tarvik-zmodem: FILE is empty"},
      {"a folder", "C:\\BIMODEM\\", "tarvik-zmodem: C:\\BIMODEM\\ names a folder, not a file"},
      {"a directory's name", "C:\\BIMODEM\\FOLDER.CFG", "FOLDER.CFG: a directory, not a file"},
      {"a FIFO", "C:\\BIMODEM\\FIFO.CFG", "FIFO.CFG: a FIFO, not a file"},
      {"a symbolic link", "C:\\BIMODEM\\LINKED.CFG",
       "LINKED.CFG: a symbolic link to " + (outside / "shared.cfg") + ", not replaced"},
      {"a drive not mapped", "D:\\BIMODEM.CFG",
       "D:\\BIMODEM.CFG: drive D: is not mapped (set TARVIK_DRIVE_D to its folder)"},
      {"a folder missing", "C:\\NOPE\\BIMODEM.CFG",
       "C:\\NOPE\\BIMODEM.CFG: its folder C:\\NOPE\\ does not exist"},
      {"a control character", "C:\\BIMODEM\\\x1b]0;X\x07.CFG",
       "FILE holds a control character: C:\\BIMODEM\\\\x1b]0;X\\x07.CFG"},
  };
  // Taken after the setup and compared after each case. The board's root is listed too, because it
  // is the program's working directory and a stray file could land there.
  std::vector<std::string> names = NamesIn(board.path() / "BIMODEM");
  std::vector<std::string> here = NamesIn(board.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = WriteAs({}, c.file);
    EXPECT_EQ(r.exit_code, 104) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    // Checked for all the cases: a raw ESC or BEL in the output could act on the operator's
    // terminal.
    EXPECT_EQ(r.output.find_first_of("\x1b\x07"), std::string::npos) << "a raw control character";
    EXPECT_EQ(NamesIn(board.path() / "BIMODEM"), names);
    EXPECT_EQ(NamesIn(board.path()), here);
  }
  EXPECT_TRUE(fs::is_symlink(board.path() / "BIMODEM" / "LINKED.CFG"));
  EXPECT_EQ(outside.Read("shared.cfg"), std::string(281, 's'));
  // A value with control characters is refused and shown escaped as well.
  ProcessResult value = WriteAs({}, "C:\\BIMODEM\\NEW.CFG", "C:\\L\x1b]0;X\x07OG");
  EXPECT_EQ(value.exit_code, 104);
  EXPECT_NE(value.output.find("C:\\L\\x1b]0;X\\x07OG"), std::string::npos) << value.output;
  EXPECT_EQ(value.output.find_first_of("\x1b\x07"), std::string::npos);
}

// A disk that is full, a file or folder the user may not write: nothing is written, no scratch
// file stays, and the cause is named.
TEST_F(WriteConfigRefusal, AFailedWriteRemovesTheScratchFileAndNamesTheCause) {
  namespace fs = std::filesystem;
  fs::create_directories(board.path() / "BIMODEM");
  const std::string old(400, 'o');
  board.Write("BIMODEM/BIMODEM.CFG", old);
  {
    // Without the right to mount, this part is passed over and the test goes on. The old file was
    // written before the mount yet is expected inside it, so the helper has to carry the folder's
    // contents over. The block ends the object's life before the permission cases begin.
    TmpfsOver disk(board.path() / "BIMODEM", "64k");
    if (disk.mounted()) {
      SCOPED_TRACE("a full disk");
      disk.LeaveFree(0);
      // Listed after the disk is filled, so that anything the filling itself left in the folder is
      // not taken for a scratch file.
      std::vector<std::string> names = NamesIn(board.path() / "BIMODEM");
      ProcessResult r = WriteAs({}, "C:\\BIMODEM\\BIMODEM.CFG");
      EXPECT_EQ(r.exit_code, 104);
      EXPECT_NE(r.output.find("cannot write C:\\BIMODEM\\BIMODEM.CFG: the disk is full"),
                std::string::npos)
          << r.output;
      EXPECT_EQ(NamesIn(board.path() / "BIMODEM"), names);
      EXPECT_EQ(board.Read("BIMODEM/BIMODEM.CFG"), old);
    }
  }
  std::string why;
  // Root passes over permission bits, so the cases below need an ordinary user. Where no launcher
  // for one is found, the test is marked as skipped, though the part above has run.
  std::optional<std::vector<std::string>> as = DoorUserLauncher(&why);
  if (!as) GTEST_SKIP() << why;
  // The other user must be able to reach the folder; otherwise the refusals could come from a
  // parent directory instead of the permissions set below.
  OpenToEveryone(board.path());
  // The folder is still writable here. Renaming a new file over an old one needs write permission
  // on the folder alone, so the file's own read-only mode has to be looked at separately to be
  // respected.
  fs::permissions(board.path() / "BIMODEM" / "BIMODEM.CFG", fs::perms(0444));
  ProcessResult file = WriteAs(*as, "C:\\BIMODEM\\BIMODEM.CFG");
  EXPECT_EQ(file.exit_code, 104);
  EXPECT_NE(file.output.find("C:\\BIMODEM\\BIMODEM.CFG: not writable"), std::string::npos)
      << file.output;
  // The file is made writable again first, which leaves the folder as the one possible cause of
  // the second refusal.
  fs::permissions(board.path() / "BIMODEM" / "BIMODEM.CFG", fs::perms(0666));
  fs::permissions(board.path() / "BIMODEM", fs::perms(0555));
  ProcessResult folder = WriteAs(*as, "C:\\BIMODEM\\BIMODEM.CFG");
  // Restored before the checks, so that the folder can be listed and cleaned up whatever they
  // find.
  fs::permissions(board.path() / "BIMODEM", fs::perms::all);
  EXPECT_EQ(folder.exit_code, 104);
  EXPECT_NE(folder.output.find("cannot write C:\\BIMODEM\\BIMODEM.CFG: its folder is not writable"),
            std::string::npos)
      << folder.output;
  EXPECT_EQ(NamesIn(board.path() / "BIMODEM"), std::vector<std::string>{"BIMODEM.CFG"});
  EXPECT_EQ(board.Read("BIMODEM/BIMODEM.CFG"), old);
}

// The file is written all the same, but the operator hears that no caller can upload yet.
TEST_F(WriteConfigRefusal, AMissingUploadDirectoryIsWarnedOf) {
  std::filesystem::create_directories(board.path() / "BIMODEM");
  // The board has no UP folder yet and WriteAs leaves D: unmapped, which gives one case for each
  // wording. Both values must still reach the file, as DoorReads confirms.
  for (const auto& [upload, said] :
       {std::pair<std::string, std::string>{"C:\\UP", "the upload directory C:\\UP does not exist"},
        {"D:\\UP", "the upload directory D:\\UP is on a drive that is not mapped"}}) {
    ProcessResult r = WriteAs({}, "C:\\BIMODEM\\BIMODEM.CFG", upload);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("tarvik-zmodem: warning: " + said), std::string::npos) << r.output;
    EXPECT_EQ(DoorReads().upload_directory, upload);
  }
  // Once the folder exists, the same command with its default C:\UP must give no warning, which
  // shows that the warning depends on the folder and is not printed every time.
  std::filesystem::create_directories(board.path() / "UP");
  ProcessResult quiet = WriteAs({}, "C:\\BIMODEM\\BIMODEM.CFG");
  EXPECT_EQ(quiet.output.find("warning"), std::string::npos) << quiet.output;
}

}  // namespace
}  // namespace tarvik::test
