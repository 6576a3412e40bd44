#include "zmodem/session.h"

#include "board/transfer_log_record.h"
#include "platform/caller_connection.h"
#include "platform/dos_path.h"
#include "platform/host_dir.h"
#include "platform/relayed_child.h"
#include "platform/stop_signals.h"
#include "zmodem/dos_name.h"
#include "zmodem/uploads.h"

namespace tarvik::zmodem {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t kNameCapacity = 79;
// The door books at most 60 files a direction; a record after that is never read, so a file
// sent after it would be free and a file received after it unlisted.
constexpr std::size_t kMostBooked = 60;
constexpr auto kSettleQuiet = milliseconds(700);
constexpr auto kSettleMost = std::chrono::seconds(5);

const char* const kMenu =
    "\r\n"
    "U) Upload files   D) Download files   Q) Quit\r\n"
    "Your choice: ";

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

}  // namespace

Session::Session(CallerConnection& line, const SessionSetup& setup, TransferLogWriter& log)
    : line_(line),
      setup_(setup),
      log_(log),
      notes_(setup.text_log_file),
      deadline_(steady_clock::now() + std::chrono::minutes(setup.request.minutes)),
      allowance_left_(setup.request.allowance) {}

SessionEnd Session::Run() {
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

void Session::Record(char direction, const std::string& dos_path, char status) {
  if (!log_.Add(direction, dos_path, status)) end_ = SessionEnd::kLogFailed;
  if (status == kTransferred) ++(direction == kReceived ? booked_up_ : booked_down_);
  if (status == kAborted)
    notes_.Note(dos_path, direction == kReceived ? "upload aborted" : "download aborted");
  if (status == kDuplicate) notes_.Note(dos_path, "duplicate upload not kept");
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
  std::optional<std::string> scratch;
  if (!dir.drive_unmapped) scratch = MakeScratchDirectory(dir.host);
  if (!scratch) {
    Say("Uploads are not possible at the moment.\r\n");
    return;
  }
  Say("Start your ZMODEM upload now. (Ctrl-X five times cancels.)\r\n");
  // -R: no paths, no subdirectories, no dot files; -b: every byte as it comes. (rz's
  // --syslog crashes in Debian's build, so it is never asked for.)
  RelayEnd end = RunRelayed(line_, setup_.settings.rz, {"-vv", "-b", "-R"}, *scratch,
                            {deadline_, setup_.settings.idle, false});
  std::string outcome = end.started ? "" : "The receiving program could not be started.\r\n";
  UploadDirectory target{setup_.upload_directory, dir.host, BoardListingNames()};
  // The transfer program's text log may lie there too; the door appends to it.
  ResolvedPath text_log = ResolveDosPath(setup_.text_log_file);
  std::size_t slash = text_log.host.find_last_of('/');
  if (!setup_.text_log_file.empty() && slash != std::string::npos &&
      text_log.host.substr(0, slash) == dir.host) {
    target.reserved.push_back(DosNameFor(text_log.host.substr(slash + 1)));
  }
  for (const ReceivedFile& f : ReceivedFiles(*scratch, end)) {
    if (BookFull()) {
      outcome += DosNameFor(f.name) + ": one file too many for this session, not kept\r\n";
      continue;  // removed with the scratch directory
    }
    FiledFile filed = FileUpload(f, target, &stored_);
    Record(kReceived, filed.dos_path, filed.status);
    outcome += OutcomeText(filed.dos_path, filed.status, true);
  }
  RemoveHostTree(*scratch);
  if (end.line_lost) end_ = SessionEnd::kLineLost;
  SettleLine();
  Say(outcome);
}

std::vector<DownloadChoice> Session::AskForFiles() {
  std::vector<DownloadChoice> chosen;
  Say("Type the names of the files you want, one a line; an empty line ends the list.\r\n");
  while (booked_down_ + chosen.size() < kMostBooked) {
    Say("File: ");
    std::optional<std::string> name = ReadLine(kNameCapacity);
    if (!name || name->empty()) break;
    DownloadChoice choice;
    Refusal refusal = FindDownload(*name, setup_.download_directories, allowance_left_, &choice);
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
  RelayEnd end =
      RunRelayed(line_, setup_.settings.sz, args, ".", {deadline_, setup_.settings.idle, true});
  std::string outcome = end.started ? "" : "The sending program could not be started.\r\n";
  std::vector<SentFile> sent = SentFiles(chosen, end.report);
  for (const SentFile& s : sent) {
    Record(kSent, s.dos_path, s.status);
    outcome += OutcomeText(s.dos_path, s.status, false);
  }
  // What was chosen but not sent is the caller's allowance again.
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (i >= sent.size() || sent[i].status != kTransferred) allowance_left_ += chosen[i].size;
  }
  if (end.line_lost) end_ = SessionEnd::kLineLost;
  SettleLine();
  Say(outcome);
}

}  // namespace tarvik::zmodem
