// tarvik-zmodem: the door's transfer program for Linux boards. It takes the command tail the
// door builds, offers the caller a menu on the line, does the transfers with the caller's
// choice of protocol (lrzsz's programs, gkermit), and leaves the door its binary transfer log.
// Exit codes, as the door reads them (board/transfer_exit.h):
//   0    the session ended (the caller chose Q, the time was up, the caller was idle, or the
//        session had as many files as the door books)
//   1    the line was lost, or a signal (SIGTERM, SIGHUP, SIGINT) stopped the session; what
//        was done before is in the log
//   103  the caller's line cannot be found or opened ("Can NOT Establish Connection!")
//   104  the command line, the settings or a file the program needs is wrong (on stderr)
#include <cstdio>
#include <string>
#include <vector>

#include "board/bimodem_fields.h"
#include "board/caller_record.h"
#include "board/file_names.h"
#include "board/path_list.h"
#include "board/transfer_exit.h"
#include "board/zmodem_protocols.h"
#include "platform/line/caller_connection.h"
#include "platform/os/stop_signals.h"
#include "platform/process/relayed_child.h"
#include "util/record_file.h"
#include "util/run_end.h"
#include "util/strings.h"
#include "util/text_file.h"
#include "zmodem/refusal.h"
#include "zmodem/session.h"
#include "zmodem/write_config.h"

namespace tarvik::zmodem {
namespace {

constexpr const char* kVersion = "tarvik-zmodem 2.1";

constexpr const char* kHelp =
    "Usage: tarvik-zmodem /C CONFIG /^P LOG /B SPEED /S BYTES /T MINUTES /E0 /F\n"
    "       tarvik-zmodem --write-config FILE UPLOAD-DIR TEXT-LOG\n"
    "       tarvik-zmodem --help | --version\n"
    "\n"
    "The door's transfer program for Linux boards: started by the door with the command tail\n"
    "it builds, it offers the caller a menu (U upload, D download, Q quit) and a choice of\n"
    "protocol (ZMODEM, YMODEM, XMODEM, Kermit), transfers with lrzsz and gkermit, and leaves\n"
    "the door its transfer log. (/^P is a slash and the byte 0x10.)\n"
    "\n"
    "  --write-config  writes the upload directory (offset 121) and the text log (offset 201)\n"
    "                  into the configuration file FILE, as the door reads them; other bytes\n"
    "                  of an existing FILE stay; TEXT-LOG '' means no text log\n"
    "\n"
    "Environment: TARVIK_DRIVE_X, TARVIK_FOSSIL_COMn and TARVIK_COMn as for the door;\n"
    "TARVIK_ZMODEM_PORT, TARVIK_ZMODEM_PATHS, TARVIK_ZMODEM_IDLE, TARVIK_ZMODEM_PROTOCOLS,\n"
    "TARVIK_ZMODEM_RZ, _SZ, _RB, _SB, _RX, _SX, TARVIK_ZMODEM_KERMIT, TARVIK_ZMODEM_HOLD_DAYS\n"
    "and TARVIK_ZMODEM_HOLD_MB. See tarvik-zmodem(1).\n";

// The upload directory and the text log, read as the door reads them.
std::optional<BiModemSettings> ReadConfigFile(const std::string& dos_path) {
  RecordFile cfg;
  if (RecordFile::Open(dos_path, 1, OpenMode::kRead, &cfg) != kDosOk) return std::nullopt;
  BiModemSettings settings = ReadBiModemSettingsFrom(cfg);
  cfg.Close();
  return settings;
}

// The directories of the path list, as the door wrote them, without a trailing backslash.
std::vector<std::string> ReadPathList(const std::string& dos_path) {
  TextReader list;
  if (dos_path.empty() || TextReader::Open(dos_path, &list) != kDosOk) return {};
  std::vector<std::string> dirs = PathListDirectories(list);
  list.Close();
  return dirs;
}

// The caller's name from the caller record the door keeps in the working directory; empty
// when there is none (a cut-off upload is then not held for resuming).
std::string ReadCallerName() {
  RecordFile record;
  if (RecordFile::Open(kExitInfoFile, CallerRecord::kSize, OpenMode::kRead, &record) != kDosOk) {
    return {};
  }
  CallerRecord caller;
  bool read = record.TryRead(caller.bytes());
  record.Close();
  return read ? caller.UserName() : std::string();
}

int Run(const std::vector<std::string>& args) {
  // The door never passes these words, so they cannot be mistaken for its command tail.
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("%s\n", kVersion);
    return 0;
  }
  if (!args.empty() && args[0] == "--write-config") {
    return WriteConfigFile(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  SessionSetup setup;
  std::string error;
  auto request = ParseCommandTail(args, &error);
  if (!request) return Refuse(error);
  setup.request = *request;
  auto settings = ReadSettings(&error);
  if (!settings) return Refuse(error);
  setup.settings = *settings;
  auto fields = ReadConfigFile(setup.request.config_file);
  if (!fields) return Refuse("cannot read " + setup.request.config_file);
  setup.upload_directory = fields->upload_directory;
  setup.text_log_file = fields->text_log_file;
  setup.download_directories = ReadPathList(setup.settings.path_list_file);
  setup.protocols = OfferedProtocols(setup.settings).offered;
  setup.caller_name = ReadCallerName();

  auto line = CallerConnection::Open(
      setup.settings.port,
      static_cast<uint16_t>(setup.request.speed > 65535 ? 0 : setup.request.speed));
  if (!line) {
    std::fprintf(stderr, "tarvik-zmodem: no line to the caller on COM%d\n", setup.settings.port);
    return transfer_exit::kNoConnection;
  }
  TransferLogWriter log;
  if (log.Create(setup.request.log_name) != kDosOk) {
    return Refuse("cannot create the transfer log " + setup.request.log_name);
  }
  SessionEnd end = Session(*line, setup, log).Run();
  if (log.Close() != kDosOk || end == SessionEnd::kLogFailed) {
    return Refuse("cannot write the transfer log " + setup.request.log_name);
  }
  bool cut_short = end == SessionEnd::kLineLost || end == SessionEnd::kStopped;
  return cut_short ? transfer_exit::kCutShort : transfer_exit::kEnded;
}

}  // namespace
}  // namespace tarvik::zmodem

int main(int argc, char** argv) {
  // A caller who hangs up must not end the program before it has written its log.
  tarvik::IgnoreBrokenPipes();
  tarvik::InstallStopSignals();
  try {
    return tarvik::zmodem::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tarvik::RunFailure& failure) {
    return tarvik::zmodem::Refuse("file failure " + std::to_string(failure.code));
  }
}
