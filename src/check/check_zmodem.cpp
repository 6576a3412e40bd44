// tarvik-zmodem as the transfer program: its settings, read as it reads them, the programs it
// runs, and the protocols it offers.
#include <optional>

#include "board/transfer_exit.h"
#include "board/zmodem_protocols.h"
#include "board/zmodem_settings.h"
#include "check/check_items.h"
#include "platform/host/host_inspect.h"
#include "platform/os/environment.h"

namespace tarvik {
namespace {

// The fixed wording for one of the two programs. The path to check is passed separately, because
// it comes from the settings and may differ from the usual name.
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
  // The variable is shown only when it is set, so the reader can tell where to change the path.
  if (GetEnv(variable)) head += " (" + variable + ")";
  HostEntry e = InspectHost(program);
  // The emptiness test must come first, since front() on an empty string is undefined. A bare "rz"
  // fails here even if PATH would find it, while "/usr/bin/rz" goes on to the next tests.
  if (program.empty() || program.front() != '/') {
    report.Add(Verdict::kWarn, head + " is not a host path",
               refusal + "; name the program with its directory, e.g. /usr/bin/" + p.name);
  } else if (!e.exists) {
    report.Add(Verdict::kWarn, head + " is missing",
               refusal + "; apt-get install lrzsz, or name it in " + variable);
  } else if (e.is_directory || !e.executable) {
    // Directories usually carry the execute bit too, where it means the right to search, so the
    // bit alone does not prove a program.
    report.Add(Verdict::kWarn, head + " is not executable",
               refusal + "; chmod +x it for the door's user");
  } else {
    report.Add(Verdict::kOk, head + ", executable");
  }
}

// Why a protocol's program cannot be run, or nothing when it can.
std::optional<std::string> NotRunnable(const ProtocolProgram& program) {
  HostEntry e = InspectHost(program.path);
  if (program.path.empty() || program.path.front() != '/') return "is not a host path";
  if (!e.exists) return "is missing";
  if (e.is_directory || !e.executable) return "is not executable";
  return std::nullopt;
}

// Kermit alone comes from a package of its own; every other protocol is answered with lrzsz.
const char* PackageOf(Protocol p) {
  return p == Protocol::kKermit ? "gkermit" : "lrzsz";
}

// The protocols the caller is offered after U or D, and each one left out with the reason.
void CheckProtocols(CheckReport& report, const std::string& label, const ZmodemSettings& s) {
  // Splits the protocols into those on offer and those left out. The first group makes a single
  // item, the second a warning for each protocol with a program that cannot be run.
  ProtocolOffer offer = OfferedProtocols(s);
  std::string names;
  for (Protocol p : offer.offered)
    names += std::string(names.empty() ? "" : ", ") + ProtocolName(p);
  if (offer.offered.empty()) {
    report.Add(Verdict::kWarn, label + ": tarvik-zmodem offers no protocol",
               "every upload and download says \"No transfer protocol is available at the "
               "moment.\"");
  } else {
    report.Add(Verdict::kOk, label + ": tarvik-zmodem offers " + names +
                                 (offer.offered.size() == 1 ? ", without asking the caller" : ""));
  }
  for (Protocol p : offer.missing) {
    for (const ProtocolProgram& program : ProtocolPrograms(p, s)) {
      auto why = NotRunnable(program);
      if (!why) continue;
      report.Add(Verdict::kWarn,
                 label + ": tarvik-zmodem leaves " + ProtocolName(p) + " out: " + program.path +
                     " (" + program.variable + ") " + *why,
                 std::string("apt-get install ") + PackageOf(p) + ", name it in " +
                     program.variable + ", or leave " + ProtocolKey(p) +
                     " out of TARVIK_ZMODEM_PROTOCOLS");
      // One reason is enough to explain a missing protocol, so its remaining programs are not
      // reported. Two missing programs for one protocol show up one after the other, on successive
      // checks.
      break;
    }
  }
}

}  // namespace

// Reads the settings once and hands the same copy to each later check. Problems in them do not end
// the check, so the programs, protocols and path list are still reported in the same pass.
void CheckZmodemProgram(CheckReport& report, const std::string& label) {
  std::vector<std::string> problems;
  ZmodemSettings settings = ReadZmodemSettings(&problems);
  for (const std::string& problem : problems) {
    // Each problem gets its own kFail, with the exit number the program would end with, so that
    // number can be matched to its cause.
    report.Add(
        Verdict::kFail, label + ": tarvik-zmodem, but " + problem,
        "it ends with " + std::to_string(transfer_exit::kRefused) + " and nothing is transferred");
  }
  // Port and idle limit are shown only when the settings were read without a problem; after one,
  // the values may not be what the board meant.
  if (problems.empty()) {
    report.Add(Verdict::kOk, label + ": tarvik-zmodem, on the line of COM" +
                                 std::to_string(settings.port) + ", idle limit " +
                                 std::to_string(settings.idle.count()) + " s");
  }
  CheckLrzszProgram(report, label, kReceiver, settings.rz);
  CheckLrzszProgram(report, label, kSender, settings.sz);
  CheckProtocols(report, label, settings);
  // Names where the path list setting comes from, the variable or the configuration line, so both
  // items below point to the place to change.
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
