#include "scripted_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/caller_transcript.h"
#include "common/line_ends.h"
#include "common/start_program.h"
#include "platform/line/lent_line.h"

namespace tarvik::demo {
namespace {

// The caller's terminal as text, shown as it comes.
void ShowCallerScreen(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void Send(int fd, const std::string& keys) {
  ssize_t ignored = write(fd, keys.data(), keys.size());
  (void)ignored;
}

}  // namespace

int RunScriptedCaller(LineKind kind, const std::vector<std::string>& answers,
                      const std::vector<std::string>& argv) {
  LineEnds ends;
  if (!(kind == LineKind::kSocket ? MakeSocketPairLine(&ends) : MakePseudoTerminalLine(&ends))) {
    return 1;
  }
  int sv[2] = {ends.caller, ends.program};
  std::string device = ends.device;
  ends.Release();
  signal(SIGPIPE, SIG_IGN);
  ProgramStart start;
  start.argv = argv;
  int lent = -1;
  if (kind == LineKind::kSocket) {
    lent = fcntl(sv[1], F_DUPFD, 10);  // without close-on-exec: the door inherits it as its line
    start.env[LentLineVariable(1)] = LentLineText({lent, false});
  } else {
    start.env[LentLineVariable(1)] = std::nullopt;
    start.env["TARVIK_COM1"] = device;
  }
  pid_t pid = StartProgram(start);
  // A socket's far end belongs to the door alone; a pty's stays open here, or the device
  // would vanish before the door opens it.
  if (kind == LineKind::kSocket) {
    close(lent);
    close(sv[1]);
  }
  if (pid < 0) {
    close(sv[0]);
    return 127;  // as a shell reports a program it cannot start
  }
  std::string seen;
  CallerTranscript transcript;
  bool entered = false;
  std::size_t next_answer = 0;
  std::size_t asked_at = std::string::npos;
  char buf[1024];
  for (;;) {
    pollfd p{sv[0], POLLIN, 0};
    int rc = poll(&p, 1, 400);
    if (rc > 0) {
      ssize_t n = read(sv[0], buf, sizeof buf);
      if (n <= 0) break;
      std::string chunk(buf, static_cast<std::size_t>(n));
      seen += chunk;
      ShowCallerScreen(transcript.Take(chunk));
      continue;
    }
    // The door has gone quiet: it waits for the caller.
    if (!entered && seen.find("Press [Enter] to Continue: ") != std::string::npos) {
      Send(sv[0], "\r");
      entered = true;
    } else if (entered && seen.find("-]") != std::string::npos && seen.size() != asked_at &&
               next_answer < answers.size()) {
      asked_at = seen.size();
      Send(sv[0], answers[next_answer++] + "\r");
    }
    if (std::optional<int> code = ProgramEnded(pid)) {
      close(sv[0]);
      ShowCallerScreen(transcript.Finish());
      return *code;
    }
  }
  close(sv[0]);
  ShowCallerScreen(transcript.Finish());
  return WaitForProgram(pid);
}

}  // namespace tarvik::demo
