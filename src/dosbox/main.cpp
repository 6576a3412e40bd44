// tarvik-dosbox: runs a DOS transfer program under DOSBox for the door. The door starts it as
// its transfer program, with the command tail it built; the wrapper mounts the board's drives,
// bridges the emulated COM1 to the caller's line and ends with the DOS program's errorlevel.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/dosbox_settings.h"
#include "board/tarvik_config_line.h"
#include "board/transfer_exit.h"
#include "dosbox/dosbox_plan.h"
#include "dosbox/launcher_image.h"
#include "platform/files/drive_map.h"
#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"
#include "platform/host/scratch_dir.h"
#include "platform/line/lent_line.h"
#include "platform/line/loopback_bridge.h"
#include "platform/line/serial_device.h"
#include "platform/os/environment.h"
#include "platform/os/signals.h"
#include "platform/os/wait.h"
#include "platform/process/process.h"

namespace tarvik {
namespace {

// Exit codes of the wrapper's own failures, from 104 up: the door books nothing and shows no
// message of its own.
// 104: the program ran past the session's minutes.
constexpr int kHung = transfer_exit::kFirstOwnFailure;
// 105: DOSBox did not start, or ended before the program did.
constexpr int kNotStarted = transfer_exit::kFirstOwnFailure + 1;
// 106: the settings are incomplete or unusable.
constexpr int kBadSettings = transfer_exit::kFirstOwnFailure + 2;

// Where the launcher puts DOS's error when DOSBox refuses to start the program.
constexpr const char* kRefusedFile = "REFUSED.TXT";

constexpr int kDefaultMinutes = 60;       // when the tail has no /T
constexpr int kMaxMinutes = 7 * 24 * 60;  // a longer session is taken as this long
// Also how soon the end of DOSBox is noticed.
constexpr int kPumpMs = 10;
constexpr int kDrainMs = 1000;

int Fail(int code, const std::string& why) {
  std::fprintf(stderr, "tarvik-dosbox: %s\n", why.c_str());
  return code;
}

bool Quotable(const std::string& host) {
  return host.find('"') == std::string::npos && host.find('\n') == std::string::npos;
}

struct Plan {
  std::vector<Mount> mounts;
  std::string program;  // as DOSBox shows it
  StartDirectory start{};
  char own_letter = 0;
};

// Mounts the board's drives and the wrapper's scratch directory; the working directory is
// reached through the drive that holds it, or mounted at a letter of its own.
std::optional<Plan> MakePlan(const ScratchDir& scratch, const DosboxSettings& settings,
                             std::string* problem) {
  Plan plan;
  plan.mounts = BoardMounts();
  for (const Mount& m : plan.mounts) {
    if (!Quotable(m.host)) {
      *problem = DriveVariable(m.letter) + " cannot be given to DOSBox";
      return std::nullopt;
    }
  }
  std::optional<std::string> program = DosboxProgramPath(settings.program, plan.mounts, problem);
  if (!program) return std::nullopt;
  plan.program = *program;
  std::string cwd = WorkingDirectory();
  DosboxPlace start = DosboxWorkingDirectory(plan.mounts);
  if (start.kind == DosboxPlace::Kind::kNoName) {
    *problem = "the working directory " + cwd + ": " + start.problem;
    return std::nullopt;
  }
  if (start.kind == DosboxPlace::Kind::kOnDrive) {
    plan.start = StartDirectory{start.letter, start.dos_dir};
  } else {
    std::optional<char> letter = FreeLetter(plan.mounts);
    if (!letter || !Quotable(cwd)) {
      *problem = "no drive letter left for the working directory";
      return std::nullopt;
    }
    plan.mounts.push_back({*letter, cwd});
    plan.start = StartDirectory{*letter, "\\"};
  }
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

enum class Outcome { kEnded, kStopped, kHung };

// Carries the line while DOSBox runs, until it ends, the board stops the wrapper, or the
// session's time is up; then lets what the program sent last reach the caller.
Outcome Supervise(int pid, std::chrono::steady_clock::time_point deadline, LoopbackBridge* bridge) {
  Outcome outcome = Outcome::kEnded;
  for (;;) {
    if (bridge != nullptr) {
      bridge->Pump(kPumpMs);
    } else {
      WaitForInput({}, kPumpMs);
    }
    if (PollChild(pid)) break;
    DeliverPendingSignals();
    if (TerminationSignal() != 0 || std::chrono::steady_clock::now() > deadline) {
      outcome = TerminationSignal() != 0 ? Outcome::kStopped : Outcome::kHung;
      KillChild(pid);
      break;
    }
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
  while (bridge != nullptr && !bridge->emulator_gone() &&
         std::chrono::steady_clock::now() < until) {
    bridge->Pump(kPumpMs);
  }
  return outcome;
}

// COM1's far end: the lent line through a bridge, or with none lent the serial device.
std::optional<SerialLink> LinkLine(const DosboxSettings& settings,
                                   std::unique_ptr<LoopbackBridge>* bridge, std::string* problem) {
  int port = PortDigit(settings.port) - '0';
  SerialLink link;
  std::optional<std::string> value = LentLineSetting(port);
  if (!value) {
    std::string device = SerialDevicePath(port);
    link.device = device.starts_with("/dev/") ? device.substr(5) : device;
    return link;
  }
  std::optional<LentLine> lent = ParseLentLine(*value);
  if (!lent) {
    *problem = LentLineVariable(port) + "=" + *value + " is not a descriptor";
    return std::nullopt;
  }
  *bridge = std::make_unique<LoopbackBridge>(*lent);
  link.loopback_port = (*bridge)->Listen();
  if (link.loopback_port == 0) {
    *problem = "cannot listen on the loopback address";
    return std::nullopt;
  }
  return link;
}

bool WriteRunFiles(const ScratchDir& scratch, const Plan& plan, const SerialLink& link,
                   const std::vector<std::string>& args) {
  std::string own = std::string(1, plan.own_letter) + ":\\";
  std::span<const uint8_t> launcher = LauncherImage();
  std::string_view image(reinterpret_cast<const char*>(launcher.data()), launcher.size());
  return scratch.Write("LAUNCH.COM", image) &&
         scratch.Write("RUN.ARG",
                       LauncherArguments(plan.program, CommandTail(args), own + kRefusedFile)) &&
         scratch.Write("RUN.BAT", RunBatch(plan.start, own + "LAUNCH.COM " + own + "RUN.ARG",
                                           own + "ERRLEVEL.TXT")) &&
         scratch.Write("dosbox.conf", DosboxConf(plan.mounts, link, own + "RUN.BAT"));
}

StartedChild StartDosbox(const ScratchDir& scratch, const DosboxSettings& settings) {
  // No display, no sound device, and DOSBox's own settings file in the scratch directory
  // rather than in the operator's home.
  SetEnv("SDL_VIDEODRIVER", "dummy");
  SetEnv("SDL_AUDIODRIVER", "dummy");
  SetEnv("HOME", scratch.path());
  std::vector<std::string> args{"-conf", scratch.Host("dosbox.conf")};
  if (!settings.extra_conf.empty()) args.insert(args.end(), {"-conf", settings.extra_conf});
  return StartChild(FindProgram(settings.dosbox), args, scratch.Host("dosbox.log"));
}

int Run(const std::vector<std::string>& args) {
  std::string problem;
  std::optional<DosboxSettings> settings = ReadDosboxSettings(&problem);
  if (!settings) return Fail(kBadSettings, problem);
  ScratchDir scratch;
  if (scratch.path().empty()) return Fail(kBadSettings, "cannot make a temporary directory");
  std::optional<Plan> plan = MakePlan(scratch, *settings, &problem);
  if (!plan) return Fail(kBadSettings, problem);
  std::unique_ptr<LoopbackBridge> bridge;
  std::optional<SerialLink> link = LinkLine(*settings, &bridge, &problem);
  if (!link) return Fail(kBadSettings, problem);
  if (!WriteRunFiles(scratch, *plan, *link, args)) {
    return Fail(kBadSettings, "cannot write the temporary files");
  }

  InstallRunSignals();
  StartedChild child = StartDosbox(scratch, *settings);
  if (child.pid < 0) {
    return Fail(kNotStarted, "cannot start " + settings->dosbox + " (DOS error " +
                                 std::to_string(child.dos_error) + ")");
  }
  int minutes = std::min(SessionMinutes(args).value_or(kDefaultMinutes), kMaxMinutes);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::seconds(int64_t{minutes} * 60 + settings->grace_seconds);
  Outcome outcome = Supervise(child.pid, deadline, bridge.get());
  bridge.reset();
  // Stopped by the board: main ends by the same signal once the scratch files are gone.
  if (outcome == Outcome::kStopped) return kNotStarted;
  if (outcome == Outcome::kHung) {
    return Fail(kHung, settings->program + " ran past the session's " + std::to_string(minutes) +
                           " minutes and was stopped");
  }
  if (std::optional<std::string> refused = scratch.Read(kRefusedFile);
      refused && !refused->empty()) {
    return Fail(kBadSettings, "DOSBox cannot start " + plan->program + " (DOS error " +
                                  std::to_string(static_cast<uint8_t>((*refused)[0])) + ")");
  }
  std::optional<std::string> level_text = scratch.Read("ERRLEVEL.TXT");
  std::optional<uint8_t> level = level_text ? ParseErrorlevel(*level_text) : std::nullopt;
  if (!level) {
    return Fail(kNotStarted,
                "DOSBox ended before " + settings->program + " did (" + LastOutput(scratch) + ")");
  }
  return *level;
}

}  // namespace
}  // namespace tarvik

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(
        "Usage: tarvik-dosbox [COMMAND-TAIL...]\n"
        "\n"
        "Named on line 3 of Tarvik.Cfg, runs the DOS transfer program under DOSBox with the\n"
        "door's command tail, COM1 bridged to the caller's line (TARVIK_FOSSIL_COMn), and ends\n"
        "with its errorlevel: 104 when it ran past the session's minutes, 105 when DOSBox did\n"
        "not start, 106 for unusable settings or a program DOSBox cannot start.\n"
        "\n"
        "Settings (environment, or NAME=value lines in the file TARVIK_DOSBOX_SETTINGS names):\n"
        "  TARVIK_DOSBOX_PROGRAM  the DOS program, a .COM or .EXE on a mapped drive (required)\n"
        "  TARVIK_DOSBOX_PORT     the door's port whose line becomes COM1 (COM1)\n"
        "  TARVIK_DOSBOX_DOSBOX   the emulator (dosbox)\n"
        "  TARVIK_DOSBOX_GRACE    seconds past the session's minutes before a hang (120)\n"
        "  TARVIK_DOSBOX_CONF     an extra DOSBox configuration file\n",
        stdout);
    return 0;
  }
  int code = tarvik::Run(std::vector<std::string>(argv + 1, argv + argc));
  tarvik::EndByTerminationSignal();
  return code;
}
