/*
 * Measures what the door costs while a caller sits at its prompts: processor share when idle,
 * delay per key echoed, processor time to take in a flood of bytes. A door measurement resets the
 * board, starts the door on one end of a socket pair and plays the caller on the other. The floor
 * measurements put the bench's own binary on the same kind of line and go through the same key and
 * flood routines, so the two sets of figures compare.
 */
#include "dialogue.h"

#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "support/caller_line.h"

namespace tarvik::bench {
namespace {

using namespace std::chrono_literals;
using test::CallerLine;

constexpr int kLineFd = 5;
// Must match the upload name that the board's scenario writes for `undescribed_upload`, or
// Answer() times out.
constexpr const char* kQuestion = "NODESC.ZIP     ";

double MicrosSince(Clock::time_point t) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

void Expect(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// The door started with the line lent on descriptor 5, the caller at the first question.
struct DoorAtQuestion {
  DoorAtQuestion(BenchBoard& board, const LocalScreen& screen, const char* scenario)
      : line(CallerLine::kSocketPair), door(Start(board, screen, scenario)) {
    // Closed only once the door has its own copy; an end left open here would keep the line from
    // ending when the door exits.
    line.CloseDoorEnd();
    Expect(line.ReadUntil("Continue: ", 30s), "the door did not ask for Enter");
  }
  void Answer() {
    line.Send("\r");
    Expect(line.ReadUntil(kQuestion, 10s), "the door did not ask the question");
    // Prompt text arriving after TimeEchoes() sets its mark could pass for an echo.
    line.ReadFor(100ms);  // the rest of the prompt
  }
  // The undescribed upload is what makes the door ask. Prepare() leaves TARVIK_FOSSIL_COM1 without
  // a value, so the line is named here.
  TimedProcess Start(BenchBoard& board, const LocalScreen& screen, const char* scenario) {
    Transfer t;
    t.undescribed_upload = true;
    test::ProcessOptions options = board.Prepare(t, scenario);
    options.inherit = {{kLineFd, line.door_fd()}};
    options.env["TARVIK_FOSSIL_COM1"] = std::to_string(kLineFd);
    return TimedProcess({test::TarvikBinary()}, options, screen.terminal_fd(),
                        Watch::kTimeAndMemory);
  }
  // Declared before `door`, since members are built in this order and Start() needs the line's
  // descriptor.
  CallerLine line;
  TimedProcess door;
};

// Key, echo, key, echo: the time from each key's sending to its echo.
std::vector<double> TimeEchoes(CallerLine& line, int echoes) {
  std::vector<double> micros;
  for (int i = 0; i < echoes; ++i) {
    // The backspace follows each letter so the typed text does not grow; 200 echoes give 400
    // times.
    for (const char* key : {"a", "\b"}) {
      // Searching from here keeps an earlier echo of the same key from matching.
      std::size_t mark = line.received().size();
      Clock::time_point sent = Clock::now();
      line.Send(key);
      Expect(line.ReadUntil(key, 5s, mark), "no echo");
      micros.push_back(MicrosSince(sent));
    }
  }
  return micros;
}

// Sends `bytes` while another thread reads whatever comes back; stops at `deadline`.
// Returns the bytes the far end has taken.
double SendFlood(CallerLine& line, std::size_t bytes, Clock::time_point deadline) {
  std::atomic<bool> stop{false};
  // Without a reader, echoed bytes could fill the socket and block the far end, stalling the
  // flood.
  std::thread reader([&] {
    while (!stop && !line.Ended()) line.ReadFor(20ms);
  });
  std::string block(65536, 'x');
  std::size_t sent = 0;
  while (sent < bytes && Clock::now() < deadline) {
    pollfd p{line.caller_fd(), POLLOUT, 0};
    // The short wait brings the loop back to the deadline even when the far end stops reading.
    if (poll(&p, 1, 50) <= 0) continue;
    std::size_t n = std::min(block.size(), bytes - sent);
    // A vanished far end gives an error instead of a fatal SIGPIPE, and a partly full socket takes
    // part of the block instead of blocking.
    ssize_t w = send(line.caller_fd(), block.data(), n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) sent += static_cast<std::size_t>(w);
    if (w < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  // Wait for the far end to take what is still queued, within the deadline.
  int queued = 0;
  while (ioctl(line.caller_fd(), SIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  stop = true;
  reader.join();
  // Bytes still queued do not count as taken: 1000000 sent with 200000 queued returns 800000.
  return static_cast<double>(sent) - (queued > 0 ? queued : 0);
}

}  // namespace

IdleAndEcho MeasureDoorIdleAndEcho(BenchBoard& board, const BenchSizes& sizes,
                                   const LocalScreen& screen) {
  board.Reset();
  DoorAtQuestion run(board, screen, "DIALOGUE.TXT");
  IdleAndEcho out;
  // Lets start-up work settle before the first processor reading. The idle share is taken at the
  // Continue prompt, before Answer().
  std::this_thread::sleep_for(200ms);
  double cpu_before = run.door.CpuSecondsSoFar();
  Clock::time_point from = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(sizes.idle_seconds));
  double cpu = run.door.CpuSecondsSoFar() - cpu_before;
  // Divides by the time really slept, which may exceed `idle_seconds`; 0.01 s of processor time
  // over 2 s gives 0.005.
  out.idle_cpu_share = cpu / std::chrono::duration<double>(Clock::now() - from).count();
  run.Answer();
  out.echo_micros = TimeEchoes(run.line, sizes.echoes);
  run.line.Send("\r");
  Measured m = run.door.Wait();
  board.CheckRunEnded(m.exit_code, "the dialogue run");
  out.peak_kb = m.peak_kb;
  return out;
}

std::vector<double> MeasureFloorEcho(const std::string& bench, int echoes) {
  CallerLine line(CallerLine::kSocketPair);
  test::ProcessOptions options;
  options.inherit = {{kLineFd, line.door_fd()}};
  TimedProcess floor({bench, "floor-echo", std::to_string(kLineFd)}, options, 2);
  line.CloseDoorEnd();
  std::vector<double> micros = TimeEchoes(line, echoes);
  // The echo program is given no byte count, so the hang-up has to come before the wait.
  line.HangUp();
  floor.Wait();
  return micros;
}

Flood MeasureDoorFlood(BenchBoard& board, const BenchSizes& sizes, const LocalScreen& screen) {
  board.Reset();
  DoorAtQuestion run(board, screen, "FLOOD.TXT");
  run.Answer();
  Flood out;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(sizes.flood_wall_limit_seconds));
  out.consumed_bytes = SendFlood(run.line, sizes.flood_bytes, deadline);
  out.cut_short = out.consumed_bytes < static_cast<double>(sizes.flood_bytes);
  if (out.cut_short) {
    // A door that fell behind is killed rather than answered, which is why its exit code goes
    // unchecked below.
    kill(run.door.pid(), SIGKILL);
  } else {
    run.line.Send("\r");
  }
  // Keeps reading while the door finishes, so its last output cannot block it; the hang-up after
  // the wait ends this thread.
  std::thread drain([&] {
    while (!run.line.Ended()) run.line.ReadFor(20ms);
  });
  Measured m = run.door.Wait();
  run.line.HangUp();
  drain.join();
  if (!out.cut_short) board.CheckRunEnded(m.exit_code, "the flood run");
  out.cpu_seconds = m.cpu_seconds;
  if (out.cut_short && out.consumed_bytes > 0) {
    // Scales to the full flood: 3 s for a quarter of the bytes becomes 12 s. With nothing taken
    // there is no ratio, and the time stays as measured.
    out.cpu_seconds *= static_cast<double>(sizes.flood_bytes) / out.consumed_bytes;
  }
  out.peak_kb = m.peak_kb;
  return out;
}

// Fills in only the processor time and the bytes taken; the other fields keep their defaults.
Flood MeasureFloorFlood(const std::string& bench, std::size_t bytes) {
  CallerLine line(CallerLine::kSocketPair);
  test::ProcessOptions options;
  options.inherit = {{kLineFd, line.door_fd()}};
  TimedProcess floor({bench, "floor-read", std::to_string(kLineFd), std::to_string(bytes)}, options,
                     2);
  line.CloseDoorEnd();
  Flood out;
  out.consumed_bytes = SendFlood(line, bytes, Clock::now() + 60s);
  line.HangUp();
  Measured m = floor.Wait();
  out.cpu_seconds = m.cpu_seconds;
  return out;
}

}  // namespace tarvik::bench
