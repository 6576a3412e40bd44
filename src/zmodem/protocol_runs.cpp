#include "zmodem/protocol_runs.h"

#include "zmodem/kermit_report.h"

namespace tarvik::zmodem {

namespace {

// gkermit's debug log is its only account of the files; it goes to the report.
const std::vector<std::string> kKermitCommon{"-i", "-P", "-d", "/dev/stderr"};

}  // namespace

ProgramRun ReceiverRun(Protocol p, const Settings& s, bool resume, const std::string& xmodem_name) {
  // -R: no paths, no subdirectories, no dot files; -b: every byte as it comes. (rz's
  // --syslog crashes in Debian's build, so it is never asked for.)
  switch (p) {
    case Protocol::kZmodem:
      if (resume) return {s.rz, {"-vv", "-b"}};
      return {s.rz, {"-vv", "-b", "-R"}};
    case Protocol::kYmodem:
      return {s.rb, {"-vv", "-b", "-R"}};
    case Protocol::kXmodem:
      return {s.rx, {"-vv", "-c", "-b", "-R", "--", xmodem_name}};
    case Protocol::kKermit: {
      ProgramRun run{s.kermit, kKermitCommon};
      run.args.insert(run.args.begin(), "-r");
      return run;
    }
  }
  return {};
}

ProgramRun SenderRun(Protocol p, const Settings& s, const std::vector<std::string>& hosts) {
  // sz -s crashes in Debian's build, so it is never asked for.
  ProgramRun run;
  switch (p) {
    case Protocol::kZmodem:
      run = {s.sz, {"-vv", "-b", "--"}};
      break;
    case Protocol::kYmodem:
      run = {s.sb, {"-vv", "-b", "--"}};
      break;
    case Protocol::kXmodem:
      run = {s.sx, {"-vv", "-k", "-b", "--"}};
      if (!hosts.empty()) run.args.push_back(hosts.front());
      return run;
    case Protocol::kKermit:
      // Host paths begin with '/', so none is taken for an option.
      run = {s.kermit, kKermitCommon};
      run.args.push_back("-s");
      break;
  }
  run.args.insert(run.args.end(), hosts.begin(), hosts.end());
  return run;
}

std::vector<ReportedFile> ParseReceived(Protocol p, std::string_view report) {
  return p == Protocol::kKermit ? ParseKermitReceiveReport(report) : ParseReceiveReport(report);
}

std::vector<ReportedFile> ParseSent(Protocol p, std::string_view report) {
  return p == Protocol::kKermit ? ParseKermitSendReport(report) : ParseSendReport(report);
}

bool KeepsReportLine(Protocol p, std::string_view line) {
  return p != Protocol::kKermit || IsKermitReportLine(line);
}

}  // namespace tarvik::zmodem
