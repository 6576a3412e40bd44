// The transfer simulator. It takes the command line the door builds for the transfer
// program, records it, and does what its scenario says: creates the received files, writes
// the binary transfer log under the name after the transfer-log switch, and ends with the
// scenario's exit code (or dies by a signal).
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/file.h"
#include "scenario.h"

namespace tarvik::sim {
namespace {

constexpr std::string_view kLogSwitch{"/\x10", 2};

// A missing scenario file is an empty scenario.
std::string ReadHost(const char* path) {
  std::string text;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// For the start-up benchmark: the moment this program began, on the monotonic clock that
// every process shares, so the bench can compare a start through the door with a direct one.
void RecordStart() {
  const char* path = std::getenv("TARVIK_SIM_STARTED");
  if (path == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fclose(f);
}

void RecordArguments(const std::vector<std::string>& args) {
  const char* path = std::getenv("TARVIK_SIM_ARGS");
  if (path == nullptr) return;
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  for (const std::string& a : args) {
    std::fwrite(a.data(), 1, a.size(), f);
    std::fputc('\n', f);
  }
  std::fclose(f);
}

bool WriteDosFile(const std::string& dos_path, std::string_view bytes) {
  File file;
  if (File::Open(dos_path, OpenMode::kCreate, &file) != kDosOk) return false;
  return file.Write(bytes.data(), bytes.size()) == kDosOk && file.Close() == kDosOk;
}

bool CreateFiles(const Scenario& s) {
  for (const FileToCreate& f : s.files) {
    if (!WriteDosFile(f.dos_path, std::string(f.size, 'x'))) {
      std::fprintf(stderr, "tarvik-sim: cannot create %s\n", f.dos_path.c_str());
      return false;
    }
  }
  return true;
}

bool WriteLog(const Scenario& s, const std::vector<std::string>& args) {
  std::string name;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == kLogSwitch) name = args[i + 1];
  }
  if (name.empty()) {
    std::fprintf(stderr, "tarvik-sim: no transfer log named on the command line\n");
    return false;
  }
  std::string bytes;
  for (const TransferLogRecord& r : s.records) bytes.append(r.bytes().begin(), r.bytes().end());
  if (s.log_bytes && *s.log_bytes < bytes.size()) bytes.resize(*s.log_bytes);
  if (!WriteDosFile(name, bytes)) {
    std::fprintf(stderr, "tarvik-sim: cannot write the transfer log %s\n", name.c_str());
    return false;
  }
  return true;
}

volatile sig_atomic_t g_stop_exit_code = 0;

void ExitOnStop(int) {
  _exit(g_stop_exit_code);
}

void AnswerStops(const Scenario& s) {
  if (s.on_stop == StopAnswer::kDie) return;
  g_stop_exit_code = s.stop_exit_code;
  for (int signo : {SIGTERM, SIGHUP}) {
    signal(signo, s.on_stop == StopAnswer::kIgnore ? SIG_IGN : ExitOnStop);
  }
}

int Run(const std::vector<std::string>& args) {
  RecordArguments(args);
  Scenario scenario;
  if (const char* path = std::getenv("TARVIK_SIM_SCENARIO")) {
    std::string text = ReadHost(path);
    std::string error;
    std::optional<Scenario> parsed = ParseScenario(text, &error);
    if (!parsed) {
      std::fprintf(stderr, "tarvik-sim: %s\n", error.c_str());
      return 2;
    }
    scenario = *parsed;
  }
  AnswerStops(scenario);
  if (!CreateFiles(scenario)) return 2;
  if (scenario.WritesLog() && !WriteLog(scenario, args)) return 2;
  if (scenario.delay_seconds > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(scenario.delay_seconds));
  }
  if (scenario.kill_signal != 0) {
    signal(scenario.kill_signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, scenario.kill_signal);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(scenario.kill_signal);
    kill(getpid(), SIGKILL);  // a signal whose default is not death still ends it by one
  }
  return scenario.exit_code;
}

}  // namespace
}  // namespace tarvik::sim

int main(int argc, char** argv) {
  tarvik::sim::RecordStart();
  // The door's test switches for its own file operations are not meant for the simulator,
  // which runs in the door's environment.
  for (const char* name : {"TARVIK_FAIL_OP", "TARVIK_FAIL_WRITE", "TARVIK_FAULT_TRACE"}) {
    unsetenv(name);
  }
  return tarvik::sim::Run(std::vector<std::string>(argv + 1, argv + argc));
}
