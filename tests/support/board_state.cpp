/*
 * Snapshots a shared board and judges later snapshots against it. CaptureState gathers the bytes,
 * WholeStateBetween compares three such states file by file through JudgeFile, and SessionBooked
 * checks a live board against the lines one session must leave. CountTypicalSession supplies the
 * before and after states of a complete run, along with its operation counts. The judging
 * functions return the first problem found as text, or an empty string.
 */
#include "support/board_state.h"

#include <set>
#include <vector>

namespace tarvik::test {
namespace {

// A listing line's name, which a counter update keeps; a log line is its own key.
std::string Key(const std::string& line) {
  // "A.ZIP 3" gives "A.ZIP". Without a space `find` returns npos, and the whole line becomes the
  // key.
  return line.substr(0, line.find(' '));
}

std::string JudgeFile(const std::string& name, const std::string& old_bytes,
                      const std::string& new_bytes, const std::string& now_bytes) {
  bool whole = true;
  std::vector<std::string> now = SplitCrLf(now_bytes, &whole);
  if (!whole) return name + ": torn last line '" + now.back() + "'";
  bool ignored = true;
  std::vector<std::string> old_lines = SplitCrLf(old_bytes, &ignored);
  std::vector<std::string> new_lines = SplitCrLf(new_bytes, &ignored);
  // Lines from either state are allowed, so a run stopped halfway passes. With "A.ZIP 1" before
  // and "A.ZIP 2" after, either line is accepted, while "A.ZIP 3" is unexpected.
  std::set<std::string> allowed(old_lines.begin(), old_lines.end());
  allowed.insert(new_lines.begin(), new_lines.end());
  std::set<std::string> seen;
  std::set<std::string> keys;
  for (const std::string& line : now) {
    if (!allowed.count(line)) return name + ": unexpected line '" + line + "'";
    if (!seen.insert(line).second) return name + ": doubled line '" + line + "'";
    keys.insert(Key(line));
  }
  // An old line may go only if a line with the same key stands in its place. New lines that are
  // absent are not reported, since the run may have stopped before adding them.
  for (const std::string& line : old_lines) {
    if (!seen.count(line) && !keys.count(Key(line))) {
      return name + ": lost line '" + line + "'";
    }
  }
  return "";
}

}  // namespace

BoardState CaptureState(const SharedBoard& shared, int node) {
  BoardState state;
  for (const std::string& file : SharedBoard::ShareNames()) {
    // The files are read one after another, so a node writing meanwhile could mix different
    // moments in one snapshot.
    state.files[file] = shared.board.dir.Read(file);
  }
  state.caller_record = shared.CallerRecordOf(node);
  return state;
}

std::string WholeStateBetween(const BoardState& old_state, const BoardState& new_state,
                              const BoardState& now) {
  // The caller record has no state between: it must equal one of the two byte for byte.
  if (now.caller_record != old_state.caller_record &&
      now.caller_record != new_state.caller_record) {
    return "caller record neither old nor new (" + std::to_string(now.caller_record.size()) +
           " bytes)";
  }
  for (const auto& [name, bytes] : now.files) {
    // `at` throws when a name is absent, so both reference states must hold every file that `now`
    // holds.
    std::string wrong = JudgeFile(name, old_state.files.at(name), new_state.files.at(name), bytes);
    if (!wrong.empty()) return wrong;
  }
  return "";
}

std::string SessionBooked(const SharedBoard& shared, int node, int tag) {
  for (const std::string& file : SharedBoard::ShareNames()) {
    bool whole = true;
    std::vector<std::string> lines = SplitCrLf(shared.board.dir.Read(file), &whole);
    if (!whole) return file + ": torn last line '" + lines.back() + "'";
    std::set<std::string> seen;
    for (const std::string& line : lines) {
      if (!seen.insert(line).second) return file + ": doubled line '" + line + "'";
    }
    // Only this session's lines are required; other lines in the file pass as long as none is
    // doubled.
    for (const std::string& line : SharedBoard::SessionLines(file, node, tag)) {
      if (!seen.count(line)) return file + ": missing line '" + line + "'";
    }
  }
  return "";
}

CountedSession CountTypicalSession() {
  CountedSession counted;
  SharedBoard shared(1);
  shared.PrepareSession(1, 1);
  // Captured after PrepareSession, so the difference between the two states comes from the run
  // alone and not from its preparation.
  counted.old_state = CaptureState(shared, 1);
  std::string trace = shared.board.dir / "trace.txt";
  counted.exit_code = shared.RunNode(1, {{"TARVIK_FAULT_TRACE", trace}}).exit_code;
  counted.new_state = CaptureState(shared, 1);
  std::string lines = ReadHostFile(trace);
  for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
    // The first word of each trace line is the kind: "open a", "read a", "open b" on three lines
    // count as open 2, read 1.
    ++counted.operations[lines.substr(at, lines.find(' ', at) - at)];
  }
  return counted;
}

int LastRecordedFailure(const std::string& errors_dat) {
  const std::string marker = "Error Code Generated: ";
  // Searching from the end finds the newest entry: with 5 and then 103 recorded, the result is
  // 103.
  std::size_t at = errors_dat.rfind(marker);
  if (at == std::string::npos) return -1;
  return std::atoi(errors_dat.c_str() + at + marker.size());
}

}  // namespace tarvik::test
