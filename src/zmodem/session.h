// The caller's session with tarvik-zmodem: a menu on the line, U to upload (the program
// receives), D to download (the caller names files, then all are sent in one batch), Q to
// end, with the session's minutes, the download allowance and an idle limit enforced. After
// U or D the caller chooses the protocol among those the board offers.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/zmodem_protocols.h"
#include "zmodem/command_tail.h"
#include "zmodem/downloads.h"
#include "zmodem/held_parts.h"
#include "zmodem/lrzsz_report.h"
#include "zmodem/operator_screen.h"
#include "zmodem/settings.h"
#include "zmodem/text_log_notes.h"
#include "zmodem/transfer_log_writer.h"
#include "zmodem/uploads.h"

namespace tarvik {
class CallerConnection;
}

namespace tarvik::zmodem {

struct SessionSetup {
  TransferRequest request;
  Settings settings;
  std::string upload_directory;                   // a DOS path, from the configuration file
  std::string text_log_file;                      // likewise; empty: none
  std::vector<std::string> download_directories;  // DOS paths, from the path list
  std::vector<Protocol> protocols;                // offered, in order
  std::string caller_name;                        // from the caller record; empty: unknown
};

enum class SessionEnd { kCallerQuit, kTimeUp, kIdle, kLineLost, kLogFailed, kBookFull, kStopped };

class Session {
 public:
  Session(CallerConnection& line, const SessionSetup& setup, TransferLogWriter& log);
  SessionEnd Run();

 private:
  // The next menu key, or nothing when the session ends first (end_ says why).
  std::optional<char> ReadKey();
  // A typed line, echoed as it is typed; nothing when the session ends first. A line end that
  // comes first after a menu key is the key's own Enter (a terminal in line mode sends the key
  // with it, a caller in character mode may press it), not an empty answer.
  std::optional<std::string> ReadLine(std::size_t capacity);
  // Waits for the caller's next byte until the idle limit or the session's end.
  int NextByte();
  void Say(const std::string& text);
  bool TimeLeft();
  // After a transfer: what the caller's program still sends is not an answer to the menu.
  void SettleLine();

  // The protocol for the transfer the caller chose; nothing when none is offered or the
  // session ends first.
  std::optional<Protocol> ChooseProtocol();
  void Upload(Protocol p);
  void Download(Protocol p);
  // The name of an XMODEM upload, which the protocol does not carry; nothing: none.
  std::optional<std::string> AskUploadName();
  // The files the caller names for one batch (`most` of them), each checked as it is named.
  std::vector<DownloadChoice> AskForFiles(std::size_t most);
  // Files and books one received file as soon as its receiver has settled it; how it went,
  // for the caller. A ZMODEM file cut off is kept for the caller to resume.
  std::string FileOne(const ReceivedFile& file, Protocol p);
  // Books a file the receiver skipped for a name it already had in the batch.
  std::string SkippedOne(const std::string& name);
  // Books a file rz would not resume from the caller's held part, which is held again.
  std::string NotResumed(const std::string& scratch, const std::string& name);
  // Books one file sz has settled; false when it is still the caller's allowance.
  bool Sent(const DownloadChoice& choice, const SentFile& sent, std::string* outcome);
  // Records one file, with a text-log note for a file not kept or not sent whole (`note`, or
  // the usual one for its status); a log that cannot be written ends the session.
  void Record(char direction, const std::string& dos_path, char status, std::string_view note = {});
  bool BookFull() const;

  CallerConnection& line_;
  const SessionSetup& setup_;
  TransferLogWriter& log_;
  TextLogNotes notes_;
  OperatorScreen screen_;
  // Host paths of the board's logs: never offered for download, wherever they lie.
  std::vector<std::string> board_files_;
  std::chrono::steady_clock::time_point deadline_;
  uint64_t allowance_left_;
  HeldParts held_;
  UploadDirectory upload_dir_;       // of the batch in progress
  std::vector<std::string> stored_;  // host paths of this session's uploads
  // Files recorded as transferred, each direction: the door books at most 60 of either and
  // reads no record after that, so a session never goes past it.
  std::size_t booked_up_ = 0, booked_down_ = 0;
  std::optional<SessionEnd> end_;
  bool after_key_ = false;  // a menu key was the last byte taken
};

}  // namespace tarvik::zmodem
