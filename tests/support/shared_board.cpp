/*
 * Builds a board directory that several nodes share, and derives from one table of uploads and one
 * list of downloads both what a session does and which lines it should add to the shared files.
 * PrepareSession writes the scenario and has to run before StartNode starts the door on it;
 * SessionLines then gives the lines to compare with. Both number the records alike, uploads first,
 * so a change of order in one needs the same change in the other.
 */
#include "support/shared_board.h"

#include <cstdio>

namespace tarvik::test {
namespace {

std::string Two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Tag 7, node 3, letter A and .ZIP give T07N3A.ZIP. Tag and node together keep the names of
// different sessions apart in the one upload directory.
std::string UploadName(int node, int tag, char which, const char* ext) {
  std::string name = "T";
  name.append(Two(tag)).append("N").append(std::to_string(node));
  name.push_back(which);
  return name.append(ext);
}

struct Upload {
  char which;
  const char* ext;
  int bytes;
  const char* description;
};
// A leading slash marks a private upload, which SessionLines expects in UP/PFiles.BBS instead of
// UP/FILES.BBS.
constexpr Upload kUploads[] = {
    {'A', ".ZIP", 2048, "Game"},
    {'B', ".ZIP", 1024, "/Secret"},
    {'C', ".ARC", 3000, "Archive"},
    {'D', ".TXT", 500, "Text"},
};
constexpr const char* kDownloads[] = {"C:\\FILES\\DOC1.TXT", "C:\\FILES\\DOC2.TXT",
                                      "C:\\UP\\COMMON.ZIP"};

// Pads to 14 columns: T07N3A.ZIP has 10 characters and gets 4 spaces. A name of 14 or more gets
// none, so the description follows it directly.
std::string Padded(const std::string& name) {
  return name + std::string(name.size() < 14 ? 14 - name.size() : 0, ' ');
}

// Hours carry the session's tag, minutes the node, seconds the record: every time is unique.
std::string TimeOf(int node, int tag, int record) {
  // Node 3, tag 7 and record 5 give 07:03:05; the tag leads in the text although the node is the
  // first parameter.
  return Two(tag) + ":" + Two(node) + ":" + Two(record);
}

std::string CallerName(int node) {
  return "CALLER " + std::to_string(node);
}

}  // namespace

// Empty input gives no lines and counts as whole. "a", CR LF, "b" gives the lines a and b with
// whole false. A CR or LF standing alone stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& bytes, bool* whole) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  *whole = true;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      *whole = false;
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

SharedBoard::SharedBoard(int n) : nodes(n) {
  board.dir.Write("UP/FILES.BBS", "COMMON.ZIP    Shared file\r\n");
  board.dir.Write("UP/COMMON.ZIP", std::string(4096, 'c'));
  board.dir.Write("FILES/FILES.BBS", "DOC1.TXT      Doc one\r\nDOC2.TXT     [5] Doc two\r\n");
  board.dir.Write("FILES/DOC1.TXT", std::string(1024, 'd'));
  board.dir.Write("FILES/DOC2.TXT", std::string(2048, 'd'));
  board.dir.Write("BIMODEM/BIMODEM.LOG", "earlier line\r\n");
  board.dir.Write("LOGS/SYSTEM.LOG", "+ 12:00:00  board up\r\n");
  for (int node = 1; node <= nodes; ++node) {
    std::string d = NodeDir(node) + "/";
    std::vector<std::string> config = board.config;
    // Each node gets its own path list, C:\NODE2\PATHS.LST for node 2; the other configuration
    // lines are the same for all nodes.
    config[1] = "C:\\" + NodeDir(node) + "\\PATHS.LST";
    board.dir.Write(d + "Tarvik.Cfg", CrLfLines(config));
    CallerSpec caller = board.caller;
    caller.name = CallerName(node);
    caller.baud = 9600;
    caller.daily_limit_kb = 30000;
    board.dir.Write(d + "ExitInfo.BBS", MakeExitInfo(caller));
    board.dir.Write(d + "DorInfo1.Def", MakeDorInfo());
    board.dir.Write(d + "Files.RA", MakeFilesRa(board.areas));
  }
}

void SharedBoard::PrepareSession(int node, int tag) {
  std::string scenario;
  int record = 0;
  // The file lines for all uploads come before the first record line. The record counter then runs
  // through the uploads as 0 to 3 and on through the downloads as 4 to 6, which are the seconds
  // TimeOf expects.
  for (const Upload& u : kUploads) {
    std::string path = "C:\\UP\\" + UploadName(node, tag, u.which, u.ext);
    scenario += "file|" + path + "|" + std::to_string(u.bytes) + "\n";
  }
  for (const Upload& u : kUploads) {
    std::string path = "C:\\UP\\" + UploadName(node, tag, u.which, u.ext);
    scenario += "record|R| |15|4|1991|" + std::to_string(tag) + "|" + std::to_string(node) + "|" +
                std::to_string(record++) + "|" + path + "|" + u.description + "\n";
  }
  for (const char* path : kDownloads) {
    scenario += "record|S| |15|4|1991|" + std::to_string(tag) + "|" + std::to_string(node) + "|" +
                std::to_string(record++) + "|" + path + "|\n";
  }
  board.dir.Write(NodeDir(node) + "/SCENARIO.TXT", scenario);
}

void SharedBoard::PlaceSessionFiles(int node, int tag) {
  for (const Upload& u : kUploads) {
    board.dir.Write("UP/" + UploadName(node, tag, u.which, u.ext), std::string(u.bytes, 'x'));
  }
  constexpr std::size_t kRecords = std::size(kUploads) + std::size(kDownloads);
  // Four uploads and three downloads at 236 bytes each make 1652 zero bytes, so the log already
  // has its full size before the session starts.
  board.dir.Write(NodeDir(node) + "/T$R$V$K.TMP", std::string(236 * kRecords, '\0'));
}

StartedProcess SharedBoard::StartNode(int node, const std::map<std::string, std::string>& env,
                                      const std::vector<std::pair<int, int>>& lent) {
  ProcessOptions options;
  options.inherit = lent;
  options.cwd = board.dir / NodeDir(node);
  options.env["TARVIK_SIM_SCENARIO"] = board.dir / (NodeDir(node) + "/SCENARIO.TXT");
  options.env["TARVIK_SIM_ARGS"] = board.dir / (NodeDir(node) + "/sim-args.txt");
  // These entries go in last, so a test can replace the scenario or argument path set above.
  for (const auto& [name, value] : env) options.env[name] = value;
  return board.StartDoor({}, options);
}

ProcessResult SharedBoard::RunNode(int node, const std::map<std::string, std::string>& env) {
  StartedProcess p = StartNode(node, env);
  return FinishProcess(p);
}

const std::vector<std::string>& SharedBoard::ShareNames() {
  // SessionLines compares its file argument with these exact spellings. FILES/FILES.BBS is shared
  // too, but a session adds no lines to it.
  static const std::vector<std::string> names{"UP/FILES.BBS", "UP/PFiles.BBS", "FILES/FILES.BBS",
                                              "BIMODEM/BIMODEM.LOG", "LOGS/SYSTEM.LOG"};
  return names;
}

std::vector<std::string> SharedBoard::StartLines(const std::string& file) const {
  bool whole = true;
  return SplitCrLf(board.dir.Read(file), &whole);
}

std::vector<std::string> SharedBoard::SessionLines(const std::string& file, int node, int tag) {
  std::vector<std::string> lines;
  int record = 0;
  for (const Upload& u : kUploads) {
    std::string name = UploadName(node, tag, u.which, u.ext);
    std::string path = "C:\\UP\\" + name;
    // The counter moves on for every record, even one that adds no line to this file; otherwise
    // the times of later records would not match the scenario.
    std::string time = TimeOf(node, tag, record++);
    bool is_private = u.description[0] == '/';
    if (file == "UP/FILES.BBS" && !is_private) lines.push_back(Padded(name) + u.description);
    if (file == "UP/PFiles.BBS" && is_private) lines.push_back(Padded(name) + (u.description + 1));
    if (file == "BIMODEM/BIMODEM.LOG") {
      lines.push_back("15-Apr-91 " + time + " " + path + " - " + CallerName(node) + "  - BiModem");
    }
    if (file == "LOGS/SYSTEM.LOG") lines.push_back("> " + time + "  Upload [Bimodem] " + path);
  }
  for (const char* path : kDownloads) {
    std::string time = TimeOf(node, tag, record++);
    if (file == "BIMODEM/BIMODEM.LOG") {
      lines.push_back("15-Apr-91 " + time + " " + path + " - " + CallerName(node) + "  - BiModem");
    }
    if (file == "LOGS/SYSTEM.LOG") lines.push_back("> " + time + "  Download [Bimodem] " + path);
  }
  return lines;
}

}  // namespace tarvik::test
