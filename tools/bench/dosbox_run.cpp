/*
 * Times tarvik-dosbox running a DOS program that quits at once, then DOSBox alone with a
 * configuration that only exits, so the gap between them shows what the wrapper adds. The
 * constructor finds DOSBox and writes the files both runs use; without DOSBox it writes none, so
 * Measure() needs available() to hold.
 */
#include "dosbox_run.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/caller_line.h"

namespace tarvik::bench {
namespace {

constexpr int kLineFd = 5;
// mov ax, 4C00h; int 21h: a DOS program that ends at once.
constexpr std::string_view kQuit{"\xB8\x00\x4C\xCD\x21", 5};

// Returns the first executable match in PATH order, or an empty string. Empty entries are skipped:
// "/a::/b" tries only /a and /b.
std::string FindDosbox() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t colon = std::min(dirs.find(':', at), dirs.size());
    std::string candidate = dirs.substr(at, colon - at) + "/dosbox";
    if (colon > at && access(candidate.c_str(), X_OK) == 0) return candidate;
    at = colon + 1;
  }
  return "";
}

std::string DosboxWrapperBinary() {
  return std::string(TARVIK_BUILD_DIR) + "/tarvik-dosbox";
}

}  // namespace

DosboxRun::DosboxRun(BenchBoard& board) : board_(board), dosbox_(FindDosbox()) {
  if (!available()) return;
  test::WriteHostFile(board_.Host("QUIT.COM"), kQuit);
  // The same machine the wrapper asks for, without the serial port and the program.
  home_.Write("alone.conf",
              "[sdl]\nfullscreen=false\n[dosbox]\nmemsize=16\n[cpu]\ncore=auto\ncycles=max\n"
              "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
              "[midi]\nmpu401=none\nmididevice=none\n"
              "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
              "[autoexec]\nEXIT\n");
}

DosboxTimes DosboxRun::Measure(const LocalScreen& screen) {
  DosboxTimes t;
  // The caller's end stays open until Measure() returns, so the wrapper has a live line though
  // nothing is sent on it.
  test::CallerLine line(test::CallerLine::kSocketPair);
  test::ProcessOptions options = board_.Prepare(Transfer{}, "DOSBOX.SCN");
  options.inherit = {{kLineFd, line.door_fd()}};
  options.env["TARVIK_FOSSIL_COM1"] = std::to_string(kLineFd);
  options.env["TARVIK_DOSBOX_PROGRAM"] = "C:\\QUIT.COM";
  options.env["TARVIK_DOSBOX_DOSBOX"] = dosbox_;
  Measured wrapper = RunTimed({DosboxWrapperBinary(), "/C", "C:\\BIMODEM\\BIMODEM.CFG", "/\x10",
                               "T$R$V$K.TMP", "/B", "9600", "/T", "60", "/E0", "/F"},
                              options, screen.terminal_fd());
  // A failed run throws before its time is stored, so it never becomes a figure.
  if (wrapper.exit_code != 0) {
    throw std::runtime_error("tarvik-dosbox ended with " + std::to_string(wrapper.exit_code));
  }
  t.wrapper_ms = wrapper.wall_ms;

  test::ProcessOptions alone;
  alone.cwd = home_.str();
  // The dummy drivers spare DOSBox a window and a sound device, and HOME keeps it away from the
  // user's own settings.
  alone.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", home_.str()}};
  Measured m = RunTimed({dosbox_, "-conf", home_ / "alone.conf"}, alone, screen.terminal_fd());
  if (m.exit_code != 0) throw std::runtime_error("DOSBox alone ended with an error");
  t.alone_ms = m.wall_ms;
  return t;
}

}  // namespace tarvik::bench
