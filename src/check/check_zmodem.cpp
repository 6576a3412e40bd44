// tarvik-zmodem as the transfer program: its settings, read as it reads them, and the two
// programs it runs.
#include "board/transfer_exit.h"
#include "board/zmodem_settings.h"
#include "check/check_items.h"
#include "platform/host/host_inspect.h"
#include "platform/os/environment.h"

namespace tarvik {
namespace {

struct LrzszProgram {
  const char* what;
  const char* name;
  const char* variable;
  const char* refusal;  // what the caller is told when it cannot be started
};

constexpr LrzszProgram kReceiver{"receiving program", "rz", "TARVIK_ZMODEM_RZ",
                                 "uploads say \"The receiving program could not be started.\""};
constexpr LrzszProgram kSender{"sending program", "sz", "TARVIK_ZMODEM_SZ",
                               "downloads say \"The sending program could not be started.\""};

// rz and sz are started by the path given, never looked up in PATH.
void CheckLrzszProgram(CheckReport& report, const std::string& label, const LrzszProgram& p,
                       const std::string& program) {
  const std::string what = p.what, variable = p.variable, refusal = p.refusal;
  std::string head = label + ": tarvik-zmodem's " + what + " " + program;
  if (GetEnv(variable)) head += " (" + variable + ")";
  HostEntry e = InspectHost(program);
  if (program.empty() || program.front() != '/') {
    report.Add(Verdict::kWarn, head + " is not a host path",
               refusal + "; name the program with its directory, e.g. /usr/bin/" + p.name);
  } else if (!e.exists) {
    report.Add(Verdict::kWarn, head + " is missing",
               refusal + "; apt-get install lrzsz, or name it in " + variable);
  } else if (e.is_directory || !e.executable) {
    report.Add(Verdict::kWarn, head + " is not executable",
               refusal + "; chmod +x it for the door's user");
  } else {
    report.Add(Verdict::kOk, head + ", executable");
  }
}

}  // namespace

void CheckZmodemProgram(CheckReport& report, const std::string& label) {
  std::vector<std::string> problems;
  ZmodemSettings settings = ReadZmodemSettings(&problems);
  for (const std::string& problem : problems) {
    report.Add(
        Verdict::kFail, label + ": tarvik-zmodem, but " + problem,
        "it ends with " + std::to_string(transfer_exit::kRefused) + " and nothing is transferred");
  }
  if (problems.empty()) {
    report.Add(Verdict::kOk, label + ": tarvik-zmodem, on the line of COM" +
                                 std::to_string(settings.port) + ", idle limit " +
                                 std::to_string(settings.idle.count()) + " s");
  }
  CheckLrzszProgram(report, label, kReceiver, settings.rz);
  CheckLrzszProgram(report, label, kSender, settings.sz);
  std::string source = GetEnv("TARVIK_ZMODEM_PATHS") ? "TARVIK_ZMODEM_PATHS"
                                                     : "line 2 of Tarvik.Cfg in this directory";
  if (settings.path_list_file.empty()) {
    report.Add(Verdict::kWarn, label + ": tarvik-zmodem reads no path list (" + source + ")",
               "every download name is \"not found\"; set TARVIK_ZMODEM_PATHS to the path list");
  } else {
    report.Add(Verdict::kOk, label + ": tarvik-zmodem reads the path list " +
                                 Located(settings.path_list_file) + " (" + source + ")");
  }
}

}  // namespace tarvik
