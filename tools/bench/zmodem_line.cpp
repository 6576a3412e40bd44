#include "zmodem_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "common/start_program.h"
#include "support/caller_line.h"

namespace tarvik::bench {
namespace {

using namespace std::chrono_literals;
using test::CallerLine;

constexpr int kLineFd = 5;
constexpr std::size_t kBlock = 65536;
constexpr const char* kFileName = "SEND.DAT";
constexpr const char* kSmallFileName = "SMALL.DAT";
constexpr std::size_t kSmallShare = 8;

struct Programs {
  char key;
  std::vector<std::string> caller_send, caller_receive;  // before the file, in the directory
  std::vector<std::string> board_send, board_receive;    // likewise
};

// The caller's programs as a caller runs them, the board's with tarvik-zmodem's flags.
Programs ProgramsOf(BenchProtocol p, const std::string& name) {
  switch (p) {
    case BenchProtocol::kZmodem:
      return {'Z',
              {"/usr/bin/sz", "-b"},
              {"/usr/bin/rz", "-b"},
              {"/usr/bin/sz", "-vv", "-b", "--"},
              {"/usr/bin/rz", "-vv", "-b", "-R"}};
    case BenchProtocol::kYmodem:
      return {'Y',
              {"/usr/bin/sb", "-b"},
              {"/usr/bin/rb", "-b"},
              {"/usr/bin/sb", "-vv", "-b", "--"},
              {"/usr/bin/rb", "-vv", "-b", "-R"}};
    case BenchProtocol::kXmodem:
      return {'X',
              {"/usr/bin/sx", "-k", "-b"},
              {"/usr/bin/rx", "-c", "-b", name},
              {"/usr/bin/sx", "-vv", "-k", "-b", "--"},
              {"/usr/bin/rx", "-vv", "-c", "-b", "-R", "--", name}};
    case BenchProtocol::kKermit:
      return {'K',
              {"/usr/bin/gkermit", "-i", "-P", "-s"},
              {"/usr/bin/gkermit", "-r", "-i", "-P"},
              {"/usr/bin/gkermit", "-i", "-P", "-d", "/dev/stderr", "-s"},
              {"/usr/bin/gkermit", "-r", "-i", "-P", "-d", "/dev/stderr"}};
  }
  return {};
}

std::vector<std::string> With(std::vector<std::string> argv, const std::string& file) {
  argv.push_back(file);
  return argv;
}

std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

void Expect(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string ZmodemBinary() {
  return std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem";
}

// A transfer program with the line on standard input and output, its report thrown away.
pid_t StartLrzsz(const std::vector<std::string>& argv, int line, const std::string& cwd) {
  ProgramStart start;
  start.argv = argv;
  start.cwd = cwd;
  start.descriptors = {{0, line}, {1, line}};
  start.errors_to = "/dev/null";
  pid_t pid = StartProgram(start);
  Expect(pid >= 0, "cannot start " + argv[0]);
  return pid;
}

void ExpectSuccess(pid_t pid, const std::string& what) {
  Expect(WaitForProgram(pid) == 0, what + " failed");
}

// Sends all n bytes, going on after a partial send. MSG_NOSIGNAL turns a closed far end into a
// false result, where SIGPIPE would end the whole bench; it also means fd must be a socket.
bool PutAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t put = send(fd, data, n, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// One end of a telnet connection in binary mode, for a program on a socket pair: 0xFF is
// doubled towards the connection and undoubled from it. It ends when the program's side
// closes.
class TelnetEnd {
 public:
  TelnetEnd(int program, int connection)
      : thread_([this, program, connection] { Run(program, connection); }) {}
  // Blocks until Run returns, so the program's side must have closed, or the connection ended,
  // before this object is destroyed.
  ~TelnetEnd() { thread_.join(); }
  TelnetEnd(const TelnetEnd&) = delete;
  TelnetEnd& operator=(const TelnetEnd&) = delete;

 private:
  void Run(int program, int connection) {
    // The output has twice the room because a block of nothing but 0xFF doubles from 65536 to
    // 131072 bytes.
    std::vector<char> in(kBlock), out(2 * kBlock);
    // Kept across reads, since the two halves of a doubled 0xFF can arrive in different blocks.
    bool after_iac = false;
    for (;;) {
      pollfd p[2] = {{program, POLLIN, 0}, {connection, POLLIN, 0}};
      if (poll(p, 2, -1) < 0) continue;
      // Any event leads to the read, not just POLLIN: a hang-up then shows as a read of zero or
      // less and ends the loop.
      if (p[0].revents != 0) {
        ssize_t n = read(program, in.data(), in.size());
        if (n <= 0) return;
        std::size_t k = 0;
        for (ssize_t i = 0; i < n; ++i) {
          out[k++] = in[static_cast<std::size_t>(i)];
          if (in[static_cast<std::size_t>(i)] == '\xff') out[k++] = '\xff';
        }
        if (!PutAll(connection, out.data(), k)) return;
      }
      if (p[1].revents != 0) {
        ssize_t n = read(connection, in.data(), in.size());
        if (n <= 0) return;
        std::size_t k = 0;
        for (ssize_t i = 0; i < n; ++i) {
          char c = in[static_cast<std::size_t>(i)];
          // The first 0xFF of a pair is held back and the second is passed on: FF FF 41 comes out
          // as FF 41, and FF FF FF FF as FF FF.
          if (c == '\xff' && !after_iac) {
            after_iac = true;
            continue;
          }
          after_iac = false;
          out[k++] = c;
        }
        if (!PutAll(program, out.data(), k)) return;
      }
    }
  }

  std::thread thread_;
};

// Runs sz or rz on the caller's line until it ends: straight on the line, or through a
// telnet client. Returns its time in milliseconds.
double RunOnLine(const std::vector<std::string>& argv, int line, const std::string& cwd,
                 bool telnet) {
  // Taken before the spawn, so starting the program is part of the time on both paths.
  Clock::time_point start = Clock::now();
  if (!telnet) {
    ExpectSuccess(StartLrzsz(argv, line, cwd), argv[0]);
    return MsSince(start);
  }
  int sv[2];
  Expect(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0, "socketpair");
  pid_t pid = StartLrzsz(argv, sv[1], cwd);
  // With this copy closed, the child has the last one, and its exit is what the relay sees as end
  // of file.
  close(sv[1]);
  TelnetEnd client(sv[0], line);
  ExpectSuccess(pid, argv[0]);
  double ms = MsSince(start);
  close(sv[0]);
  return ms;
}

// WNOWAIT leaves an ended child unreaped, so that its exit status can still be collected by the
// later Wait. waitid also returns 0 when nothing has ended yet; si_pid staying 0 tells the two
// cases apart.
bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Fills the file from a xorshift generator with a fixed seed, so every run sends the same bytes.
// The seed must not be zero, because the shifts and XORs would then yield zeros for ever.
void WriteNoise(const std::string& path, std::size_t bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Expect(fd >= 0, "cannot create " + path);
  std::vector<uint8_t> block(kBlock);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (std::size_t done = 0; done < bytes;) {
    for (uint8_t& b : block) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      b = static_cast<uint8_t>(x);
    }
    // The last block is cut to fit: 100000 bytes are written as 65536 and then 34464.
    std::size_t n = std::min(block.size(), bytes - done);
    Expect(write(fd, block.data(), n) == static_cast<ssize_t>(n), "cannot write " + path);
    done += n;
  }
  close(fd);
}

void EmptyDirectory(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

}  // namespace

ZmodemLine::ZmodemLine(BenchBoard& board, const BenchSizes& sizes)
    : board_(board), source_(files_ / kFileName), small_source_(files_ / kSmallFileName) {
  WriteNoise(source_, sizes.transfer_bytes);
  WriteNoise(small_source_,
             std::max<std::size_t>(sizes.transfer_bytes / kSmallShare / 128, 1) * 128);
  for (const std::string& file : {source_, small_source_}) {
    std::string offered = board_.Host("FILES/" + BaseName(file));
    std::filesystem::remove(offered);
    std::filesystem::create_hard_link(file, offered);
  }
  test::WriteHostFile(board_.Host("BIMODEM/PATHS.LST"), "C:\\FILES\\\r\n");
}

const std::string& ZmodemLine::Source(BenchProtocol p) const {
  return p == BenchProtocol::kZmodem ? source_ : small_source_;
}

ZmodemTimes ZmodemLine::Measure(const LocalScreen& screen, bool telnet, BenchProtocol p) {
  ZmodemTimes t;
  t.upload_ms = ThroughZmodem(screen, telnet, true, p);
  t.direct_upload_ms = Direct(telnet, true, p);
  t.download_ms = ThroughZmodem(screen, telnet, false, p);
  t.direct_download_ms = Direct(telnet, false, p);
  return t;
}

// tarvik-zmodem started as the door starts it, the caller choosing one upload or download
// at its menu; the time of the caller's sz or rz.
double ZmodemLine::ThroughZmodem(const LocalScreen& screen, bool telnet, bool upload,
                                 BenchProtocol p) {
  const std::string& source = Source(p);
  const std::string name = BaseName(source);
  Programs programs = ProgramsOf(p, name);
  std::filesystem::remove(board_.Host("UP/" + name));
  std::filesystem::remove(board_.Host("T$R$V$K.TMP"));
  std::string received = files_ / "GOT";
  EmptyDirectory(received);
  CallerLine line(telnet ? CallerLine::kTcpLoopback : CallerLine::kSocketPair);
  test::ProcessOptions options = board_.Prepare(Transfer{}, "ZMODEM.SCN");
  options.inherit = {{kLineFd, line.door_fd()}};
  options.env["TARVIK_FOSSIL_COM1"] = (telnet ? "telnet:" : "") + std::to_string(kLineFd);
  // The one protocol measured is offered alone, so the caller is not asked for it.
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = std::string(1, programs.key);
  TimedProcess zmodem({ZmodemBinary(), "/C", "C:\\BIMODEM\\BIMODEM.CFG", "/\x10", "T$R$V$K.TMP",
                       "/B", "9600", "/S", "4000000000", "/T", "60", "/E0", "/F"},
                      options, screen.terminal_fd());
  line.CloseDoorEnd();
  Expect(line.ReadUntil("Your choice: ", 30s), "tarvik-zmodem showed no menu");
  double ms = 0;
  if (upload) {
    line.Send("U");
    if (p == BenchProtocol::kXmodem) {
      Expect(line.ReadUntil("File name: ", 10s), "tarvik-zmodem asked for no name");
      line.Send(name + "\r");
    }
    Expect(line.ReadUntil("upload now.", 10s), "tarvik-zmodem did not take the upload");
    ms = RunOnLine(With(programs.caller_send, source), line.caller_fd(), "", telnet);
  } else {
    line.Send("D");
    Expect(line.ReadUntil("File: ", 10s), "tarvik-zmodem asked for no file");
    std::size_t mark = line.received().size();
    line.Send(name + "\r");
    if (p != BenchProtocol::kXmodem) {
      Expect(line.ReadUntil("File: ", 10s, mark), "tarvik-zmodem did not take the name");
      line.Send("\r");
    }
    Expect(line.ReadUntil("download now.", 10s), "tarvik-zmodem did not send");
    ms = RunOnLine(programs.caller_receive, line.caller_fd(), received, telnet);
  }
  // The menu comes back once the protocol's last bytes are dropped, which may have taken a
  // key typed too soon with them (and the caller's program may have read the menu): a key
  // goes only once the menu is seen or the line has been quiet a while, since every key
  // typed before that keeps the line from settling.
  line.ReadUntil("Your choice: ", 7s, line.received().size());
  for (int i = 0; i < 100 && Running(zmodem.pid()); ++i) {
    line.Send("Q");
    line.ReadFor(300ms);
  }
  Measured end = zmodem.Wait();
  Expect(end.exit_code == 0, "tarvik-zmodem ended with " + std::to_string(end.exit_code));
  std::string copy = upload ? board_.Host("UP/" + name) : received + "/" + name;
  Expect(std::filesystem::file_size(copy) == std::filesystem::file_size(source),
         "the file did not arrive whole");
  return ms;
}

// sz to rz on one socket pair (or across a telnet connection), with the flags tarvik-zmodem
// gives the program on its side; the time of the caller's side.
double ZmodemLine::Direct(bool telnet, bool upload, BenchProtocol p) {
  const std::string& source = Source(p);
  const std::string name = BaseName(source);
  Programs programs = ProgramsOf(p, name);
  std::string received = files_ / "GOT";
  EmptyDirectory(received);
  CallerLine line(telnet ? CallerLine::kTcpLoopback : CallerLine::kSocketPair);
  std::vector<std::string> sz =
      upload ? With(programs.caller_send, source) : With(programs.board_send, source);
  std::vector<std::string> rz = upload ? programs.board_receive : programs.caller_receive;
  // The board's side: the program on the door's end of the line, telnet undone for it.
  const std::vector<std::string>& board_side = upload ? rz : sz;
  int sv[2] = {-1, -1};
  pid_t pid = -1;
  std::optional<TelnetEnd> server;
  if (telnet) {
    Expect(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0, "socketpair");
    pid = StartLrzsz(board_side, sv[1], upload ? received : "");
    close(sv[1]);
    server.emplace(sv[0], line.door_fd());
  } else {
    pid = StartLrzsz(board_side, line.door_fd(), upload ? received : "");
  }
  double ms = RunOnLine(upload ? sz : rz, line.caller_fd(), upload ? "" : received, telnet);
  ExpectSuccess(pid, board_side[0]);
  server.reset();
  if (sv[0] >= 0) close(sv[0]);
  Expect(std::filesystem::file_size(received + "/" + name) == std::filesystem::file_size(source),
         "the direct transfer did not arrive whole");
  return ms;
}

}  // namespace tarvik::bench
