// A real terminal emulator for end-to-end tests of the local screen: a detached tmux session
// of a given size running a shell command, read back as its rows, cursor and title.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarvik::test {

class TmuxScreen {
 public:
  TmuxScreen();
  ~TmuxScreen();
  TmuxScreen(const TmuxScreen&) = delete;
  TmuxScreen& operator=(const TmuxScreen&) = delete;

  // Starts `command` (run by the shell) in a session of columns x rows in directory `cwd`.
  void Start(const std::string& command, int columns, int rows, const std::string& cwd);
  // The visible rows as text, one element each.
  std::vector<std::string> Rows();
  // Polls the screen until `done` holds for its rows (or about ten seconds pass); the rows.
  std::vector<std::string> WaitFor(
      const std::function<bool(const std::vector<std::string>&)>& done);
  // The cursor, 0-based.
  int CursorX();
  int CursorY();
  std::string Title();

 private:
  std::string Tmux(const std::string& args);
  std::string socket_;
};

}  // namespace tarvik::test
