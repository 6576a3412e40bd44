// What the wrapper hands DOSBox: the program's tail byte for byte, the session's minutes,
// the start directory on the mounted drives, the errorlevel read back, and its settings.
#include <gtest/gtest.h>

#include "board/dosbox_settings.h"
#include "dosbox/dosbox_plan.h"
#include "dosbox/launcher_image.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

TEST(DosboxPlan, TheDoorsTailReachesTheLauncherWhole) {
  // The control byte 0x10 and the percent sign must come through unchanged. Each argument gets one
  // space before it, the first included, which is why the tail starts with a space.
  std::vector<std::string> args{"/C", "C:\\BIMODEM\\BIMODEM.CFG", "/\x10", "T$R$V$K.TMP", "/T",
                                "45%"};
  std::string tail = CommandTail(args);
  EXPECT_EQ(tail, " /C C:\\BIMODEM\\BIMODEM.CFG /\x10 T$R$V$K.TMP /T 45%");
  std::string file = LauncherArguments("C:\\BIMODEM\\BIMODEM.EXE", tail, "Y:\\REFUSED.TXT");
  // The launcher's file is the program path with a NUL, one length byte, the tail, a carriage
  // return, then the second path with a NUL. The explicit lengths 23 and 15 count the NUL, which a
  // plain literal would lose on its way into std::string.
  EXPECT_EQ(file, std::string("C:\\BIMODEM\\BIMODEM.EXE\0", 23) + static_cast<char>(tail.size()) +
                      tail + "\r" + std::string("Y:\\REFUSED.TXT\0", 15));
  // DOS keeps at most 126 bytes of a tail.
  std::string long_file = LauncherArguments("A.COM", " " + std::string(200, 'x'), "R");
  // "A.COM" and its NUL take 6 bytes, so the length byte sits at index 6. The 201-byte tail is cut
  // to 126, and the length byte must give the cut size, not the original one.
  EXPECT_EQ(long_file.size(), 6u + 1 + 126 + 1 + 2);
  EXPECT_EQ(static_cast<uint8_t>(long_file[6]), 126);
}

TEST(DosboxPlan, SessionMinutesAreTheWordAfterTheTimeSwitch) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> minutes;
  };
  // The switch matches in either letter case. A value of 0 is a real answer and differs from no
  // value, which is what a missing or partly numeric word gives.
  const std::vector<Case> cases = {
      {{"/B", "2400", "/T", "45", "/E0"}, 45}, {{"/t", "0"}, 0},
      {{"/T", "45x"}, std::nullopt},           {{"/T"}, std::nullopt},
      {{"/B", "2400"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SessionMinutes(c.args), c.minutes) << CommandTail(c.args);
}

TEST(DosboxPlan, TheWorkingDirectoryIsFoundOnTheDeepestDriveHoldingIt) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "nodes" / "node1");
  std::filesystem::create_directories(dir.path() / "a" / "b");
  std::filesystem::create_directories(dir.path() / "other");
  // Both lists name the same directories in the same order. D: lies inside C: and is written with
  // a trailing slash, which must not disturb the match.
  std::vector<Mount> mounts{{'C', dir.str()}, {'D', dir / "nodes/"}};
  std::vector<std::string> real{dir.str(), dir / "nodes"};
  auto at = [&](const std::string& cwd) { return LocateOnMounts(cwd, mounts, real); };
  // C: holds this directory too, as \NODES\NODE1, but D: is the deeper mount and wins.
  EXPECT_EQ(at(dir / "nodes/node1").letter, 'D');
  EXPECT_EQ(at(dir / "nodes/node1").dos_dir, "\\NODE1");
  EXPECT_EQ(at(dir.str()).dos_dir, "\\");
  EXPECT_EQ(at(dir / "a/b").dos_dir, "\\A\\B");
  // No separator is added here, so the path only begins with the same letters as C:'s directory. A
  // bare prefix comparison would wrongly place it on C:.
  EXPECT_EQ(at(dir.str() + "other").kind, DosboxPlace::Kind::kOffDrives);
  EXPECT_EQ(at("/home").kind, DosboxPlace::Kind::kOffDrives);
}

TEST(DosboxPlan, TheWrappersOwnDriveIsAFreeLetter) {
  // Letters are tried from Y downwards: with Y and X taken, W is next.
  EXPECT_EQ(FreeLetter({{'C', "/c"}}), 'Y');
  EXPECT_EQ(FreeLetter({{'Y', "/y"}, {'X', "/x"}}), 'W');
}

TEST(DosboxPlan, TheErrorlevelFileHoldsANumberOrNothingUsable) {
  EXPECT_EQ(ParseErrorlevel("7\r\n"), 7);
  // A space before the line end is accepted. 255 is the highest level taken, so 300 below gives
  // none.
  EXPECT_EQ(ParseErrorlevel("255 \r\n"), 255);
  EXPECT_EQ(ParseErrorlevel("0\r\n"), 0);
  EXPECT_EQ(ParseErrorlevel(""), std::nullopt);
  EXPECT_EQ(ParseErrorlevel("ECHO is off.\r\n"), std::nullopt);
  EXPECT_EQ(ParseErrorlevel("300\r\n"), std::nullopt);
  // Digits past what an int holds are no level, not a level of 0 (a success).
  EXPECT_EQ(ParseErrorlevel("99999999999\r\n"), std::nullopt);
}

TEST(DosboxSettings, LinesOfTheSettingsFile) {
  // One object takes all the lines in turn. Comments and empty lines count as accepted, a trailing
  // carriage return is dropped from the value, and the port name is turned to upper case.
  DosboxSettings s;
  EXPECT_TRUE(ApplySettingLine("# the node's transfer program", s));
  EXPECT_TRUE(ApplySettingLine("", s));
  EXPECT_TRUE(ApplySettingLine("TARVIK_DOSBOX_PROGRAM=C:\\BIMODEM\\BIMODEM.EXE\r", s));
  EXPECT_TRUE(ApplySettingLine("TARVIK_DOSBOX_PORT=com2", s));
  EXPECT_TRUE(ApplySettingLine("TARVIK_DOSBOX_GRACE=30", s));
  EXPECT_EQ(s.program, "C:\\BIMODEM\\BIMODEM.EXE");
  EXPECT_EQ(s.port, "COM2");
  EXPECT_EQ(s.grace_seconds, 30);
  for (const char* bad :
       {"TARVIK_DOSBOX_PORT=COM5", "TARVIK_DOSBOX_GRACE=-1", "TARVIK_DOSBOX_GRACE=ten",
        "TARVIK_DOSBOX_DOSBOX=", "PROGRAM=X.EXE", "no equals sign"}) {
    EXPECT_FALSE(ApplySettingLine(bad, s)) << bad;
  }
}

// The bytes the wrapper carries are launcher.asm's: assembled again when the assembler is here.
TEST(DosboxLauncher, TheImageIsTheAssembledSource) {
  if (test::RunProcess({"/bin/sh", "-c", "command -v nasm"}).exit_code != 0) {
    GTEST_SKIP() << "nasm is not installed: skipped";
  }
  test::TempDir dir;
  // The flat "bin" format adds no header, so the output can be compared directly with the carried
  // image.
  test::ProcessResult r =
      test::RunProcess({"/usr/bin/env", "nasm", "-f", "bin", "-o", dir / "LAUNCH.COM",
                        std::string(TARVIK_SOURCE_DIR) + "/src/dosbox/launcher.asm"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::span<const uint8_t> image = LauncherImage();
  EXPECT_EQ(dir.Read("LAUNCH.COM"), std::string(image.begin(), image.end()));
}

}  // namespace
}  // namespace tarvik
