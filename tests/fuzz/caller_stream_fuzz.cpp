// What a caller's transfer program sends, watched before tarvik-zmodem's receivers get it: the
// Kermit name guard and the ZMODEM file-header watcher take arbitrary bytes without crashing,
// and judge them alike however the line splits them; the reports' parsers take any report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zmodem/kermit_names.h"
#include "zmodem/kermit_report.h"
#include "zmodem/lrzsz_report.h"
#include "zmodem/zmodem_file_frames.h"

namespace {

using Seen = std::vector<std::tuple<std::string, bool, std::optional<uint64_t>>>;

Seen Frames(std::string_view bytes, std::size_t cut) {
  Seen seen;
  tarvik::zmodem::ZmodemFileFrames frames(
      [&](const std::string& name, bool recover, std::optional<uint64_t> size) {
        seen.emplace_back(name, recover, size);
      });
  frames.Feed(bytes.substr(0, cut));
  frames.Feed(bytes.substr(cut));
  return seen;
}

bool Guarded(std::string_view bytes, std::size_t cut) {
  tarvik::zmodem::KermitNameGuard guard;
  return guard.Accept(bytes.substr(0, cut)) && guard.Accept(bytes.substr(cut));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  if (Frames(bytes, 0) != Frames(bytes, cut)) std::abort();
  if (Guarded(bytes, 0) != Guarded(bytes, cut)) std::abort();
  for (const auto& [name, recover, file_size] : Frames(bytes, 0)) {
    if (name.size() > 1024) std::abort();
  }
  tarvik::zmodem::KermitNameGuard guard;
  std::string errors = guard.ErrorPackets("refused");
  if (errors.empty()) std::abort();
  for (const auto& reports :
       {tarvik::zmodem::ParseReceiveReport(bytes), tarvik::zmodem::ParseSendReport(bytes),
        tarvik::zmodem::ParseKermitReceiveReport(bytes),
        tarvik::zmodem::ParseKermitSendReport(bytes)}) {
    for (const auto& f : reports) {
      // A total is never less than what came, and without one there is no time left.
      if (f.total && *f.total < f.done && f.counted) std::abort();
    }
  }
  return 0;
}
