#include "figures.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "dialogue.h"
#include "dosbox_run.h"
#include "floor.h"
#include "support/temp_dir.h"
#include "timed_process.h"
#include "zmodem_line.h"

namespace tarvik::bench {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// A goal on the ratio door / floor, or on the door's own figure.
struct Goal {
  enum Kind { kNone, kRatioAtMost, kDoorBelow } kind = kNone;
  double limit = 0;
};

struct Row {
  std::string figure;
  std::string unit;  // "ms", "us", "s", "%", "MB"
  std::vector<double> door, floor;
  Goal goal;
};

std::string Format(double v, const std::string& unit) {
  char buf[32];
  if (unit == "%") {
    std::snprintf(buf, sizeof buf, "%.2f %%", v);
  } else if (unit == "ms" || unit == "us") {
    std::snprintf(buf, sizeof buf, v < 10 ? "%.2f %s" : "%.1f %s", v, unit.c_str());
  } else {
    std::snprintf(buf, sizeof buf, v < 0.1 ? "%.4f %s" : "%.2f %s", v, unit.c_str());
  }
  return buf;
}

void Print(const Row& r) {
  double door = Median(r.door);
  std::string floor = r.floor.empty() ? "-" : Format(Median(r.floor), r.unit);
  std::string ratio = "-";
  if (!r.floor.empty() && Median(r.floor) > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fx", door / Median(r.floor));
    ratio = buf;
  }
  std::string goal;
  bool met = false;
  char buf[64];
  switch (r.goal.kind) {
    case Goal::kNone:
      break;
    case Goal::kRatioAtMost:
      std::snprintf(buf, sizeof buf, "ratio <= %.2fx", r.goal.limit);
      goal = buf;
      met = !r.floor.empty() && door <= r.goal.limit * Median(r.floor);
      break;
    case Goal::kDoorBelow:
      goal = "door < " + Format(r.goal.limit, r.unit);
      met = door < r.goal.limit;
      break;
  }
  if (!goal.empty()) goal += met ? ": met" : ": NOT met";
  std::printf("%-66s %11s %11s %8s   %s\n", r.figure.c_str(), Format(door, r.unit).c_str(),
              floor.c_str(), ratio.c_str(), goal.c_str());
}

class Bench {
 public:
  Bench(const BenchSizes& sizes, std::string bench)
      : sizes_(sizes), bench_(std::move(bench)), board_(sizes), dosbox_(board_) {
    int m = sizes.max_entries;
    for (int a = 1; a <= sizes.areas; ++a) {
      maximal_.downloads.push_back({AreaDirectory(a), m / sizes.areas});
      one_each_.downloads.push_back({AreaDirectory(a), 1});
    }
    // The door stops reading the transfer log once either list holds its 60 entries, so the
    // largest run that books everything is one short of full on the upload side.
    maximal_.uploads = one_each_.uploads = m - 1;
    zero_.empty_log = true;
    counts_ = {1};
    if (m / 6 > 1) counts_.push_back(m / 6);
    counts_.push_back(m);
  }

  // Runs the figures of the groups asked for (all when `only` is empty): "listings",
  // "files", "start", "line", "zmodem", "dosbox".
  void Round(int round, const std::set<std::string>& only) {
    auto wanted = [&](const char* group) { return only.empty() || only.count(group) != 0; };
    if (wanted("listings")) Listings();
    if (wanted("files")) ManyFiles();
    if (wanted("start")) Startup();
    if (wanted("line")) Dialogue(round);
    if (wanted("zmodem") && sizes_.transfer_bytes > 0) Zmodem();
    if (wanted("dosbox")) Dosbox();
  }

  void PrintAll() const {
    std::printf(
        "tarvik bench: medians of %d rounds; maximal run: %d uploads, %d downloads over %d "
        "listings of %d lines;\n  many files: %d; flood: %zu bytes; transfers: %zu bytes; "
        "bookkeeping is a run less the same\n  run with no transfers, its floor the file work "
        "alone (see doc/performance.md)\n",
        sizes_.rounds, sizes_.max_entries - 1, sizes_.max_entries, sizes_.areas,
        sizes_.listing_lines, sizes_.big_dir_files, sizes_.flood_bytes, sizes_.transfer_bytes);
    std::printf("%-66s %11s %11s %8s   %s\n", "figure", "door", "floor", "ratio", "goal");
    std::vector<std::string> keys{"max", "max-cpu", "one"};
    for (std::size_t i = 1; i < counts_.size(); ++i)
      keys.push_back(std::string("n").append(std::to_string(counts_[i])));
    keys.push_back("cpu" + std::to_string(counts_.back()));
    for (const char* key : {"bigdir", "start", "start-least", "flood", "idle", "echo"}) {
      keys.push_back(key);
    }
    for (const char* protocol : {"", "ymodem-", "xmodem-", "kermit-"}) {
      for (const char* line : {"plain", "telnet"}) {
        for (const char* way : {"up", "down"}) {
          keys.push_back(std::string(protocol) + way + "-" + line);
        }
      }
    }
    keys.push_back("dosbox");
    for (const std::string& key : keys) {
      auto it = rows_.find(key);
      if (it != rows_.end()) Print(it->second);
    }
    if (peak_rss_kb_ > 0) {
      Print(Row{"peak memory of the door",
                "MB",
                {static_cast<double>(peak_rss_kb_) / 1024},
                {},
                {Goal::kDoorBelow, 8.0}});
    }
    if (!dosbox_.available() && dosbox_asked_) {
      std::printf("(no dosbox installed: the DOSBox figure is left out)\n");
    }
    if (flood_cut_at_) {
      std::printf("(the flood was cut short after %.1f MB and its processor time scaled up)\n",
                  *flood_cut_at_ / (1 << 20));
    }
  }

 private:
  Row& R(const std::string& key, const std::string& figure, const std::string& unit,
         Goal goal = {}) {
    Row& r = rows_[key];
    if (r.figure.empty()) r = Row{figure, unit, {}, {}, goal};
    return r;
  }

  // The door's command for the run `name`: TARVIK_BENCH_WRAP (words split at blanks) goes in
  // front of it, for the runs TARVIK_BENCH_WRAP_RUN names or for all, so that a profiler can
  // watch the door's own runs (see doc/performance.md).
  static std::vector<std::string> DoorCommand(const std::string& name) {
    std::vector<std::string> argv;
    const char* wrap = std::getenv("TARVIK_BENCH_WRAP");
    const char* only = std::getenv("TARVIK_BENCH_WRAP_RUN");
    if (wrap != nullptr && (only == nullptr || name == only)) {
      std::string word;
      for (const char* c = wrap;; ++c) {
        if (*c != ' ' && *c != '\0') {
          word += *c;
          continue;
        }
        if (!word.empty()) argv.push_back(word);
        word.clear();
        if (*c == '\0') break;
      }
    }
    argv.push_back(test::TarvikBinary());
    return argv;
  }

  Measured Door(const Transfer& t, const std::string& name) {
    board_.Reset();
    test::ProcessOptions options = board_.Prepare(t, name + ".SCN");
    std::vector<std::string> argv = DoorCommand(name);
    Measured m = RunTimed(argv, options, screen_.terminal_fd(), Watch::kTimeAndMemory);
    board_.CheckRunEnded(m.exit_code, "the door's run " + name);
    if (!board_.Booked(t)) {
      // Show why: the same run again with the local screen in a file.
      board_.Reset();
      options.env["TARVIK_CONSOLE"] = board_.Host("CONSOLE.TXT");
      Measured again = RunTimed({test::TarvikBinary()}, options, screen_.terminal_fd());
      throw std::runtime_error("the door's run " + name + " did not book its transfers (exit " +
                               std::to_string(again.exit_code) + "):\n" +
                               test::ReadHostFile(board_.Host("CONSOLE.TXT")) + "system log:\n" +
                               test::ReadHostFile(board_.Host("LOGS/SYSTEM.LOG")));
    }
    peak_rss_kb_ = std::max(peak_rss_kb_, m.peak_kb);
    return m;
  }

  // Milliseconds of the least file work the transfer's bookkeeping can do, in wall time and
  // in the processor time of the thread that does it.
  struct Work {
    double wall_ms = 0, cpu_ms = 0;
  };
  Work FileWork(const Transfer& t) {
    board_.Reset();
    std::string work = board_.WorkList(t);
    Clock::time_point start = Clock::now();
    double cpu_start = ThreadCpuMs();
    if (!RunFileWork(work)) throw std::runtime_error("the file work floor failed");
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            ThreadCpuMs() - cpu_start};
  }

  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  // The door's bookkeeping of a transfer: its run less the same run with no transfers (a
  // transfer log with no entries), the mean of one just before it and one just after; in wall
  // time and in processor time (the door's and the transfer program's).
  Work Bookkeeping(const Transfer& t, const std::string& name) {
    Measured before = Door(zero_, "ZERO");
    Measured run = Door(t, name);
    Measured after = Door(zero_, "ZERO");
    return {run.wall_ms - (before.wall_ms + after.wall_ms) / 2,
            1000 * (run.cpu_seconds - (before.cpu_seconds + after.cpu_seconds) / 2)};
  }

  void Listings() {
    Row& max = R("max", "bookkeeping of the maximal run, against its file work", "ms",
                 {Goal::kRatioAtMost, 1.3});
    Work door = Bookkeeping(maximal_, "MAXIMAL");
    Work floor = FileWork(maximal_);
    max.door.push_back(door.wall_ms);
    max.floor.push_back(floor.wall_ms);
    // The syncs' spread is in the wall time; the processor time shows the work done.
    Row& max_cpu = R("max-cpu", "bookkeeping of the maximal run, processor time", "ms");
    max_cpu.door.push_back(door.cpu_ms);
    max_cpu.floor.push_back(floor.cpu_ms);

    Row& one = R("one", "bookkeeping of one download per listing, against file work", "ms");
    one.door.push_back(Bookkeeping(one_each_, "ONEEACH").wall_ms);
    one.floor.push_back(FileWork(one_each_).wall_ms);

    // The counts differ by well under a millisecond of bookkeeping, less than the disk's
    // noise: each round takes several passes, every count between two zero-entry runs that
    // it shares with its neighbours, the order turned each pass.
    for (int pass = 0; pass < sizes_.count_passes; ++pass) {
      std::vector<int> order(counts_.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      if (pass % 2 == 1) std::reverse(order.begin(), order.end());
      std::vector<double> per_count(counts_.size()), cpu_per_count(counts_.size());
      Measured before = Door(zero_, "ZERO");
      for (int i : order) {
        auto at = static_cast<std::size_t>(i);
        Transfer t;
        t.downloads = {{AreaDirectory(1), counts_[at]}};
        Measured run = Door(t, "COUNT" + std::to_string(counts_[at]));
        Measured after = Door(zero_, "ZERO");
        per_count[at] = run.wall_ms - (before.wall_ms + after.wall_ms) / 2;
        cpu_per_count[at] = 1000 * (run.cpu_seconds - (before.cpu_seconds + after.cpu_seconds) / 2);
        before = after;
      }
      // Processor time hardly feels the disk: it shows the door's own cost of each entry
      // where the syncs' spread hides it in the wall time.
      Row& cpu = R(
          "cpu" + std::to_string(counts_.back()),
          std::to_string(counts_.back()) + " downloads from one listing, against 1, processor time",
          "ms");
      cpu.door.push_back(cpu_per_count.back());
      cpu.floor.push_back(cpu_per_count.front());
      for (std::size_t i = 1; i < counts_.size(); ++i) {
        std::string n = std::to_string(counts_[i]);
        bool last = i + 1 == counts_.size();
        Row& r = R("n" + n, n + std::string(" downloads from one listing, against 1"), "ms",
                   last ? Goal{Goal::kRatioAtMost, 1.2} : Goal{});
        r.door.push_back(per_count[i]);
        r.floor.push_back(per_count[0]);
      }
    }
  }

  void ManyFiles() {
    Row& big = R("bigdir", "downloads from a directory of many files, against few", "ms",
                 {Goal::kRatioAtMost, 1.5});
    Transfer from_big, from_small;
    from_big.downloads = {{kBigDirectory, sizes_.max_entries}};
    from_small.downloads = {{kSmallDirectory, sizes_.max_entries}};
    big.door.push_back(Door(from_big, "BIGDIR").wall_ms);
    big.floor.push_back(Door(from_small, "SMALLDIR").wall_ms);
  }

  // Microseconds from the start of a process to the transfer program's first instruction
  // of its own (the simulator notes the moment on the shared monotonic clock).
  double StartToTransfer(const std::vector<std::string>& argv) {
    test::ProcessOptions options = board_.Prepare(Transfer{}, "START.SCN");
    std::string mark = board_.Host("STARTED.TXT");
    options.env["TARVIK_SIM_STARTED"] = mark;
    std::remove(mark.c_str());
    TimedProcess p(argv, options, screen_.terminal_fd());
    Measured m = p.Wait();
    board_.CheckRunEnded(m.exit_code, "the start-up run");
    std::string text = test::ReadHostFile(mark);
    if (text.empty()) throw std::runtime_error("the transfer program did not start");
    double started_ns = std::stod(text);
    double from_ns = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(p.started().time_since_epoch())
            .count());
    return (started_ns - from_ns) / 1000.0;
  }

  // The transfer program here is the smallest a program can be: a statically linked one
  // that only notes the clock.
  void Startup() {
    Row& r = R("start", "start-up to the transfer program, against direct", "us");
    std::string mark = std::string(TARVIK_BUILD_DIR) + "/tarvik-bench-start";
    board_.UseTransferProgram(mark);
    board_.Reset();
    // A door holds two program starts, its own and the transfer program's: its fair floor is
    // the least door there is, a program that only starts the other and waits for it.
    Row& least = R("start-least", "start-up to the transfer program, against a bare launcher",
                   "us", {Goal::kRatioAtMost, 1.2});
    for (int i = 0; i < 10; ++i) {
      double door = StartToTransfer(DoorCommand("START"));
      r.door.push_back(door);
      r.floor.push_back(StartToTransfer({mark, "/\x10", "T$R$V$K.TMP"}));
      least.door.push_back(door);
      least.floor.push_back(StartToTransfer({mark, "--launch", mark, "/\x10", "T$R$V$K.TMP"}));
    }
    board_.UseTransferProgram("");
  }

  void Zmodem() {
    if (!zmodem_) zmodem_.emplace(board_, sizes_);
    struct Measured {
      BenchProtocol protocol;
      const char* id;  // the rows' prefix
      const char* name;
    } protocols[] = {{BenchProtocol::kZmodem, "", "ZMODEM"},
                     {BenchProtocol::kYmodem, "ymodem-", "YMODEM"},
                     {BenchProtocol::kXmodem, "xmodem-", "XMODEM"},
                     {BenchProtocol::kKermit, "kermit-", "Kermit"}};
    for (const Measured& m : protocols) {
      bool zmodem = m.protocol == BenchProtocol::kZmodem;
      for (bool telnet : {false, true}) {
        std::string line = telnet ? "telnet" : "plain";
        std::string what = std::string(" time, ") + (zmodem ? "" : m.name) + (zmodem ? "" : ", ") +
                           line + " line, against direct";
        ZmodemTimes t = zmodem_->Measure(screen_, telnet, m.protocol);
        // The goal on a plain line.
        Goal goal = telnet ? Goal{} : Goal{Goal::kRatioAtMost, 1.05};
        Row& up = R(std::string(m.id) + "up-" + line, "tarvik-zmodem upload" + what, "ms", goal);
        up.door.push_back(t.upload_ms);
        up.floor.push_back(t.direct_upload_ms);
        Row& down = R(std::string(m.id) + "down-" + line, "tarvik-zmodem download" + what, "ms",
                      goal);
        down.door.push_back(t.download_ms);
        down.floor.push_back(t.direct_download_ms);
      }
    }
  }

  void Dosbox() {
    dosbox_asked_ = true;
    if (!dosbox_.available()) return;
    DosboxTimes t = dosbox_.Measure(screen_);
    Row& r = R("dosbox", "tarvik-dosbox, a program that ends at once, against DOSBox alone",
               "ms", {Goal::kRatioAtMost, 1.1});
    r.door.push_back(t.wrapper_ms);
    r.floor.push_back(t.alone_ms);
  }

  void Dialogue(int round) {
    IdleAndEcho door = MeasureDoorIdleAndEcho(board_, sizes_, screen_);
    peak_rss_kb_ = std::max(peak_rss_kb_, door.peak_kb);
    R("idle", "idle wait for the caller, processor share", "%", {Goal::kDoorBelow, 1.0})
        .door.push_back(100 * door.idle_cpu_share);
    Row& echo = R("echo", "echo latency on a socket, median", "us", {Goal::kDoorBelow, 1000});
    echo.door.push_back(Median(door.echo_micros));
    echo.floor.push_back(Median(MeasureFloorEcho(bench_, sizes_.echoes)));

    // A flood the door takes slowly is measured once: it says enough, and rounds of it
    // would keep the machine busy for minutes.
    if (sizes_.flood_bytes > 0 && (round == 0 || !flood_slow_)) {
      Flood f = MeasureDoorFlood(board_, sizes_, screen_);
      peak_rss_kb_ = std::max(peak_rss_kb_, f.peak_kb);
      flood_slow_ = f.cut_short || f.cpu_seconds > 10;
      if (f.cut_short) flood_cut_at_ = f.consumed_bytes;
      Row& r = R("flood", "a flood without Enter, processor seconds", "s", {Goal::kDoorBelow, 5.0});
      r.door.push_back(f.cpu_seconds);
      r.floor.push_back(MeasureFloorFlood(bench_, sizes_.flood_bytes).cpu_seconds);
    }
  }

  BenchSizes sizes_;
  std::string bench_;
  LocalScreen screen_;
  BenchBoard board_;
  Transfer maximal_, one_each_, zero_;
  DosboxRun dosbox_;
  bool dosbox_asked_ = false;
  std::optional<ZmodemLine> zmodem_;
  std::vector<int> counts_;
  std::map<std::string, Row> rows_;
  long peak_rss_kb_ = 0;
  bool flood_slow_ = false;
  std::optional<double> flood_cut_at_;  // bytes the door had taken when the flood was cut
};

}  // namespace

int RunFigures(const BenchSizes& sizes, const std::string& bench,
               const std::set<std::string>& only) {
  Bench b(sizes, bench);
  for (int round = 0; round < sizes.rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, sizes.rounds);
    b.Round(round, only);
  }
  b.PrintAll();
  return 0;
}

}  // namespace tarvik::bench
