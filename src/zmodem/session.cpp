#include "zmodem/session.h"

#include "board/node_files.h"
#include "board/transfer_lists.h"
#include "board/transfer_log_record.h"
#include "platform/files/dos_path.h"
#include "platform/host/host_dir.h"
#include "platform/line/caller_connection.h"
#include "platform/os/stop_signals.h"
#include "platform/process/relayed_child.h"
#include "zmodem/dos_name.h"
#include "zmodem/download_cost.h"
#include "zmodem/kermit_names.h"
#include "zmodem/log_path.h"
#include "zmodem/protocol_runs.h"
#include "zmodem/uploads.h"
#include "zmodem/zmodem_file_frames.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace tarvik::zmodem {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t kNameCapacity = 79;
// The door books at most its list's length of files a direction; a record after that is never
// read, so a file sent after it would be free and a file received after it unlisted.
constexpr std::size_t kMostBooked = kMaxListEntries;
constexpr auto kSettleQuiet = milliseconds(700);
constexpr auto kSettleMost = std::chrono::seconds(5);
// How often a transfer's progress is read again from its report when no file has ended.
constexpr auto kProgressEvery = milliseconds(250);

const char* const kMenu =
    "\r\n"
    "U) Upload files   D) Download files   Q) Quit\r\n"
    "Your choice: ";

// Every file the door or this program reads or writes, for the upload directory to keep their
// names: the node's own, the transfer log and the configuration on the command line, the path
// list, the text log and the system log.
std::vector<std::string> OwnFiles(const SessionSetup& setup) {
  std::vector<std::string> files(kNodeFiles.begin(), kNodeFiles.end());
  files.insert(files.end(), {setup.request.log_name, setup.request.config_file,
                             setup.settings.path_list_file, setup.text_log_file,
                             setup.settings.system_log_file});
  return files;
}

std::string MinutesText(steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::minutes>(deadline - steady_clock::now());
  return std::to_string(left.count());
}

std::string BaseName(const std::string& dos_path) {
  return dos_path.substr(dos_path.find_last_of('\\') + 1);
}

// What the caller is told about each file once a batch is over.
std::string OutcomeText(const std::string& dos_path, char status, bool received) {
  std::string name = BaseName(dos_path);
  if (status == kTransferred) return name + (received ? ": received\r\n" : ": sent\r\n");
  if (status == kDuplicate) return name + ": already here; your copy was not kept\r\n";
  return name + (received ? ": incomplete, not kept\r\n" : ": not sent completely\r\n");
}

std::string RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNotAllowed:
      return "not a file name you may ask for";
    case Refusal::kNotFound:
      return "not found";
    case Refusal::kOverAllowance:
      return "over your download allowance";
    case Refusal::kNone:
      break;
  }
  return {};
}

std::string KeyName(char key) {
  if (key == 'U') return "upload";
  if (key == 'D') return "download";
  return "quit";
}

// A report as far as its last whole piece: a name or a count cut off in the middle of a read
// is not taken for one.
std::string_view WholePieces(const std::string& report) {
  return std::string_view(report).substr(0, report.find_last_of("\r\n") + 1);
}

// Follows a transfer's report as it comes, at most every few hundred milliseconds unless a
// piece ended with a line end (a file began or ended); `read` gets the whole pieces so far.
// Of a report that is mostly noise (Kermit's), only the lines the protocol's parser reads
// are kept, so that a long transfer's report is not read through again at every look.
// XMODEM and YMODEM wait for the receiver's answer to every block: on a plain line their
// programs get the caller's line itself (their reports, a line a block, stand for the traffic).
bool GoesBlockByBlock(Protocol p) {
  return p == Protocol::kXmodem || p == Protocol::kYmodem;
}

class ReportFollower {
 public:
  explicit ReportFollower(Protocol p) : protocol_(p) {}

  template <typename Read>
  ReportWatcher Follow(Read read) {
    return [this, read](std::string_view chunk) {
      bool new_line = Add(chunk);
      auto now = steady_clock::now();
      if (!new_line && now - last_ < kProgressEvery) return;
      last_ = now;
      read(WholePieces(report_));
    };
  }

  // The report as kept: all of it, or the lines that matter.
  std::string Kept(std::string_view whole) {
    ReportFollower all(protocol_);
    all.Add(whole);
    all.Add("\n");
    return all.report_;
  }

 private:
  // True when a line ended.
  bool Add(std::string_view chunk) {
    if (protocol_ != Protocol::kKermit) {
      report_ += chunk;
      return chunk.find('\n') != std::string_view::npos;
    }
    bool kept = false;
    for (char c : chunk) {
      if (c != '\n') {
        if (line_.size() < kLongestKeptLine) line_.push_back(c);
        continue;
      }
      if (KeepsReportLine(protocol_, line_)) {
        report_ += line_ + "\n";
        kept = true;
      }
      line_.clear();
    }
    return kept;
  }

  static constexpr std::size_t kLongestKeptLine = 4096;
  Protocol protocol_;
  std::string report_, line_;
  steady_clock::time_point last_{};
};

// The upload directory's host path; empty when it is not on a mapped drive.
std::string UploadHost(const std::string& dos) {
  ResolvedPath dir = ResolveDosPath(dos);
  return dos.empty() || dir.drive_unmapped ? std::string() : dir.host;
}

bool ResumeOffered(const std::vector<Protocol>& protocols) {
  return std::find(protocols.begin(), protocols.end(), Protocol::kZmodem) != protocols.end();
}

std::string ProtocolMenu(const std::vector<Protocol>& protocols) {
  std::string menu = "Protocol:";
  for (Protocol p : protocols) {
    menu += std::string("  ") + ProtocolKey(p) + ") " + ProtocolName(p);
  }
  return menu + "   (Enter: " + ProtocolName(protocols.front()) + ")\r\nYour protocol: ";
}

}  // namespace

Session::Session(CallerConnection& line, const SessionSetup& setup, TransferLogWriter& log)
    : line_(line),
      setup_(setup),
      log_(log),
      notes_(setup.text_log_file),
      deadline_(steady_clock::now() + std::chrono::minutes(setup.request.minutes)),
      allowance_left_(setup.request.allowance),
      held_(UploadHost(setup.upload_directory),
            ResumeOffered(setup.protocols) ? setup.caller_name : std::string_view(),
            HoldLimits{std::chrono::hours(24 * setup.settings.hold_days),
                       setup.settings.hold_bytes}) {
  for (const std::string& log : {setup.text_log_file, setup.settings.system_log_file}) {
    ResolvedPath resolved = ResolveDosPath(log);
    if (!log.empty() && !resolved.drive_unmapped) board_files_.push_back(resolved.host);
  }
}

SessionEnd Session::Run() {
  // What a killed session left in the upload directory's scratch space was never booked by
  // the door that started it, which has ended since; nothing there is anybody's upload now.
  ResolvedPath up = ResolveDosPath(setup_.upload_directory);
  if (!up.drive_unmapped && !setup_.upload_directory.empty()) {
    for (const std::string& left : RemoveAbandonedScratchDirectories(up.host)) {
      screen_.Line("removed " + left + ", left by a session that did not end");
    }
    // Every caller's parts are tidied, whoever calls: a caller who never comes back must not
    // keep disk space for ever.
    for (const std::string& part : held_.Tidy()) {
      screen_.Line("removed the held part " + part + ", past the holding limits");
    }
  }
  std::string names;
  for (Protocol p : setup_.protocols)
    names += std::string(names.empty() ? "" : ", ") + ProtocolName(p);
  Say("\r\ntarvik-zmodem: file transfers (" + (names.empty() ? "none" : names) + ")\r\n");
  while (!end_) {
    if (!TimeLeft()) break;
    if (BookFull()) {
      Say("\r\nThat is as many files as one session can take.\r\n");
      end_ = SessionEnd::kBookFull;
      break;
    }
    Say("Minutes left: " + MinutesText(deadline_) +
        "   Download allowance: " + std::to_string(allowance_left_) + " bytes\r\n");
    Say(kMenu);
    std::optional<char> key = ReadKey();
    if (!key) break;
    Say(std::string(1, *key) + "\r\n");
    screen_.Line("the caller chose " + KeyName(*key));
    if (*key == 'U' || *key == 'D') {
      std::optional<Protocol> p = ChooseProtocol();
      if (p && *key == 'U') Upload(*p);
      if (p && *key == 'D') Download(*p);
    }
    if (*key == 'Q') end_ = SessionEnd::kCallerQuit;
  }
  if (end_ == SessionEnd::kTimeUp) Say("\r\nYour time is up.\r\n");
  if (end_ == SessionEnd::kIdle) Say("\r\nNo key for too long: the session ends.\r\n");
  if (end_ == SessionEnd::kCallerQuit) Say("Goodbye.\r\n");
  return *end_;
}

bool Session::TimeLeft() {
  if (StopRequested() && !end_) end_ = SessionEnd::kStopped;
  if (end_) return false;
  if (steady_clock::now() >= deadline_) end_ = SessionEnd::kTimeUp;
  return !end_;
}

void Session::Say(const std::string& text) {
  line_.Send(text);
  if (line_.Lost() && !end_) end_ = SessionEnd::kLineLost;
}

int Session::NextByte() {
  auto idle_end = steady_clock::now() + setup_.settings.idle;
  auto until = std::min(idle_end, deadline_);
  auto left = std::chrono::duration_cast<milliseconds>(until - steady_clock::now());
  int b = line_.ReadByte(std::max(left, milliseconds(0)));
  if (b >= 0) return b;
  if (line_.Lost()) {
    end_ = SessionEnd::kLineLost;
  } else if (StopRequested()) {
    end_ = SessionEnd::kStopped;
  } else if (steady_clock::now() >= deadline_) {
    end_ = SessionEnd::kTimeUp;
  } else {
    end_ = SessionEnd::kIdle;
  }
  return -1;
}

std::optional<char> Session::ReadKey() {
  for (;;) {
    int b = NextByte();
    if (b < 0) return std::nullopt;
    char c = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    if (c == 'U' || c == 'D' || c == 'Q') {
      after_key_ = true;
      return c;
    }
  }
}

std::optional<std::string> Session::ReadLine(std::size_t capacity) {
  std::string text;
  for (;;) {
    int b = NextByte();
    if (b < 0) return std::nullopt;
    bool key_line_end = after_key_ && (b == '\r' || b == '\n');
    after_key_ = false;
    if (key_line_end) continue;
    if (b == '\r' || b == '\n') {
      Say("\r\n");
      return text;
    }
    if (b == 8 || b == 127) {
      if (!text.empty()) {
        text.pop_back();
        Say("\b \b");
      }
    } else if (b >= 32 && text.size() < capacity) {
      text.push_back(static_cast<char>(b));
      Say(std::string(1, static_cast<char>(b)));
    }
  }
}

std::optional<Protocol> Session::ChooseProtocol() {
  const std::vector<Protocol>& offered = setup_.protocols;
  if (offered.empty()) {
    Say("No transfer protocol is available at the moment.\r\n");
    return std::nullopt;
  }
  if (offered.size() == 1) return offered.front();
  Say(ProtocolMenu(offered));
  for (;;) {
    int b = NextByte();
    if (b < 0) return std::nullopt;
    bool line_end = b == '\r' || b == '\n';
    // The menu key's own Enter is not this answer; a later Enter takes the first protocol.
    bool key_line_end = after_key_ && line_end;
    after_key_ = false;
    if (key_line_end) continue;
    char c = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    auto chosen = std::find_if(offered.begin(), offered.end(),
                               [&](Protocol p) { return ProtocolKey(p) == c; });
    if (line_end) chosen = offered.begin();
    if (chosen == offered.end()) continue;
    after_key_ = !line_end;
    Say(std::string(ProtocolName(*chosen)) + "\r\n");
    screen_.Line(std::string("the caller chose ") + ProtocolName(*chosen));
    return *chosen;
  }
}

void Session::Record(char direction, const std::string& dos_path, char status,
                     std::string_view note) {
  if (!log_.Add(direction, dos_path, status)) end_ = SessionEnd::kLogFailed;
  if (status == kTransferred) ++(direction == kReceived ? booked_up_ : booked_down_);
  if (note.empty() && status == kAborted)
    note = direction == kReceived ? "upload aborted" : "download aborted";
  if (note.empty() && status == kDuplicate) note = "duplicate upload not kept";
  if (!note.empty()) notes_.Note(dos_path, note);
}

bool Session::BookFull() const {
  return booked_up_ >= kMostBooked || booked_down_ >= kMostBooked;
}

void Session::SettleLine() {
  auto most = steady_clock::now() + kSettleMost;
  while (!line_.Lost() && steady_clock::now() < most && line_.ReadByte(kSettleQuiet) >= 0) {
  }
  line_.DiscardInput();
  if (line_.Lost() && !end_) end_ = SessionEnd::kLineLost;
}

std::optional<std::string> Session::AskUploadName() {
  Say("XMODEM carries no file name: type the name of your file (an empty line: none).\r\n");
  for (;;) {
    Say("File name: ");
    std::optional<std::string> name = ReadLine(kNameCapacity);
    if (!name || name->empty()) return std::nullopt;
    // The same rule as for a name a sender gives: a plain name, never a path or a dot file.
    if (IsRequestableName(*name)) {
      Say("It is stored as " + DosNameFor(*name) +
          ". XMODEM pads a file to a multiple of 128 bytes: the padding stays in the upload.\r\n");
      return name;
    }
    Say(*name + ": not a file name you may send\r\n");
  }
}

void Session::Upload(Protocol p) {
  ResolvedPath dir = ResolveDosPath(setup_.upload_directory);
  std::optional<ScratchDirectory> scratch =
      dir.drive_unmapped ? std::nullopt : ScratchDirectory::Make(dir.host);
  if (!scratch) {
    Say("Uploads are not possible at the moment.\r\n");
    return;
  }
  std::string xmodem_name;
  if (p == Protocol::kXmodem) {
    std::optional<std::string> name = AskUploadName();
    if (!name) {
      RemoveHostTree(scratch->path());
      return;
    }
    xmodem_name = *name;
  }
  Say(std::string("Start your ") + ProtocolName(p) + " upload now." +
      (p == Protocol::kKermit ? "\r\n" : " (Ctrl-X five times cancels.)\r\n"));
  upload_dir_ = UploadDirectoryFor(setup_.upload_directory, dir.host, OwnFiles(setup_));
  std::string outcome;
  std::size_t settled = 0;
  ReportFollower follower(p);
  RelayLimits limits{deadline_, setup_.settings.idle, false, GoesBlockByBlock(p)};
  std::vector<std::string> lent;  // names whose held part went to rz in this batch
  auto file_one = [&](const ReportedFile& reported, bool whole_run) {
    bool was_lent = std::find(lent.begin(), lent.end(), reported.name) != lent.end();
    if (reported.skipped && was_lent) return NotResumed(scratch->path(), reported.name);
    if (reported.skipped) return SkippedOne(reported.name);
    return FileOne(NamedFile(scratch->path(), reported, whole_run), p);
  };
  // A receiver goes on to a file only once the one before is whole: that one is filed and
  // booked then, so a session that is cut short has booked what it had.
  ReportWatcher watcher = follower.Follow([&](std::string_view report) {
    std::vector<ReportedFile> reported = ParseReceived(p, report);
    MatchCutNames(scratch->path(), &reported);
    for (; settled + 1 < reported.size(); ++settled) outcome += file_one(reported[settled], false);
    if (!reported.empty()) screen_.Status(ProgressText(true, reported.back()));
  });
  // ZMODEM's crash recovery: the caller's part of a name goes where rz looks for it just
  // before the file's header reaches rz, and only when the sender asks to resume.
  bool resume = p == Protocol::kZmodem && held_.HasParts();
  ZmodemFileFrames frames([&](const std::string& name, bool recover, std::optional<uint64_t> size) {
    if (recover && size && held_.Lend(name, *size, scratch->path())) {
      lent.push_back(name);
      screen_.Line("resuming " + DosNameFor(name) + " from the caller's held part");
    }
  });
  KermitNameGuard kermit_names;
  InputWatcher input;
  if (resume) input = [&](std::string_view bytes) { return frames.Feed(bytes), true; };
  if (p == Protocol::kKermit) input = [&](std::string_view b) { return kermit_names.Accept(b); };
  ProgramRun run = ReceiverRun(p, setup_.settings, resume, xmodem_name);
  RelayEnd end = RunRelayed(line_, run.program, run.args, scratch->path(), limits, watcher, input);
  if (!end.started) outcome += "The receiving program could not be started.\r\n";
  if (end.refused) {
    screen_.Line("the caller's Kermit sent a file name with a path: the upload was stopped");
    Say(kermit_names.ErrorPackets("A file name with a path is not taken"));
    outcome += "A file name with a path is not taken: the upload was stopped.\r\n";
  }
  bool whole_run = end.exited && end.exit_code == 0 && !end.line_lost && !end.stopped;
  std::vector<ReportedFile> reported = ParseReceived(p, follower.Kept(end.report));
  MatchCutNames(scratch->path(), &reported);
  for (; settled < reported.size(); ++settled) outcome += file_one(reported[settled], whole_run);
  for (const ReceivedFile& f : UnnamedFiles(scratch->path(), reported, whole_run)) {
    outcome += FileOne(f, p);
  }
  RemoveHostTree(scratch->path());
  if (end.line_lost) end_ = SessionEnd::kLineLost;
  SettleLine();
  Say(outcome);
}

std::string Session::NotResumed(const std::string& scratch, const std::string& name) {
  // rz goes on from a part only when the sender's file is longer; the part stays held.
  std::string dos_name = DosNameFor(name);
  held_.Keep(scratch + "/" + name, name);
  Record(kReceived, LogPathFor(upload_dir_.dos, upload_dir_.host, dos_name), kAborted,
         "upload not resumed, part held for the caller");
  std::string line =
      dos_name + ": not resumed: the part held for you is not shorter than your file";
  screen_.Line(line);
  return line + "\r\n";
}

std::string Session::SkippedOne(const std::string& name) {
  std::string dos_name = DosNameFor(name);
  Record(kReceived, LogPathFor(upload_dir_.dos, upload_dir_.host, dos_name), kDuplicate,
         "second upload of the name in one batch not kept");
  std::string line = dos_name + ": sent twice in this batch; the second copy was not kept";
  screen_.Line(line);
  return line + "\r\n";
}

std::string Session::FileOne(const ReceivedFile& file, Protocol p) {
  std::string line;
  std::string dos_name = DosNameFor(file.name);
  // What can be held of a file that did not arrive whole: rz stopped mid-file may leave on disk
  // a tail of its write buffer that never came whole (a run of bytes that are not the file's),
  // so only what it had reported as taken is kept, to the kilobyte rz resumes from.
  uint64_t cut_off = 0;
  if (!file.complete && !file.host.empty()) {
    cut_off = std::min(RegularFileSize(file.host).value_or(0), file.reported) / 1024 * 1024;
  }
  if (BookFull()) {
    // The door reads no record past its 60th, so this one would lie unlisted.
    RemoveHostFile(file.host);
    std::string dos_path = LogPathFor(upload_dir_.dos, upload_dir_.host, dos_name);
    Record(kReceived, dos_path, kAborted, "upload past the session's 60 files not kept");
    line = dos_name + ": one file too many for this session, not kept";
  } else if (p == Protocol::kZmodem && cut_off > 0 && held_.enabled() &&
             TruncateHostFile(file.host, cut_off) && held_.Keep(file.host, file.name)) {
    std::string dos_path = LogPathFor(upload_dir_.dos, upload_dir_.host, dos_name);
    Record(kReceived, dos_path, kAborted, "upload cut off, part held for the caller");
    line = dos_name + ": incomplete; the " + std::to_string(cut_off) +
           " bytes received are held for you: send it again with crash recovery (sz -r)";
  } else {
    FiledFile filed = FileUpload(file, upload_dir_, &stored_);
    Record(kReceived, filed.dos_path, filed.status);
    line = OutcomeText(filed.dos_path, filed.status, true);
    line.resize(line.size() - 2);
  }
  screen_.Line(line);
  return line + "\r\n";
}

std::vector<DownloadChoice> Session::AskForFiles(std::size_t most) {
  std::vector<DownloadChoice> chosen;
  Say(most == 1 ? "Type the name of the file you want; an empty line: none.\r\n"
                : "Type the names of the files you want, one a line; an empty line ends the "
                  "list.\r\n");
  uint32_t speed = setup_.request.speed;
  for (;;) {
    if (chosen.size() >= most) break;
    if (booked_down_ + chosen.size() >= kMostBooked) {
      Say("The list is full: that is as many files as one session can take.\r\n");
      line_.DiscardInput();
      break;
    }
    Say("File: ");
    std::optional<std::string> name = ReadLine(kNameCapacity);
    if (!name || name->empty()) break;
    DownloadChoice choice;
    Refusal refusal =
        FindDownload(*name, setup_.download_directories, board_files_, allowance_left_, &choice);
    if (refusal != Refusal::kNone) {
      Say(*name + ": " + RefusalText(refusal) + "\r\n");
      continue;
    }
    allowance_left_ -= choice.size;
    chosen.push_back(choice);
    Say(ChoiceCostText(BaseName(choice.dos_path), choice.size, speed) + "\r\n");
  }
  if (!chosen.empty()) {
    uint64_t total = 0;
    for (const DownloadChoice& c : chosen) total += c.size;
    Say(BatchCostText(chosen.size(), total, speed, allowance_left_) + "\r\n");
  }
  return chosen;
}

void Session::Download(Protocol p) {
  // XMODEM carries one file and no name.
  std::vector<DownloadChoice> chosen =
      AskForFiles(p == Protocol::kXmodem ? 1 : std::numeric_limits<std::size_t>::max());
  if (end_) return;
  if (chosen.empty()) {
    Say("Nothing to send.\r\n");
    return;
  }
  Say(std::string("Start your ") + ProtocolName(p) + " download now." +
      (p == Protocol::kKermit ? "\r\n" : " (Ctrl-X five times cancels.)\r\n"));
  std::vector<std::string> hosts;
  for (const DownloadChoice& c : chosen) hosts.push_back(c.host);
  ProgramRun run = SenderRun(p, setup_.settings, hosts);
  std::string outcome;
  std::vector<bool> settled(chosen.size(), false);
  std::size_t booked = 0;
  // Each file is booked as soon as the sender has it through, so a session cut short has
  // booked it.
  auto book = [&](const std::vector<ReportedFile>& reported, bool ended) {
    std::vector<SentFile> sent = SentFiles(chosen, reported, ended);
    for (; booked < sent.size(); ++booked) {
      settled[sent[booked].choice] = true;
      if (!Sent(chosen[sent[booked].choice], sent[booked], &outcome)) {
        allowance_left_ += chosen[sent[booked].choice].size;
      }
    }
  };
  ReportFollower follower(p);
  RelayLimits limits{deadline_, setup_.settings.idle, true, GoesBlockByBlock(p)};
  ReportWatcher watcher = follower.Follow([&](std::string_view report) {
    std::vector<ReportedFile> reported = ParseSent(p, report);
    book(reported, false);
    if (!reported.empty() && !reported.back().unopened && !reported.back().finished) {
      screen_.Status(ProgressText(false, reported.back()));
    }
  });
  RelayEnd end = RunRelayed(line_, run.program, run.args, ".", limits, watcher);
  if (!end.started) outcome += "The sending program could not be started.\r\n";
  book(ParseSent(p, follower.Kept(end.report)), true);
  // What was chosen but never reached is the caller's allowance again.
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (settled[i]) continue;
    allowance_left_ += chosen[i].size;
    std::string line = BaseName(chosen[i].dos_path) +
                       (RegularFileSize(chosen[i].host) ? ": not sent" : ": not found");
    screen_.Line(line);
    outcome += line + "\r\n";
  }
  if (end.line_lost) end_ = SessionEnd::kLineLost;
  SettleLine();
  Say(outcome);
}

bool Session::Sent(const DownloadChoice& choice, const SentFile& sent, std::string* outcome) {
  std::string line;
  if (sent.gone) {
    line = BaseName(choice.dos_path) + ": not found";
  } else {
    Record(kSent, choice.dos_path, sent.status);
    line = OutcomeText(choice.dos_path, sent.status, false);
    line.resize(line.size() - 2);
  }
  screen_.Line(line);
  *outcome += line + "\r\n";
  return !sent.gone && sent.status == kTransferred;
}

}  // namespace tarvik::zmodem
