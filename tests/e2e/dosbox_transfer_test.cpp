// The DOS transfer program under DOSBox: a tiny DOS program, assembled here, talks to the
// caller over the emulated COM1 through the wrapper's bridge, writes a transfer log, and ends
// with a chosen errorlevel, which the door judges as it judges any transfer program's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/bbs_fixture.h"
#include "support/door_user.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Waits for a byte on COM1 (unless HANG: then it never ends), answers "ACK:" and the byte
// (with ANSWER_ONLY it then ends at once), copies its command tail to TAIL.TXT, leaves an
// upload in C:\UP and a transfer log of two records (one upload, one download), and exits
// with ERRLEVEL (with LINGER it never does).
constexpr const char* kProgram = R"(org 100h
  mov dx, 3FDh
wait_rx:
%ifdef HANG
  jmp wait_rx
%endif
  in al, dx
  test al, 1
  jz wait_rx
  mov dx, 3F8h
  in al, dx
  mov [got], al
  mov si, answer
send:
  mov bl, [si]
  or bl, bl
  jz sent
  mov dx, 3FDh
wait_tx:
  in al, dx
  test al, 20h
  jz wait_tx
  mov dx, 3F8h
  mov al, bl
  out dx, al
  inc si
  jmp send
sent:
%ifdef ANSWER_ONLY
  mov ax, 4C00h + ERRLEVEL
  int 21h
%endif
  mov dx, tail_name
  mov si, 81h
  xor ch, ch
  mov cl, [80h]
  call write_file
  mov dx, upload_name
  mov si, upload
  mov cx, upload_end - upload
  call write_file
  mov dx, log_name
  mov si, records
  mov cx, records_end - records
  call write_file
%ifdef LINGER
linger:
  jmp linger
%endif
  mov ax, 4C00h + ERRLEVEL
  int 21h
write_file:            ; dx: name, si: bytes, cx: count
  push cx
  mov ah, 3Ch
  xor cx, cx
  int 21h
  pop cx
  jc failed
  mov bx, ax
  mov dx, si
  mov ah, 40h
  int 21h
  mov ah, 3Eh
  int 21h
  ret
failed:
  mov ax, 4CFEh
  int 21h
answer: db 'ACK:'
got: db 0, 13, 10, 0
tail_name: db 'TAIL.TXT', 0
upload_name: db 'C:\UP\HELLO.TXT', 0
log_name: db 'T$R$V$K.TMP', 0
upload: db 'Hello, board!', 13, 10
upload_end:
%macro record 4
  db 20, 12
  dw 2026
  db 0, 11, 2, 14
  db %1
%%name: db %2
  times 79 - ($ - %%name) db 0
  db ' '
%%desc: db %3
  times 80 - ($ - %%desc) db 0
  times 67 db 0
%endmacro
records:
  record 'R', 'C:\UP\HELLO.TXT', 'Hello from DOS', 0
  record 'S', 'C:\FILES\TETRIS.ZIP', '', 0
records_end:
)";

// Waits a second, then exits with COM1's modem status register as its errorlevel.
constexpr const char* kModemStatusProgram = R"(org 100h
  mov dx, 3FCh           ; DTR, RTS and OUT2 up, as a transfer program raises them
  mov al, 0Bh
  out dx, al
  xor ax, ax
  mov es, ax
  mov bx, [es:46Ch]
tick:
  sti
  hlt
  mov ax, [es:46Ch]
  sub ax, bx
  cmp ax, 18
  jb tick
  mov dx, 3FEh
  in al, dx
  mov ah, 4Ch
  int 21h
)";

bool Installed(const char* program) {
  return RunProcess({"/bin/sh", "-c", std::string("command -v ") + program}).exit_code == 0;
}

std::string DosboxWrapper() {
  return std::string(TARVIK_BUILD_DIR) + "/tarvik-dosbox";
}

// A board whose transfer program is the wrapper, running the assembled DOS program.
class DosTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* needed : {"dosbox", "nasm"}) {
      if (!Installed(needed)) GTEST_SKIP() << needed << " is not installed: skipped";
    }
    fs::create_symlink(DosboxWrapper(), board_.dir.path() / "BIMODEM" / "tarvik-dosbox");
    board_.config[2] = "C:\\BIMODEM\\TARVIK-DOSBOX";
    board_.WriteBoardFiles();
    board_.dir.Write("FILES/TETRIS.ZIP", std::string(2048, 'T'));
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, line_), 0);
  }
  void TearDown() override {
    for (int fd : line_) {
      if (fd >= 0) close(fd);
    }
  }

  void Assemble(int errorlevel, bool hang = false, const char* source = kProgram,
                const char* define = nullptr) {
    board_.dir.Write("xfer.asm", source);
    std::vector<std::string> argv{"nasm", "-f", "bin", "-DERRLEVEL=" + std::to_string(errorlevel)};
    if (hang) argv.push_back("-DHANG");
    if (define != nullptr) argv.push_back(std::string("-D") + define);
    argv.insert(argv.end(), {"-o", board_.dir / "BIMODEM/XFER.COM", board_.dir / "xfer.asm"});
    argv.insert(argv.begin(), "/usr/bin/env");
    ProcessResult r = RunProcess(argv);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    fs::remove(board_.dir / "xfer.asm");
  }

  ProcessResult RunDoor(std::map<std::string, std::optional<std::string>> env = {},
                        const std::vector<std::string>& params = {}) {
    ProcessOptions opts;
    opts.env = std::move(env);
    opts.env.try_emplace("TARVIK_FOSSIL_COM1", "5");
    opts.env.try_emplace("TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\XFER.COM");
    opts.inherit.push_back({5, line_[1]});
    return board_.RunDoor(params, opts);
  }

  // What the caller received, waiting a little for the first byte.
  std::string CallerReceived() {
    std::string got;
    pollfd p{line_[0], POLLIN, 0};
    while (poll(&p, 1, got.empty() ? 2000 : 100) > 0) {
      char buf[256];
      ssize_t n = read(line_[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

  // The wrapper itself, as the door starts it, in `cwd` (the board's directory when empty).
  ProcessResult RunWrapper(std::map<std::string, std::optional<std::string>> env,
                           const std::string& cwd = "", const std::vector<std::string>& as = {}) {
    ProcessOptions opts;
    opts.cwd = cwd.empty() ? board_.dir.str() : cwd;
    opts.env = std::move(env);
    opts.env.try_emplace("TARVIK_DRIVE_C", board_.dir.str());
    opts.env.try_emplace("TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\XFER.COM");
    opts.env.try_emplace("TARVIK_FOSSIL_COM1", "5");
    opts.inherit.push_back({5, line_[1]});
    std::vector<std::string> argv = as;
    for (const char* a : {"/T", "0"}) argv.push_back(a);
    argv.insert(argv.begin() + static_cast<std::ptrdiff_t>(as.size()), DosboxWrapper());
    return RunProcess(argv, opts);
  }

  BbsFixture board_;
  int line_[2] = {-1, -1};
};


TEST_F(DosTransfer, TheDoorBooksWhatTheDosProgramLogged) {
  Assemble(0);
  ASSERT_EQ(write(line_[0], "x", 1), 1);
  ProcessResult r = RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(CallerReceived(), "ACK:x\r\n");
  EXPECT_EQ(board_.dir.Read("UP/Files.BBS"), "HELLO.TXT     Hello from DOS\r\n") << r.output;
  EXPECT_EQ(board_.dir.Read("UP/HELLO.TXT"), "Hello, board!\r\n");
  std::string log = board_.dir.Read("BIMODEM/BIMODEM.LOG");
  EXPECT_NE(log.find("C:\\UP\\HELLO.TXT - JOHN DOE"), std::string::npos) << log;
  EXPECT_NE(log.find("C:\\FILES\\TETRIS.ZIP - JOHN DOE"), std::string::npos) << log;
  std::string caller = board_.dir.Read("ExitInfo.BBS");
  ASSERT_EQ(caller.size(), 476u);
  EXPECT_EQ(CallerRecordOf(caller).TotalUploadFiles(), 1);
  EXPECT_EQ(CallerRecordOf(caller).TotalDownloadFiles(), 1);
  EXPECT_FALSE(board_.dir.Exists("T$R$V$K.TMP"));
  // The DOS program got the door's command tail, the transfer-log switch's 0x10 included.
  std::string tail = board_.dir.Read("TAIL.TXT");
  EXPECT_EQ(tail, " /C C:\\BIMODEM\\BIMODEM.CFG /\x10 T$R$V$K.TMP /B 2400 /S 500000 /T 45 /E0 /F")
      << tail;
}

TEST_F(DosTransfer, ATelnetLineIsTranslatedBothWays) {
  Assemble(0);
  // A negotiation the board's telnet client sends, then the data byte 0xFF, doubled.
  ASSERT_EQ(write(line_[0], "\xFF\xFB\x01\xFF\xFF", 5), 5);
  // The program named in a settings file this time.
  board_.dir.Write("dosbox.set", "# node 1\nTARVIK_DOSBOX_PROGRAM=C:\\BIMODEM\\XFER.COM\n");
  ProcessResult r = RunDoor({{"TARVIK_FOSSIL_COM1", "telnet:5"},
                             {"TARVIK_DOSBOX_PROGRAM", std::nullopt},
                             {"TARVIK_DOSBOX_SETTINGS", board_.dir / "dosbox.set"}});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(CallerReceived(), "ACK:\xFF\xFF\r\n");
}

TEST_F(DosTransfer, ALentTerminalIsUsedRawAndGivenBackAsFound) {
  Assemble(0);
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // A CR would become a LF on a terminal in its cooked modes; raw, it passes as it is. It is
  // typed once the wrapper has had time to take the terminal over; the program waits for it.
  std::thread caller([master] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(write(master, "\r", 1), 1);
  });
  ProcessOptions opts;
  opts.env["TARVIK_FOSSIL_COM1"] = "6";
  opts.env["TARVIK_DOSBOX_PROGRAM"] = "C:\\BIMODEM\\XFER.COM";
  opts.inherit.push_back({6, slave});
  ProcessResult r = board_.RunDoor({}, opts);
  caller.join();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  close(line_[0]);
  line_[0] = master;
  EXPECT_EQ(CallerReceived(), "ACK:\r\r\n");
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  close(slave);
}

TEST_F(DosTransfer, TheCheckLooksAtTheWrappersSettings) {
  Assemble(0);
  ProcessResult ok = RunDoor({}, {"--check"});
  EXPECT_EQ(ok.exit_code, 0) << ok.output;
  EXPECT_NE(ok.output.find("the DOSBox wrapper for C:\\BIMODEM\\XFER.COM -> "), std::string::npos)
      << ok.output;
  ProcessResult bad = RunDoor({{"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\NOSUCH.EXE"}}, {"--check"});
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  EXPECT_NE(bad.output.find("FAIL  transfer program (line 3)"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("NOSUCH.EXE: no such file on the board's drives"), std::string::npos)
      << bad.output;
}

// The wrapper takes its line from TARVIK_DOSBOX_PORT's variable: one that is no descriptor
// ends every run with 106, and another port than line 1's gets no line handed over.
TEST_F(DosTransfer, TheCheckJudgesTheLineTheWrapperTakes) {
  Assemble(0);
  ProcessResult socket = RunDoor({{"TARVIK_FOSSIL_COM1", "socket"}}, {"--check"});
  EXPECT_EQ(socket.exit_code, 1) << socket.output;
  EXPECT_NE(socket.output.find("FAIL  transfer program (line 3)"), std::string::npos)
      << socket.output;
  EXPECT_NE(socket.output.find("TARVIK_FOSSIL_COM1=socket is not a descriptor -- it ends with 106"),
            std::string::npos)
      << socket.output;
  ProcessResult r = RunWrapper({{"TARVIK_FOSSIL_COM1", "socket"}});
  EXPECT_EQ(r.exit_code, 106) << r.output;
  EXPECT_NE(r.output.find("TARVIK_FOSSIL_COM1=socket is not a descriptor"), std::string::npos);

  ProcessResult com2 = RunDoor({{"TARVIK_DOSBOX_PORT", "COM2"}}, {"--check"});
  EXPECT_NE(com2.output.find("WARN  transfer program (line 3)"), std::string::npos) << com2.output;
  EXPECT_NE(com2.output.find("TARVIK_DOSBOX_PORT=COM2, which line 1 (COM1) does not name"),
            std::string::npos)
      << com2.output;
}

TEST_F(DosTransfer, AnErrorlevelOfTheFailureCodesIsJudgedLikeAnyTransferProgramsCode) {
  Assemble(101);
  ASSERT_EQ(write(line_[0], "x", 1), 1);
  ProcessResult r = RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("Remote is altered version of Bimodem!"), std::string::npos) << r.output;
  EXPECT_FALSE(board_.dir.Exists("UP/Files.BBS"));
  // Nothing booked: the log stays where the program left it.
  EXPECT_TRUE(board_.dir.Exists("T$R$V$K.TMP"));
}

// The emulator has a moment to pass on what the program sent before it ended.
TEST_F(DosTransfer, WhatTheProgramSentLastReachesTheCaller) {
  Assemble(0, false, kProgram, "ANSWER_ONLY");
  ASSERT_EQ(write(line_[0], "y", 1), 1);
  ProcessResult r = RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(CallerReceived(), "ACK:y\r\n");
}

TEST_F(DosTransfer, AProgramThatHangsPastTheSessionsMinutesIsStopped) {
  Assemble(0, /*hang=*/true);
  board_.dir.Write("DorInfo1.Def", MakeDorInfo("0"));
  auto start = std::chrono::steady_clock::now();
  ProcessResult r = RunDoor({{"TARVIK_DOSBOX_GRACE", "3"}});
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("ran past the session's 0 minutes"), std::string::npos) << r.output;
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_FALSE(board_.dir.Exists("T$R$V$K.TMP"));
  EXPECT_FALSE(board_.dir.Exists("UP/Files.BBS"));
}

// A stop signal while the DOS program runs reaches the wrapper, which ends DOSBox; the door
// books what the program logged and ends by the signal.
TEST_F(DosTransfer, AStopSignalEndsTheDosProgramAndWhatItLoggedIsBooked) {
  Assemble(0, false, kProgram, "LINGER");
  ASSERT_EQ(write(line_[0], "x", 1), 1);
  ProcessOptions opts;
  opts.env["TARVIK_FOSSIL_COM1"] = "5";
  opts.env["TARVIK_DOSBOX_PROGRAM"] = "C:\\BIMODEM\\XFER.COM";
  opts.inherit.push_back({5, line_[1]});
  StartedProcess door = board_.StartDoor({}, opts);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (board_.dir.Read("T$R$V$K.TMP").size() < 2 * 236 &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  auto sent = std::chrono::steady_clock::now();
  kill(door.pid, SIGTERM);
  ProcessResult r = FinishProcess(door, 60);
  EXPECT_EQ(r.signal, SIGTERM) << r.output;
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(8));
  EXPECT_EQ(board_.dir.Read("UP/Files.BBS"), "HELLO.TXT     Hello from DOS\r\n") << r.output;
  std::string caller = board_.dir.Read("ExitInfo.BBS");
  ASSERT_EQ(caller.size(), 476u);
  EXPECT_EQ(CallerRecordOf(caller).TotalUploadFiles(), 1);
  EXPECT_EQ(CallerRecordOf(caller).TotalDownloadFiles(), 1);
}

// DOSBox's null modem raises CTS and DSR while the bridge is connected and never carrier
// detect; a caller who has hung up leaves both down.
TEST_F(DosTransfer, TheCallersHangUpReachesTheProgramAsItsModemLinesDropping) {
  Assemble(0, false, kModemStatusProgram);
  constexpr int kCtsDsr = 0x30;
  for (bool hung_up : {false, true}) {
    SCOPED_TRACE(hung_up ? "hung up" : "connected");
    if (hung_up) {
      close(line_[0]);
      line_[0] = -1;
    }
    ProcessOptions opts;
    opts.cwd = board_.dir.str();
    opts.env["TARVIK_DRIVE_C"] = board_.dir.str();
    opts.env["TARVIK_DOSBOX_PROGRAM"] = "C:\\BIMODEM\\XFER.COM";
    opts.env["TARVIK_FOSSIL_COM1"] = "5";
    opts.inherit.push_back({5, line_[1]});
    ProcessResult r = RunProcess({DosboxWrapper(), "/T", "1"}, opts);
    ASSERT_GE(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.exit_code & kCtsDsr, hung_up ? 0 : kCtsDsr) << r.exit_code;
    EXPECT_EQ(r.exit_code & 0x80, 0) << "carrier detect";
  }
}

TEST_F(DosTransfer, TheWrapperEndsAt104OrAboveWhenItCannotRunTheProgram) {
  Assemble(0);
  board_.dir.Write("bad.set", "TARVIK_DOSBOX_PORT=COM9\n");
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> env;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {"no DOSBox", {{"TARVIK_DOSBOX_DOSBOX", "/nonexistent/dosbox"}}, 105},
      {"no program named", {{"TARVIK_DOSBOX_PROGRAM", std::nullopt}}, 106},
      {"a settings file with a wrong line",
       {{"TARVIK_DOSBOX_SETTINGS", board_.dir / "bad.set"}},
       106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions opts;
    opts.cwd = board_.dir.str();
    opts.env = c.env;
    opts.env["TARVIK_DRIVE_C"] = board_.dir.str();
    if (!opts.env.count("TARVIK_DOSBOX_PROGRAM")) {
      opts.env["TARVIK_DOSBOX_PROGRAM"] = "C:\\BIMODEM\\XFER.COM";
    }
    opts.env["TARVIK_FOSSIL_COM1"] = "5";
    opts.inherit.push_back({5, line_[1]});
    ProcessResult r = RunProcess({DosboxWrapper(), "/T", "1"}, opts);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_NE(r.output.find("tarvik-dosbox: "), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace tarvik::test

namespace tarvik::test {
namespace {

// A program DOSBox cannot start ends the wrapper with 106 and a line naming the mistake, and
// the check says the same before any run; a program DOSBox can reach is started.
TEST_F(DosTransfer, AProgramDosboxCannotStartIsNamedAsTheMistake) {
  Assemble(0);
  board_.dir.Write("spaced dir/XFER.COM", board_.dir.Read("BIMODEM/XFER.COM"));
  TempDir outside;
  outside.Write("XFER.COM", board_.dir.Read("BIMODEM/XFER.COM"));
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> env;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"on Z:, DOSBox's own drive",
       {{"TARVIK_DRIVE_Z", board_.dir.str()}, {"TARVIK_DOSBOX_PROGRAM", "Z:\\BIMODEM\\XFER.COM"}},
       "Z: is DOSBox's own drive"},
      {"a directory", {{"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM"}}, "a directory, not a program"},
      {"no program", {{"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\BIMODEM.CFG"}}, "no DOS program"},
      {"a host path off the board",
       {{"TARVIK_DOSBOX_PROGRAM", outside / "XFER.COM"}},
       "not on a drive DOSBox mounts"},
      {"a name DOSBox shortens by rules of its own",
       {{"TARVIK_DOSBOX_PROGRAM", "C:\\SPACED DIR\\XFER.COM"}},
       "DOSBox's name for \"spaced dir\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::optional<std::string>> env = c.env;
    env["TARVIK_DOSBOX_GRACE"] = "2";  // a program that hangs instead is stopped soon
    ProcessResult r = RunWrapper(env);
    EXPECT_EQ(r.exit_code, 106) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    ProcessResult check = RunDoor(c.env, {"--check"});
    EXPECT_EQ(check.exit_code, 1) << check.output;
    EXPECT_NE(check.output.find("FAIL  transfer program (line 3)"), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find(c.said), std::string::npos) << check.output;
  }
  // What only DOS itself can refuse: an .EXE whose header makes no sense.
  board_.dir.Write("BIMODEM/BAD.EXE", "MZ" + std::string(62, '\xff'));
  ProcessResult r = RunWrapper({{"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\BAD.EXE"}});
  EXPECT_EQ(r.exit_code, 106) << r.output;
  EXPECT_NE(r.output.find("DOSBox cannot start C:\\BIMODEM\\BAD.EXE (DOS error "),
            std::string::npos)
      << r.output;
}

TEST_F(DosTransfer, AProgramTheDoorsUserCannotReadIsNamedAsTheMistake) {
  std::string why;
  std::optional<std::vector<std::string>> as = DoorUserLauncher(&why);
  if (!as) GTEST_SKIP() << why;
  Assemble(0);
  fs::permissions(board_.dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
  fs::permissions(board_.dir.path() / "BIMODEM" / "XFER.COM", fs::perms::none);
  ProcessResult r = RunWrapper({}, "", *as);
  EXPECT_EQ(r.exit_code, 106) << r.output;
  EXPECT_NE(r.output.find("the door's user cannot read it"), std::string::npos) << r.output;
  ProcessOptions opts;
  opts.cwd = board_.dir.str();
  opts.env = {{"TARVIK_DRIVE_C", board_.dir.str()},
              {"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\XFER.COM"},
              {"TARVIK_CONSOLE", "none"}};
  std::vector<std::string> argv = *as;
  argv.insert(argv.end(), {TarvikBinary(), "--check"});
  ProcessResult check = RunProcess(argv, opts);
  EXPECT_EQ(check.exit_code, 1) << check.output;
  EXPECT_NE(check.output.find("the door's user cannot read it"), std::string::npos) << check.output;
}

TEST_F(DosTransfer, ProgramsAndWorkingDirectoriesWithLongNamesAreReachedByDosboxsShortNames) {
  Assemble(0);
  std::string program = board_.dir.Read("BIMODEM/XFER.COM");
  board_.dir.Write("transfer-programs/xfer.com", program);
  std::string node = board_.dir / "nodes/node-one-long";
  fs::create_directories(node);
  struct Case {
    const char* name;
    std::string program;
    std::string cwd;
  };
  const std::vector<Case> cases = {
      {"a host path on the board", board_.dir / "BIMODEM/XFER.COM", ""},
      {"a directory with a long name", "C:\\TRANSFER-PROGRAMS\\XFER.COM", ""},
      {"a working directory with a long name", "C:\\BIMODEM\\XFER.COM", node},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(write(line_[0], "x", 1), 1);
    ProcessResult r = RunWrapper({{"TARVIK_DOSBOX_PROGRAM", c.program}}, c.cwd);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(CallerReceived(), "ACK:x\r\n");
    // The program ran in the working directory, and left its files there.
    std::string cwd = c.cwd.empty() ? board_.dir.str() : c.cwd;
    EXPECT_EQ(ReadHostFile(cwd + "/TAIL.TXT"), " /T 0");
    EXPECT_FALSE(ReadHostFile(cwd + "/T$R$V$K.TMP").empty());
    fs::remove(cwd + "/TAIL.TXT");
    if (c.cwd.empty()) {
      // The check said so before, naming the path DOSBox is given.
      ProcessResult check = RunDoor({{"TARVIK_DOSBOX_PROGRAM", c.program}}, {"--check"});
      EXPECT_EQ(check.exit_code, 0) << check.output;
      EXPECT_NE(check.output.find("(started as C:\\"), std::string::npos) << check.output;
    }
  }
  // The check warns that the working directory is reached through a short name.
  ProcessOptions opts;
  opts.cwd = node;
  opts.env = {{"TARVIK_DRIVE_C", board_.dir.str()},
              {"TARVIK_DOSBOX_PROGRAM", "C:\\BIMODEM\\XFER.COM"},
              {"TARVIK_CONSOLE", "none"}};
  ProcessResult check = RunProcess({TarvikBinary(), "--check", board_.dir / "Tarvik.Cfg"}, opts);
  EXPECT_NE(check.output.find("WARN  transfer program (line 3) C:\\BIMODEM\\TARVIK-DOSBOX"),
            std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("DOSBox starts the program in C:\\NODES\\NODE-O~1"),
            std::string::npos)
      << check.output;

  // A working directory whose short name DOSBox makes by rules of its own is refused.
  std::string spaced = board_.dir / "nodes/node two";
  fs::create_directories(spaced);
  ProcessResult r = RunWrapper({}, spaced);
  EXPECT_EQ(r.exit_code, 106) << r.output;
  EXPECT_NE(r.output.find("the working directory " + spaced + ": DOSBox's name for \"node two\""),
            std::string::npos)
      << r.output;
  opts.cwd = spaced;
  check = RunProcess({TarvikBinary(), "--check", board_.dir / "Tarvik.Cfg"}, opts);
  EXPECT_NE(check.output.find("FAIL  transfer program (line 3)"), std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("DOSBox's name for \"node two\""), std::string::npos) << check.output;
}

}  // namespace
}  // namespace tarvik::test
