// Judging a board after a run that may have been cut short: every shared file and a node's
// caller record must be exactly as before, exactly as after a whole run, or a whole state
// between (some lines added, some counters raised), with no line lost, doubled or torn.
#pragma once

#include <map>
#include <string>

#include "support/shared_board.h"

namespace tarvik::test {

struct BoardState {
  std::map<std::string, std::string> files;  // board-relative name -> bytes
  std::string caller_record;
};

BoardState CaptureState(const SharedBoard& shared, int node);

// Empty when `now` is a whole state between `old_state` and `new_state`; else what is wrong.
std::string WholeStateBetween(const BoardState& old_state, const BoardState& new_state,
                              const BoardState& now);

// Empty when every shared file is whole (no torn or doubled line) and holds every line that
// node's session `tag` books; else what is wrong.
std::string SessionBooked(const SharedBoard& shared, int node, int tag);

// A typical session (node 1's session 1 on a fresh one-node board) run once whole, with its
// file operations counted by kind ("open", "read", ...).
struct CountedSession {
  BoardState old_state;
  BoardState new_state;
  std::map<std::string, int> operations;
  int exit_code = -1;
};
CountedSession CountTypicalSession();

// The last failure number Errors.Dat records, -1 when it records none.
int LastRecordedFailure(const std::string& errors_dat);

}  // namespace tarvik::test
