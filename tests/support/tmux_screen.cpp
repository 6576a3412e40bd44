/*
 * Drives a tmux server of its own through shell commands and reads its pane back as text. The
 * constructor only picks the socket name; Start brings up the session and has to come before any
 * read, and the destructor ends the server.
 */
#include "support/tmux_screen.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

namespace tarvik::test {
namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

TmuxScreen::TmuxScreen() {
  static std::atomic<int> sessions{0};
  socket_ = "tarvik-test-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
}

TmuxScreen::~TmuxScreen() {
  Tmux("kill-server");
}

std::string TmuxScreen::Tmux(const std::string& args) {
  // The empty configuration file keeps the user's own tmux settings from changing the result.
  return Shell("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_ + " " + args + " 2>&1");
}

void TmuxScreen::Start(const std::string& command, int columns, int rows, const std::string& cwd) {
  std::string quoted = "'";
  // Inside single quotes a quote must close, be escaped and reopen: it's becomes 'it'\''s'.
  for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       cwd + " " + quoted);
}

std::vector<std::string> TmuxScreen::Rows() {
  std::vector<std::string> rows;
  std::istringstream in(Tmux("capture-pane -p"));
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

std::vector<std::string> TmuxScreen::WaitFor(
    const std::function<bool(const std::vector<std::string>&)>& done) {
  std::vector<std::string> rows = Rows();
  // At most 100 pauses of 100 ms. The last rows come back even if the condition never held, so the
  // caller has to check them.
  for (int i = 0; i < 100 && !done(rows); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rows = Rows();
  }
  return rows;
}

int TmuxScreen::CursorX() {
  // The leading 0 turns an empty answer into 0 where stoi would throw; "12" becomes "012", still
  // read as decimal 12.
  return std::stoi("0" + Trimmed(Tmux("display -p '#{cursor_x}'")));
}

int TmuxScreen::CursorY() {
  return std::stoi("0" + Trimmed(Tmux("display -p '#{cursor_y}'")));
}

std::string TmuxScreen::Title() {
  return Trimmed(Tmux("display -p '#{pane_title}'"));
}

}  // namespace tarvik::test
