// tarvik-dosbox: runs a DOS transfer program under DOSBox for the door. The door starts it as
// its transfer program, with the command tail it built; the wrapper mounts the board's drives,
// bridges the emulated COM1 to the caller's line and ends with the DOS program's errorlevel.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox/dosbox_plan.h"
#include "dosbox/dosbox_settings.h"
#include "dosbox/launcher_image.h"
#include "platform/environment.h"
#include "platform/fossil_port.h"
#include "platform/host_inspect.h"
#include "platform/loopback_bridge.h"
#include "platform/process.h"
#include "platform/scratch_dir.h"
#include "platform/serial_port.h"
#include "platform/signals.h"
#include "platform/wait.h"

namespace tarvik {
namespace {

// Exit codes of the wrapper's own failures: all at 104 or above, so the door books nothing.
constexpr int kHung = 104;         // the program ran past the session's minutes
constexpr int kNotStarted = 105;   // DOSBox did not start, or ended before the program did
constexpr int kBadSettings = 106;  // the settings are incomplete or unusable

constexpr int kDefaultMinutes = 60;
constexpr int kPumpMs = 50;
constexpr int kDrainMs = 1000;

int Fail(int code, const std::string& why) {
  std::fprintf(stderr, "tarvik-dosbox: %s\n", why.c_str());
  return code;
}

// The board's mapped drives, for DOSBox's MOUNT: every letter but DOSBox's own.
std::vector<Mount> BoardMounts() {
  std::vector<Mount> mounts;
  for (char letter = 'A'; letter <= 'Y'; ++letter) {
    std::optional<std::string> root = GetEnv(std::string("TARVIK_DRIVE_") + letter);
    if (root && !root->empty()) mounts.push_back({letter, *root});
  }
  return mounts;
}

bool Quotable(const std::string& host) {
  return host.find('"') == std::string::npos && host.find('\n') == std::string::npos;
}

struct Plan {
  std::vector<Mount> mounts;
  StartDirectory start{};
  char own_letter = 0;
};

// Mounts the board's drives and the wrapper's scratch directory; the working directory is
// reached through the drive that holds it, or mounted at a letter of its own.
std::optional<Plan> MakePlan(const ScratchDir& scratch, std::string* problem) {
  Plan plan;
  plan.mounts = BoardMounts();
  for (const Mount& m : plan.mounts) {
    if (!Quotable(m.host)) {
      *problem = std::string("TARVIK_DRIVE_") + m.letter + " cannot be given to DOSBox";
      return std::nullopt;
    }
  }
  std::vector<std::string> real;
  for (const Mount& m : plan.mounts) real.push_back(RealHostPath(m.host));
  std::string cwd = WorkingDirectory();
  std::optional<StartDirectory> start = LocateDirectory(cwd, plan.mounts, real);
  if (!start) {
    std::optional<char> letter = FreeLetter(plan.mounts);
    if (!letter || !Quotable(cwd)) {
      *problem = "no drive letter left for the working directory";
      return std::nullopt;
    }
    plan.mounts.push_back({*letter, cwd});
    start = StartDirectory{*letter, "\\"};
  }
  plan.start = *start;
  std::optional<char> own = FreeLetter(plan.mounts);
  if (!own || !Quotable(scratch.path())) {
    *problem = "no drive letter left for the wrapper's own files";
    return std::nullopt;
  }
  plan.own_letter = *own;
  plan.mounts.push_back({*own, scratch.path()});
  return plan;
}

// The last lines DOSBox printed, for the operator.
std::string LastOutput(const ScratchDir& scratch) {
  std::optional<std::string> log = scratch.Read("dosbox.log");
  if (!log || log->empty()) return "no output";
  std::istringstream in(*log);
  std::string last, line;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return "its last line: " + last;
}

struct Session {
  int pid;
  std::chrono::steady_clock::time_point deadline;
};

// Carries the line while DOSBox runs; the child's end, or nothing when it was stopped.
std::optional<ChildEnd> Supervise(const Session& s, LoopbackBridge* bridge, bool* hung) {
  for (;;) {
    if (bridge != nullptr) {
      bridge->Pump(kPumpMs);
    } else {
      WaitForInput({}, kPumpMs);
    }
    if (std::optional<ChildEnd> end = PollChild(s.pid)) return end;
    DeliverPendingSignals();
    if (TerminationSignal() != 0) {
      KillChild(s.pid);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() > s.deadline) {
      KillChild(s.pid);
      *hung = true;
      return std::nullopt;
    }
  }
}

int Run(const std::vector<std::string>& args) {
  std::string problem;
  std::optional<DosboxSettings> settings = ReadDosboxSettings(&problem);
  if (!settings) return Fail(kBadSettings, problem);
  ScratchDir scratch;
  if (scratch.path().empty()) return Fail(kBadSettings, "cannot make a temporary directory");
  std::optional<Plan> plan = MakePlan(scratch, &problem);
  if (!plan) return Fail(kBadSettings, problem);

  int port_number = settings->port[3] - '0';
  std::optional<std::string> lent_value = GetEnv("TARVIK_FOSSIL_COM" + std::to_string(port_number));
  std::unique_ptr<LoopbackBridge> bridge;
  SerialLink link;
  if (lent_value) {
    std::optional<LentLine> lent = ParseLentLine(*lent_value);
    if (!lent)
      return Fail(kBadSettings,
                  "TARVIK_FOSSIL_COM" + std::to_string(port_number) + " is not a descriptor");
    bridge = std::make_unique<LoopbackBridge>(*lent);
    link.loopback_port = bridge->Listen();
    if (link.loopback_port == 0) return Fail(kBadSettings, "cannot listen on the loopback address");
  } else {
    std::string device = SerialDevicePath(port_number);
    link.device = device.starts_with("/dev/") ? device.substr(5) : device;
  }

  std::string own = std::string(1, plan->own_letter) + ":\\";
  std::span<const uint8_t> launcher = LauncherImage();
  if (!scratch.Write("LAUNCH.COM", std::string_view(reinterpret_cast<const char*>(launcher.data()),
                                                    launcher.size())) ||
      !scratch.Write("RUN.ARG", LauncherArguments(settings->program, CommandTail(args))) ||
      !scratch.Write("RUN.BAT", RunBatch(plan->start, own + "LAUNCH.COM " + own + "RUN.ARG",
                                         own + "ERRLEVEL.TXT")) ||
      !scratch.Write("dosbox.conf", DosboxConf(plan->mounts, link, own + "RUN.BAT"))) {
    return Fail(kBadSettings, "cannot write the temporary files");
  }
  // No display, no sound device, and DOSBox's own settings file in the scratch directory
  // rather than in the operator's home.
  SetEnv("SDL_VIDEODRIVER", "dummy");
  SetEnv("SDL_AUDIODRIVER", "dummy");
  SetEnv("HOME", scratch.path());
  std::vector<std::string> dosbox_args{"-conf", scratch.Host("dosbox.conf")};
  if (!settings->extra_conf.empty())
    dosbox_args.insert(dosbox_args.end(), {"-conf", settings->extra_conf});

  InstallRunSignals();
  std::string dosbox = FindProgram(settings->dosbox);
  StartedChild child = StartChild(dosbox, dosbox_args, scratch.Host("dosbox.log"));
  if (child.pid < 0) {
    return Fail(kNotStarted,
                "cannot start " + dosbox + " (DOS error " + std::to_string(child.dos_error) + ")");
  }
  int minutes = SessionMinutes(args).value_or(kDefaultMinutes);
  Session session{child.pid, std::chrono::steady_clock::now() +
                                 std::chrono::seconds(minutes * 60 + settings->grace_seconds)};
  bool hung = false;
  std::optional<ChildEnd> end = Supervise(session, bridge.get(), &hung);
  if (bridge) {
    // What the program sent last is still on its way to the caller.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
    while (!bridge->emulator_gone() && std::chrono::steady_clock::now() < until) {
      bridge->Pump(kPumpMs);
    }
    bridge.reset();
  }
  // Stopped by the board: main ends by the same signal once the scratch files are gone.
  if (TerminationSignal() != 0) return kNotStarted;
  if (hung) {
    return Fail(kHung, settings->program + " ran past the session's " + std::to_string(minutes) +
                           " minutes and was stopped");
  }
  std::optional<std::string> level_text = scratch.Read("ERRLEVEL.TXT");
  std::optional<uint8_t> level = level_text ? ParseErrorlevel(*level_text) : std::nullopt;
  if (!level) {
    return Fail(kNotStarted,
                "DOSBox ended before " + settings->program + " did (" + LastOutput(scratch) + ")");
  }
  (void)end;
  return *level;
}

}  // namespace
}  // namespace tarvik

int main(int argc, char** argv) {
  int code = tarvik::Run(std::vector<std::string>(argv + 1, argv + argc));
  tarvik::EndByTerminationSignal();
  return code;
}
