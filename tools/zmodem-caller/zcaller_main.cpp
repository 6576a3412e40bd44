// tarvik-zcaller [--telnet | --pty] SCRIPT -- PROGRAM [ARGS...]
// tarvik-zcaller --listen PORT -- PROGRAM [ARGS...]
// Runs PROGRAM (the door, or tarvik-zmodem itself) with the caller's line lent to it as COM1
// (TARVIK_FOSSIL_COM1): a socket pair, or with --telnet a TCP connection on loopback
// ("telnet:N") over which this caller behaves as a telnet client in binary mode: it doubles
// 0xFF in what it sends and reads IAC IAC as one 0xFF. With --pty the line is a
// pseudo-terminal that the program opens as its serial device (TARVIK_COM1). It plays SCRIPT (see
// caller_script.h) and shows the text the program sends outside the transfers. With --listen it
// plays no script: it waits for one telnet client on 127.0.0.1:PORT (a person with a ZMODEM
// terminal program) and lends that connection instead. Exit code: the program's, 128 plus the
// signal that killed it, or 90 when a step failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "caller_lines.h"
#include "caller_script.h"
#include "common/caller_transcript.h"
#include "common/start_program.h"
#include "platform/line/lent_line.h"
#include "platform/line/telnet_codec.h"
#include "ymodem_g_receiver.h"

namespace tarvik::zcaller {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStepFailed = 90;
constexpr auto kWaitLimit = std::chrono::seconds(60);
constexpr auto kEndLimit = std::chrono::seconds(120);

std::vector<std::string> Args(char** argv) {
  std::vector<std::string> args;
  for (; *argv != nullptr; ++argv) args.emplace_back(*argv);
  return args;
}

// The program with its line: `line` names it in the environment the program starts with.
pid_t StartWithLine(const std::map<std::string, std::optional<std::string>>& line, char** argv) {
  ProgramStart start;
  start.argv = Args(argv);
  start.env = line;
  return StartProgram(start);
}

// A lent line: `lent` is inherited (it is not close-on-exec) and goes here once it is.
pid_t StartWithLentLine(const std::string& line_value, int lent, char** argv) {
  pid_t pid = StartWithLine({{LentLineVariable(1), line_value}}, argv);
  close(lent);
  if (pid < 0) std::fprintf(stderr, "tarvik-zcaller: cannot start %s\n", argv[0]);
  return pid;
}

int Listen(int port, char** argv) {
  int theirs = -1;
  if (!AcceptCaller(port, &theirs)) {
    std::perror("tarvik-zcaller: listen");
    return 2;
  }
  int lent = fcntl(theirs, F_DUPFD, 10);  // without close-on-exec: the program's line
  close(theirs);
  pid_t pid = StartWithLentLine(LentLineText({lent, true}), lent, argv);
  if (pid < 0) return 2;
  return WaitForProgram(pid);
}

class Caller {
 public:
  Caller(int line, bool telnet, pid_t program) : line_(line), codec_(telnet), program_(program) {}

  bool Play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      bool ok = true;
      if (s.verb == "wait") ok = Wait(s.text);
      if (s.verb == "send") Put(Encode(s.text));
      if (s.verb == "raw") Put(s.text);
      if (s.verb == "drop-after") drop_after_ = std::strtoull(s.words[0].c_str(), nullptr, 10);
      if (s.verb == "cancel-after") {
        cancel_after_ = std::strtoull(s.words[0].c_str(), nullptr, 10);
      }
      if (s.verb == "kill-after" || s.verb == "kill-child-after") {
        kill_after_ = std::strtoull(s.words[0].c_str(), nullptr, 10);
        kill_signal_ = std::atoi(s.words[1].c_str());
        kill_child_ = s.verb == "kill-child-after";
      }
      if (s.verb == "remove") ok = std::remove(s.words[0].c_str()) == 0;
      if (s.verb == "hangup") HangUp();
      if (s.verb == "signal") kill(program_, std::atoi(s.words[0].c_str()));
      if (IsTransfer(s.verb)) ok = Transfer(s);
      if (!ok) {
        std::fprintf(stderr, "tarvik-zcaller: step failed: %s %s\n", s.verb.c_str(),
                     s.verb == "wait" ? s.text.c_str() : "");
        return false;
      }
    }
    return true;
  }

  // Reads and shows until the program ends; its exit code as a shell reports it.
  int Finish(bool played) {
    if (!played) HangUp();
    auto until = Clock::now() + kEndLimit;
    int code = 0;
    for (;;) {
      if (std::optional<int> ended = ProgramEnded(program_)) {
        code = *ended;
        break;
      }
      if (Clock::now() > until) {
        kill(program_, SIGKILL);
        code = WaitForProgram(program_);
        break;
      }
      ReadLine(200);
    }
    while (ReadLine(100)) {
    }
    std::fputs(transcript_.Finish().c_str(), stdout);
    std::fflush(stdout);
    if (!played) return kStepFailed;
    return code;
  }

 private:
  std::string Encode(const std::string& data) const {
    std::string out;
    codec_.Encode({reinterpret_cast<const uint8_t*>(data.data()), data.size()}, &out);
    return out;
  }

  // Telnet data from the line: IAC IAC is one 0xFF (the programs send no other command).
  std::string Decode(const char* buf, std::size_t n) {
    std::string out;
    codec_.Decode({reinterpret_cast<const uint8_t*>(buf), n}, &out);
    return out;
  }

  void Put(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && line_ >= 0) {
      ssize_t n = write(line_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // One read of what the program sent, shown; false when nothing came or the line is gone.
  bool ReadLine(int timeout_ms) {
    if (line_ < 0) return false;
    pollfd p{line_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(line_, buf, sizeof buf);
    if (n <= 0) {
      HangUp();
      return false;
    }
    std::string text = Decode(buf, static_cast<std::size_t>(n));
    seen_ += text;
    Show(text);
    return true;
  }

  void Show(const std::string& text) {
    std::fputs(transcript_.Take(text).c_str(), stdout);
    std::fflush(stdout);
  }

  bool Wait(const std::string& text) {
    auto until = Clock::now() + kWaitLimit;
    for (;;) {
      std::size_t at = seen_.find(text, mark_);
      if (at != std::string::npos) {
        mark_ = at + text.size();
        return true;
      }
      if (line_ < 0 || Clock::now() > until) return false;
      ReadLine(200);
    }
  }

  void HangUp() {
    if (line_ >= 0) close(line_);
    line_ = -1;
  }

  bool Transfer(const Step& s) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
    std::optional<CallerProgram> program = CallerProgramFor(s);
    if (!program) return false;
    ProgramStart start;
    start.argv = program->argv;
    start.descriptors = {{0, sv[1]}, {1, sv[1]}};
    const char* log = std::getenv("TARVIK_ZCALLER_LOG");
    start.errors_to = log ? log : "/dev/null";
    start.cwd = program->cwd;
    pid_t pid = StartProgram(start);
    close(sv[1]);
    if (pid < 0) {
      close(sv[0]);
      return false;
    }
    Relay(sv[0], pid);
    close(sv[0]);
    WaitForProgram(pid);
    DropProtocolTail();
    mark_ = seen_.size();  // transfer bytes are no text to wait for
    return true;
  }

  // The other side's last protocol bytes, which a terminal program would not show either:
  // what arrives before the line has been quiet for a moment.
  void DropProtocolTail() {
    while (line_ >= 0) {
      pollfd p{line_, POLLIN, 0};
      if (poll(&p, 1, 300) <= 0) return;
      char buf[4096];
      ssize_t n = read(line_, buf, sizeof buf);
      if (n <= 0) {
        HangUp();
        return;
      }
      Decode(buf, static_cast<std::size_t>(n));
    }
  }

  void Relay(int child, pid_t pid) {
    uint64_t crossed = 0;
    for (;;) {
      if (line_ < 0) {
        kill(pid, SIGTERM);
        return;
      }
      pollfd p[2] = {{line_, POLLIN, 0}, {child, POLLIN, 0}};
      poll(p, 2, 200);
      char buf[8192];
      if (p[0].revents != 0) {
        ssize_t n = read(line_, buf, sizeof buf);
        if (n <= 0) {
          HangUp();
          continue;
        }
        std::string data = Decode(buf, static_cast<std::size_t>(n));
        crossed += static_cast<uint64_t>(n);
        if (send(child, data.data(), data.size(), MSG_NOSIGNAL) < 0) return;
      }
      if (p[1].revents != 0) {
        ssize_t n = read(child, buf, sizeof buf);
        if (n <= 0) return;  // the caller's program has ended
        crossed += static_cast<uint64_t>(n);
        Put(Encode(std::string(buf, static_cast<std::size_t>(n))));
      }
      if (drop_after_ > 0 && crossed >= drop_after_) {
        drop_after_ = 0;
        HangUp();
      }
      if (cancel_after_ > 0 && crossed >= cancel_after_) {
        // As a terminal program cancels: its transfer stopped, the cancel sequence sent.
        cancel_after_ = 0;
        kill(pid, SIGKILL);
        Put(Encode(std::string(10, '\x18') + std::string(10, '\b')));
      }
      if (kill_after_ > 0 && crossed >= kill_after_) {
        kill_after_ = 0;
        kill(kill_child_ ? ChildOf(program_) : program_, kill_signal_);
      }
    }
  }

  // The first child of a process (the transfer program the door started); the process itself
  // when it has none.
  static pid_t ChildOf(pid_t pid) {
    std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    std::ifstream children(path);
    long child = 0;
    return children >> child ? static_cast<pid_t>(child) : pid;
  }

  int line_;
  LineCodec codec_;
  pid_t program_;
  std::string seen_;
  CallerTranscript transcript_;
  std::size_t mark_ = 0;
  uint64_t drop_after_ = 0, cancel_after_ = 0, kill_after_ = 0;
  int kill_signal_ = 0;
  bool kill_child_ = false;
};

int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--ymodem-g") return ReceiveYmodemG(0, 1);
  if (argc >= 5 && std::string(argv[1]) == "--listen" && std::string(argv[3]) == "--") {
    return Listen(std::atoi(argv[2]), argv + 4);
  }
  int at = 1;
  bool telnet = false, pty = false;
  if (at < argc && std::string(argv[at]) == "--telnet") {
    telnet = true;
    ++at;
  } else if (at < argc && std::string(argv[at]) == "--pty") {
    pty = true;
    ++at;
  }
  if (argc - at < 3 || std::string(argv[at + 1]) != "--") {
    std::fputs(
        "usage: tarvik-zcaller [--telnet | --pty] SCRIPT -- PROGRAM [ARGS...]\n"
        "       tarvik-zcaller --listen PORT -- PROGRAM [ARGS...]\n",
        stderr);
    return 2;
  }
  std::ifstream in(argv[at]);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto steps = ParseScript(text.str(), &error);
  if (!in || !steps) {
    std::fprintf(stderr, "tarvik-zcaller: %s: %s\n", argv[at], in ? error.c_str() : "unreadable");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  int ours = -1, theirs = -1;
  std::string device;
  if (pty ? !MakePty(&ours, &theirs, &device) : !MakeLine(telnet, &ours, &theirs)) {
    std::perror("tarvik-zcaller: line");
    return 2;
  }
  pid_t pid = -1;
  if (pty) {
    pid = StartWithLine({{LentLineVariable(1), std::nullopt}, {"TARVIK_COM1", device}},
                        argv + at + 2);
  } else {
    int lent = fcntl(theirs, F_DUPFD, 10);  // without close-on-exec: the program's line
    close(theirs);
    theirs = -1;
    pid = StartWithLentLine(LentLineText({lent, telnet}), lent, argv + at + 2);
  }
  if (pid < 0) return 2;
  Caller caller(ours, telnet, pid);
  bool played = caller.Play(*steps);
  int code = caller.Finish(played);
  if (theirs >= 0) close(theirs);
  return code;
}

}  // namespace
}  // namespace tarvik::zcaller

int main(int argc, char** argv) {
  return tarvik::zcaller::Run(argc, argv);
}
