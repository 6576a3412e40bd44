#include "zmodem/write_config.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "board/bimodem_fields.h"
#include "platform/files/dos_path.h"
#include "platform/files/drive_map.h"
#include "platform/files/file.h"
#include "platform/files/whole_file.h"
#include "platform/host/host_path.h"
#include "platform/host/regular_file.h"
#include "util/record_file.h"
#include "util/strings.h"
#include "zmodem/refusal.h"

namespace tarvik::zmodem {

namespace {

void Warn(const std::string& what) {
  std::fprintf(stderr, "tarvik-zmodem: warning: %s\n", what.c_str());
}

// The operator's words as they are, but never a control character raw on the terminal.
std::string Shown(std::string_view text) {
  return EscapedControls(text);
}

bool NamesAFolder(std::string_view path) {
  char last = path.back();
  return last == '\\' || last == '/' || last == ':';
}

// Why FILE cannot be written where it names, before anything is written; empty when it can.
// *bytes gets what an existing file holds.
std::string TargetProblem(const std::string& path, const ResolvedPath& where,
                          std::vector<uint8_t>* bytes) {
  if (where.drive_unmapped) {
    char letter = UpCaseChar(path[0]);
    return "drive " + std::string(1, letter) + ": is not mapped (set " + DriveVariable(letter) +
           " to its folder)";
  }
  WholeFileTarget target = InspectWholeFileTarget(where.host);
  switch (target.kind) {
    case WholeFileTarget::Kind::kMissing:
      return "";
    case WholeFileTarget::Kind::kFolderMissing:
      return "its folder " + Shown(path.substr(0, path.find_last_of("\\/:") + 1)) +
             " does not exist (" + Shown(HostParentOf(where.host)) + ")";
    case WholeFileTarget::Kind::kLink:
      // Writing through the link would change a file of other nodes, or of nobody's board,
      // without their knowing; replacing the link would leave those nodes the old values.
      return "a symbolic link to " + Shown(target.link_target) +
             ", not replaced and not written through: write that file itself, and every node "
             "that links to it reads the new values";
    case WholeFileTarget::Kind::kOther:
      return target.what + ", not a file";
    case WholeFileTarget::Kind::kRegular:
      break;
  }
  if (!target.readable) return "cannot be read (" + Shown(where.host) + " is not readable)";
  if (!target.writable) return "not writable (" + Shown(where.host) + ")";
  std::optional<std::string> held = ReadRegularFile(where.host);
  if (!held) return "cannot be read (" + Shown(where.host) + ")";
  bytes->assign(held->begin(), held->end());
  return "";
}

// A board whose upload directory is missing loses nothing yet, but no caller can upload.
void WarnOfMissingUploadDirectory(const std::string& dir) {
  ResolvedPath where = ResolveDosPath(dir);
  if (where.drive_unmapped) {
    Warn("the upload directory " + Shown(dir) + " is on a drive that is not mapped (set " +
         DriveVariable(UpCaseChar(dir[0])) + "); uploads are not possible until it is");
  } else if (!HostDirectoryExists(where.host)) {
    Warn("the upload directory " + Shown(dir) + " does not exist (" + Shown(where.host) +
         "); uploads are not possible until it does");
  }
}

}  // namespace

int WriteConfigFile(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    return Refuse("usage: tarvik-zmodem --write-config FILE UPLOAD-DIR TEXT-LOG");
  }
  const std::string& path = args[0];
  if (path.empty()) return Refuse("FILE is empty: name the configuration file");
  if (NamesAFolder(path)) return Refuse(Shown(path) + " names a folder, not a file");
  // No DOS name holds one, and the door reads line 4 only up to one.
  if (EscapedControls(path) != path) {
    return Refuse("FILE holds a control character: " + Shown(path));
  }
  BiModemSettings wanted{args[1], args[2]};
  std::string upload_directory = UploadDirectoryFrom(wanted.upload_directory);
  if (upload_directory.empty()) {
    return Refuse("the upload directory must not be empty");
  }
  const std::pair<const char*, const std::string*> fields[] = {
      {"the upload directory", &wanted.upload_directory}, {"the text log", &wanted.text_log_file}};
  for (const auto& [what, value] : fields) {
    std::string problem = SettingFieldProblem(*value);
    if (!problem.empty()) return Refuse(std::string(what) + " " + problem + ": " + Shown(*value));
  }
  ResolvedPath where = ResolveDosPath(path);
  std::vector<uint8_t> bytes;
  if (std::string problem = TargetProblem(path, where, &bytes); !problem.empty()) {
    return Refuse(Shown(path) + ": " + problem);
  }
  std::vector<uint8_t> next = WithBiModemSettings(bytes, wanted);
  WholeFileWrite written = ReplaceWholeFile(
      where.host, std::string_view(reinterpret_cast<const char*>(next.data()), next.size()));
  if (!written.ok) return Refuse("cannot write " + Shown(path) + ": " + written.cause);
  // Read back as the door reads it, and said as the door will take it.
  RecordFile cfg;
  if (RecordFile::Open(path, 1, OpenMode::kRead, &cfg) != kDosOk) {
    return Refuse("cannot read " + Shown(path) + " back");
  }
  BiModemSettings read = ReadBiModemSettingsFrom(cfg);
  cfg.Close();
  std::printf("%s: upload directory %s, text log %s\n", Shown(path).c_str(),
              read.upload_directory.c_str(),
              read.text_log_file.empty() ? "none" : read.text_log_file.c_str());
  WarnOfMissingUploadDirectory(read.upload_directory);
  return 0;
}

}  // namespace tarvik::zmodem
