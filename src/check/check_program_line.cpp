// The transfer program, the caller's line and the local console.
#include "board/dosbox_settings.h"
#include "board/dosbox_view.h"
#include "board/tarvik_config_line.h"
#include "check/check_items.h"
#include "platform/files/dos_path.h"
#include "platform/host/host_inspect.h"
#include "platform/host/host_path.h"
#include "platform/line/lent_line.h"
#include "platform/line/serial_device.h"
#include "platform/os/environment.h"
#include "platform/screen/console_target.h"
#include "transfer/bimodem_command.h"
#include "util/file_size.h"
#include "util/strings.h"

namespace tarvik {
namespace {

constexpr const char* kDosboxAdvice =
    "name tarvik-dosbox on line 3 and the DOS program in its settings (transfer-programs.md: "
    "\"Running the DOS transfer program\")";

// The part after the last slash, or the whole text when there is none: "/usr/bin/tarvik-dosbox"
// gives "tarvik-dosbox".
std::string BaseName(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

constexpr const char* kWrapperStops =
    "it ends with 106 and nothing is transferred; see transfer-programs.md, \"Running the DOS "
    "transfer program\"";

// The line the wrapper gives the DOS program as COM1: a run ends with 106 when it is no
// descriptor, and a port other than line 1's is seldom the one the board hands over.
void CheckWrapperLine(CheckReport& report, const std::string& label, const DosboxSettings& settings,
                      const std::string& door_port) {
  // PortDigit gives a character, so '2' - '0' makes 2. The settings have been read without a
  // problem by the time this is called.
  int port = PortDigit(settings.port) - '0';
  std::string variable = LentLineVariable(port);
  std::optional<std::string> value = LentLineSetting(port);
  // A variable that is set decides alone: if it does not parse, the wrapper stops; if it does,
  // nothing is said, even when the two ports differ. Only with the variable unset are the ports
  // compared, and a difference is a warning because the serial device may still be the right one.
  if (value && !ParseLentLine(*value)) {
    report.Add(
        Verdict::kFail,
        label + ": the DOSBox wrapper, but " + variable + "=" + *value + " is not a descriptor",
        kWrapperStops);
  } else if (!value && !DosNamesEqual(settings.port, door_port)) {
    report.Add(Verdict::kWarn,
               label +
                   ": the DOSBox wrapper takes the line of TARVIK_DOSBOX_PORT=" + settings.port +
                   ", which line 1 (" + door_port + ") does not name and no " + variable +
                   " hands over: the DOS program gets the serial device " + SerialDevicePath(port),
               "set TARVIK_DOSBOX_PORT to line 1's port");
  }
}

// The wrapper reads its own settings, and finds the program and the working directory under
// DOSBox, the same way when the door starts it.
void CheckDosboxWrapper(CheckReport& report, const std::string& label,
                        const std::string& door_port) {
  // Shared by the two steps below: whichever of them fails leaves its reason here for the one
  // message.
  std::string problem;
  std::optional<DosboxSettings> settings = ReadDosboxSettings(&problem);
  std::vector<Mount> mounts = BoardMounts();
  std::optional<std::string> program;
  // Skipped when the settings failed, which leaves `program` empty. The single test below thus
  // covers both failures, and after it `settings` is known to hold a value.
  if (settings) program = DosboxProgramPath(settings->program, mounts, &problem);
  if (!program) {
    report.Add(Verdict::kFail, label + ": the DOSBox wrapper, " + problem, kWrapperStops);
    return;
  }
  // The steps from here each return on failure, so a wrapper that cannot start gets one verdict,
  // for the first thing in its way, and the OK item is added only when all have passed.
  DosboxPlace start = DosboxWorkingDirectory(mounts);
  if (start.kind == DosboxPlace::Kind::kNoName) {
    report.Add(Verdict::kFail,
               label + ": the DOSBox wrapper, but the working directory " + WorkingDirectory() +
                   ": " + start.problem,
               kWrapperStops);
    return;
  }
  std::string dosbox = FindProgram(settings->dosbox);
  if (!InspectHost(dosbox).executable) {
    report.Add(Verdict::kFail,
               label + ": the DOSBox wrapper, but " + settings->dosbox + " is not installed",
               "it ends with 105 and nothing is transferred; apt-get install dosbox");
    return;
  }
  // The DOS path is shown only when it differs from the setting by more than case.
  // "c:\door\send.exe" started as "C:\DOOR\SEND.EXE" adds nothing; a start under another drive or
  // a shortened name is spelled out.
  std::string shown =
      *program == UpperCase(settings->program) ? "" : " (started as " + *program + ")";
  report.Add(Verdict::kOk, label + ": the DOSBox wrapper for " + Located(settings->program) +
                               shown + ", with " + dosbox + ", COM1 from the line of " +
                               settings->port);
  // Comes on top of the OK item and does not replace it: the program does start, but under a short
  // name that can change.
  if (start.shortened) {
    report.Add(Verdict::kWarn,
               label + ": DOSBox starts the program in " + std::string(1, start.letter) + ":" +
                   start.dos_dir + ", its short name for the working directory",
               "DOSBox numbers short names in the order of the directory's long names, so a new "
               "one there can move it; give the working directory an 8.3 name");
  }
  // Left until the wrapper is known to start, as its line matters only then.
  CheckWrapperLine(report, label, *settings, door_port);
}

// The order of the tests decides which advice is given. A directory goes first, because it often
// carries the executable bit and has no program format to read.
void CheckProgramFile(CheckReport& report, const std::string& label, const std::string& host,
                      const std::string& door_port) {
  HostEntry e = InspectHost(host);
  if (e.is_directory) {
    report.Add(Verdict::kFail, label + ": a directory, not a program",
               "a run says \"" + StartFailureMessage(kDosAccessDenied) +
                   "\"; line 3 names the program file");
    return;
  }
  ProgramFormat format = ReadProgramFormat(host);
  // Tested before the executable bit, or the advice would be to chmod a program that could not run
  // here anyway. A .COM program has no header to be known by, so a file of no known format counts
  // as a DOS program when its name says so.
  if (format == ProgramFormat::kDosExe ||
      (format == ProgramFormat::kOther && HasDosProgramName(host))) {
    report.Add(Verdict::kFail, label + ": a DOS program, which cannot run here", kDosboxAdvice);
    return;
  }
  if (!e.executable) {
    report.Add(Verdict::kFail, label + ": not executable",
               "a run says \"" + StartFailureMessage(kDosAccessDenied) +
                   "\"; chmod +x it for the door's user");
    return;
  }
  // What is left of kOther here has no DOS name. kUnreadable also ends here when the file may be
  // executed but its format could not be read.
  if (format == ProgramFormat::kOther || format == ProgramFormat::kUnreadable) {
    report.Add(Verdict::kFail, label + ": not a program this system can start",
               "a run says \"" + StartFailureMessage(kDosBadFormat) +
                   "\"; name a host program or tarvik-dosbox on line 3");
    return;
  }
  if (BaseName(RealHostPath(host)) == "tarvik-dosbox") {
    CheckDosboxWrapper(report, label, door_port);
    return;
  }
  if (BaseName(RealHostPath(host)) == "tarvik-zmodem") {
    CheckZmodemProgram(report, label);
    return;
  }
  report.Add(
      Verdict::kOk,
      label + ": " + (format == ProgramFormat::kScript ? "a host script" : "a host program"));
}

std::string LineKind(const LentLine& lent) {
  return lent.telnet ? "telnet" : "plain";
}

// Reached only when the variable is set. A value that does not parse is a warning here but a
// failure in CheckWrapperLine, where the wrapper would end over it.
void CheckLentLine(CheckReport& report, const std::string& port, const std::string& variable,
                   const std::string& value) {
  std::string head = "caller's line " + port + ": " + variable + "=" + value;
  std::optional<LentLine> lent = ParseLentLine(value);
  if (!lent) {
    report.Add(Verdict::kWarn, head + " is not a descriptor",
               "give the descriptor the board hands over: N, or telnet:N for a telnet line");
    return;
  }
  // This looks at the descriptors of the check's own process. A check started by hand seldom has
  // the caller's line open, which is why a closed one is only a note.
  DescriptorInfo fd = InspectDescriptor(lent->fd);
  std::string what = head + ": descriptor " + std::to_string(lent->fd) + ", " + LineKind(*lent);
  if (fd.open) {
    report.Add(Verdict::kOk, what + ", open now (" + fd.kind + ")");
  } else {
    report.Add(Verdict::kNote, what + ", not open now",
               "the board hands it over per call; no error");
  }
}

// Used only when no descriptor is set for the port; `number` is 1 to 4, as CheckCallerLine has
// already turned away the rest.
void CheckSerialDevice(CheckReport& report, const std::string& port, int number) {
  std::string device = SerialDevicePath(number);
  std::string head = "caller's line " + port + ": no descriptor handed over (" +
                     LentLineVariable(number) + " unset), serial device " + device;
  HostEntry e = InspectHost(device);
  if (!e.exists) {
    report.Add(Verdict::kNote, head + ", missing",
               "set " + LentLineVariable(number) + " to the board's descriptor, or TARVIK_COM" +
                   std::to_string(number) + " to the modem's device");
  } else if (!e.is_char_device || !e.readable || !e.writable) {
    report.Add(Verdict::kNote, head + ", not a device the door can open",
               "give the door's user read and write rights on it (e.g. the dialout group)");
  } else {
    report.Add(Verdict::kOk, head + ", present (not opened by the check)");
  }
}

}  // namespace

// Finds out whether the program is there at all, then leaves what kind of program it is to
// CheckProgramFile.
void CheckTransferProgram(CheckReport& report, const BoardView& view) {
  if (!view.config) return;
  const std::string& path = view.config->bimodem_program;
  std::string label = "transfer program (line 3) " + Located(path);
  // Only whether the size can be found counts here; the figure itself is not used.
  int16_t kb = 0;
  if (!FileSizeKB(path, kb)) {
    report.Add(Verdict::kFail, label + ": missing",
               "a run says \"" + NoTransferProgramMessage(path) + "\"; line 3 names the program");
    return;
  }
  CheckProgramFile(report, label, ResolveDosPath(path).host, view.config->port_name);
}

void CheckCallerLine(CheckReport& report, const BoardView& view) {
  if (!view.config) return;
  const std::string& port = view.config->port_name;
  char digit = PortDigit(port);
  // COM0 is a deliberate choice of no line, so it is taken out before the range test and gets a
  // note, not the warning for a port that cannot be used.
  if (digit == '0') {
    report.Add(Verdict::kNote, "caller's line " + port + ": none (COM0)",
               "the description prompt cannot reach the caller; name COM1 to COM4 on line 1");
    return;
  }
  // Whatever PortDigit gives outside '1' to '4' ends here, so COM5 is reported as no port. Below
  // this the digit can be turned into a number, '3' into 3.
  if (digit < '1' || digit > '4') {
    report.Add(Verdict::kWarn, "caller's line: line 1 \"" + port + "\" names no port",
               "name COM1 to COM4, or COM0 for none");
    return;
  }
  int number = digit - '0';
  // A variable that is set wins over the serial device even when its value is no descriptor; the
  // device is then not looked at.
  if (std::optional<std::string> value = LentLineSetting(number)) {
    CheckLentLine(report, port, LentLineVariable(number), *value);
  } else {
    CheckSerialDevice(report, port, number);
  }
}

// Two of the targets are settled in the switch; only a path goes on to be examined below.
void CheckConsole(CheckReport& report) {
  std::optional<std::string> setting = GetEnv("TARVIK_CONSOLE");
  switch (ConsoleTargetFor(setting)) {
    case ConsoleTarget::kStandardOutput:
      report.Add(Verdict::kOk, StandardOutputIsTerminal()
                                   ? "console: standard output, a terminal (drawn as a screen)"
                                   : "console: standard output, not a terminal (plain lines)");
      return;
    case ConsoleTarget::kNone:
      report.Add(Verdict::kNote, "console: TARVIK_CONSOLE=none, nothing is shown");
      return;
    // The code below reads `*setting`, so it relies on ConsoleTargetFor answering kPath only when
    // the variable is set.
    case ConsoleTarget::kPath:
      break;
  }
  std::string head = "console: TARVIK_CONSOLE=" + *setting;
  // The value is inspected as a host path as it stands, without the DOS path step that the files
  // of the configuration go through.
  HostEntry e = InspectHost(*setting);
  // The terminal test must come first: a writable terminal would also pass the next test and be
  // described as a file with plain lines.
  if (e.exists && HostPathIsTerminal(*setting)) {
    report.Add(Verdict::kOk, head + ", a terminal (drawn as a screen)");
  } else if (e.exists && !e.is_directory && e.writable) {
    report.Add(Verdict::kOk, head + ", a file (plain lines appended)");
  } else if (!e.exists && InspectHost(HostParentOf(*setting)).writable) {
    report.Add(Verdict::kOk, head + ", a file to be created (plain lines)");
  } else {
    // Left over are a directory, an entry without write rights that is no terminal, and a missing
    // file whose parent cannot be written. It is only a warning because the door still has
    // standard output.
    report.Add(Verdict::kWarn, head + ", cannot be opened",
               "the door falls back to standard output; correct the path or its rights");
  }
}

}  // namespace tarvik
