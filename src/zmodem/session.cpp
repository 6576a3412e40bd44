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
#include "zmodem/log_path.h"
#include "zmodem/uploads.h"

#include <functional>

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
class ReportFollower {
 public:
  template <typename Read>
  ReportWatcher Follow(Read read) {
    return [this, read](std::string_view chunk) {
      report_ += chunk;
      auto now = steady_clock::now();
      if (chunk.find('\n') == std::string_view::npos && now - last_ < kProgressEvery) return;
      last_ = now;
      read(WholePieces(report_));
    };
  }

 private:
  std::string report_;
  steady_clock::time_point last_{};
};

}  // namespace

Session::Session(CallerConnection& line, const SessionSetup& setup, TransferLogWriter& log)
    : line_(line),
      setup_(setup),
      log_(log),
      notes_(setup.text_log_file),
      deadline_(steady_clock::now() + std::chrono::minutes(setup.request.minutes)),
      allowance_left_(setup.request.allowance) {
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
  }
  Say("\r\ntarvik-zmodem: ZMODEM file transfers\r\n");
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
    if (*key == 'U') Upload();
    if (*key == 'D') Download();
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

void Session::Upload() {
  ResolvedPath dir = ResolveDosPath(setup_.upload_directory);
  std::optional<ScratchDirectory> scratch =
      dir.drive_unmapped ? std::nullopt : ScratchDirectory::Make(dir.host);
  if (!scratch) {
    Say("Uploads are not possible at the moment.\r\n");
    return;
  }
  Say("Start your ZMODEM upload now. (Ctrl-X five times cancels.)\r\n");
  upload_dir_ = UploadDirectoryFor(setup_.upload_directory, dir.host, OwnFiles(setup_));
  std::string outcome;
  std::size_t settled = 0;
  ReportFollower follower;
  RelayLimits limits{deadline_, setup_.settings.idle, false};
  // rz goes on to a file only once the one before is whole: that one is filed and booked
  // then, so a session that is cut short has booked what it had.
  ReportWatcher watcher = follower.Follow([&](std::string_view report) {
    std::vector<ReportedFile> reported = ParseReceiveReport(report);
    for (; settled + 1 < reported.size(); ++settled) {
      outcome += FileOne(NamedFile(scratch->path(), reported[settled], false));
    }
    if (!reported.empty()) screen_.Status(ProgressText(true, reported.back()));
  });
  // -R: no paths, no subdirectories, no dot files; -b: every byte as it comes. (rz's
  // --syslog crashes in Debian's build, so it is never asked for.)
  RelayEnd end =
      RunRelayed(line_, setup_.settings.rz, {"-vv", "-b", "-R"}, scratch->path(), limits, watcher);
  if (!end.started) outcome += "The receiving program could not be started.\r\n";
  bool whole_run = end.exited && end.exit_code == 0 && !end.line_lost && !end.stopped;
  std::vector<ReportedFile> reported = ParseReceiveReport(end.report);
  for (; settled < reported.size(); ++settled) {
    outcome += FileOne(NamedFile(scratch->path(), reported[settled], whole_run));
  }
  for (const ReceivedFile& f : UnnamedFiles(scratch->path(), reported, whole_run)) {
    outcome += FileOne(f);
  }
  RemoveHostTree(scratch->path());
  if (end.line_lost) end_ = SessionEnd::kLineLost;
  SettleLine();
  Say(outcome);
}

std::string Session::FileOne(const ReceivedFile& file) {
  std::string line;
  if (BookFull()) {
    // The door reads no record past its 60th, so this one would lie unlisted.
    RemoveHostFile(file.host);
    std::string dos_path = LogPathFor(upload_dir_.dos, upload_dir_.host, DosNameFor(file.name));
    Record(kReceived, dos_path, kAborted, "upload past the session's 60 files not kept");
    line = DosNameFor(file.name) + ": one file too many for this session, not kept";
  } else {
    FiledFile filed = FileUpload(file, upload_dir_, &stored_);
    Record(kReceived, filed.dos_path, filed.status);
    line = OutcomeText(filed.dos_path, filed.status, true);
    line.resize(line.size() - 2);
  }
  screen_.Line(line);
  return line + "\r\n";
}

std::vector<DownloadChoice> Session::AskForFiles() {
  std::vector<DownloadChoice> chosen;
  Say("Type the names of the files you want, one a line; an empty line ends the list.\r\n");
  for (;;) {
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
  }
  return chosen;
}

void Session::Download() {
  std::vector<DownloadChoice> chosen = AskForFiles();
  if (end_) return;
  if (chosen.empty()) {
    Say("Nothing to send.\r\n");
    return;
  }
  Say("Start your ZMODEM download now. (Ctrl-X five times cancels.)\r\n");
  // sz -s crashes in Debian's build, so it is never asked for.
  std::vector<std::string> args{"-vv", "-b", "--"};
  for (const DownloadChoice& c : chosen) args.push_back(c.host);
  std::string outcome;
  std::vector<bool> settled(chosen.size(), false);
  std::size_t booked = 0;
  // Each file is booked as soon as sz has it through, so a session cut short has booked it.
  auto book = [&](std::string_view report, bool ended) {
    std::vector<SentFile> sent = SentFiles(chosen, report, ended);
    for (; booked < sent.size(); ++booked) {
      settled[sent[booked].choice] = true;
      if (!Sent(chosen[sent[booked].choice], sent[booked], &outcome)) {
        allowance_left_ += chosen[sent[booked].choice].size;
      }
    }
  };
  ReportFollower follower;
  RelayLimits limits{deadline_, setup_.settings.idle, true};
  ReportWatcher watcher = follower.Follow([&](std::string_view report) {
    book(report, false);
    std::vector<ReportedFile> reported = ParseSendReport(report);
    if (!reported.empty() && !reported.back().unopened && !reported.back().finished) {
      screen_.Status(ProgressText(false, reported.back()));
    }
  });
  RelayEnd end = RunRelayed(line_, setup_.settings.sz, args, ".", limits, watcher);
  if (!end.started) outcome += "The sending program could not be started.\r\n";
  book(end.report, true);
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
