// A board whose nodes share its file areas and logs, for the tests of many doors at once,
// of faults, of full disks and of kills. Node n works in C:\NODEn\ with its own caller and
// transfer log; all nodes upload into C:\UP\, download from C:\UP\ and C:\FILES\, and share
// the transfer program's text log and the system log.
//
// The typical session of a node: 4 uploads (one private), 3 downloads with counters:
//   C:\UP\TnnNmA.ZIP "Game", TnnNmB.ZIP "/Secret", TnnNmC.ARC "Archive", TnnNmD.TXT "Text"
//   (nn the session's tag, m the node), and the downloads C:\FILES\DOC1.TXT,
//   C:\FILES\DOC2.TXT and C:\UP\COMMON.ZIP.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/bbs_fixture.h"

namespace tarvik::test {

class SharedBoard {
 public:
  explicit SharedBoard(int nodes);

  BbsFixture board;  // drive C and the shared files
  int nodes;

  static std::string NodeDir(int node) { return "NODE" + std::to_string(node); }
  // Writes node's scenario for session `tag` (0 to 23, unique on the board).
  void PrepareSession(int node, int tag);
  // Puts the files node's session `tag` receives in place beforehand, as the transfer
  // program will write them, so that the session needs no new room for them.
  void PlaceSessionFiles(int node, int tag);
  // Starts node's door; `env` adds to its environment.
  // `lent` passes descriptors on as ProcessOptions::inherit does.
  StartedProcess StartNode(int node, const std::map<std::string, std::string>& env = {},
                           const std::vector<std::pair<int, int>>& lent = {});
  ProcessResult RunNode(int node, const std::map<std::string, std::string>& env = {});

  // The lines every listed session adds to each shared file (CR LF taken off), and the lines
  // the board started with.
  static std::vector<std::string> SessionLines(const std::string& file, int node, int tag);
  static const std::vector<std::string>& ShareNames();  // the shared files, board-relative
  std::vector<std::string> StartLines(const std::string& file) const;
  // The caller record a node's session starts with.
  std::string CallerRecordOf(int node) const {
    return board.dir.Read(NodeDir(node) + "/ExitInfo.BBS");
  }
};

// The lines of a text file; `whole` is false when the last line has no CR LF (a torn line).
std::vector<std::string> SplitCrLf(const std::string& bytes, bool* whole);

}  // namespace tarvik::test
