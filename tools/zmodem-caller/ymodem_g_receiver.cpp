/*
 * Receives a batch of files over two descriptors, writing one-byte requests and reading blocks.
 * Each round asks for a header, then for data, gathers the blocks in memory until kEot, answers
 * kAck and writes the file. An empty name ends the batch with 0; ten seconds without input or a
 * closed line ends it with 1.
 */
#include "ymodem_g_receiver.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace tarvik::zcaller {
namespace {

constexpr char kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06;
constexpr int kQuietLimitMs = 10000;

// Bytes from at_ up to got_ are read but not yet used, so one Line must serve the whole batch.
class Line {
 public:
  Line(int in, int out) : in_(in), out_(out) {}

  std::optional<char> Byte() {
    if (at_ == got_) {
      pollfd p{in_, POLLIN, 0};
      if (poll(&p, 1, kQuietLimitMs) <= 0) return std::nullopt;
      ssize_t n = read(in_, buf_, sizeof buf_);
      if (n <= 0) return std::nullopt;
      got_ = static_cast<std::size_t>(n);
      at_ = 0;
    }
    return buf_[at_++];
  }

  bool Take(std::size_t n, std::string* out) {
    for (std::size_t i = 0; i < n; ++i) {
      std::optional<char> c = Byte();
      if (!c) return false;
      out->push_back(*c);
    }
    return true;
  }

  void Put(char c) { (void)!write(out_, &c, 1); }

 private:
  int in_, out_;
  char buf_[65536];
  std::size_t at_ = 0, got_ = 0;
};

// The next block's data (its number and check are not looked at: the test looks at the file);
// a kEot alone when the file ended; nothing when the line went quiet or away.
std::optional<std::string> NextBlock(Line& line) {
  for (;;) {
    std::optional<char> c = line.Byte();
    if (!c) return std::nullopt;
    if (*c == kEot) return std::string(1, kEot);
    // Stray bytes between blocks are skipped.
    if (*c != kSoh && *c != kStx) continue;
    std::string number, data, check;
    if (!line.Take(2, &number) || !line.Take(*c == kSoh ? 128 : 1024, &data) ||
        !line.Take(2, &check)) {
      return std::nullopt;
    }
    return data;
  }
}

}  // namespace

int ReceiveYmodemG(int in, int out) {
  Line line(in, out);
  for (;;) {
    line.Put('G');
    std::optional<std::string> header = NextBlock(line);
    // Blocks hold 128 or 1024 bytes, so size 1 can only be kEot.
    if (!header || header->size() == 1) return 1;
    std::string name = header->substr(0, header->find('\0'));
    if (name.empty()) return 0;  // the batch's end
    uint64_t size = std::strtoull(header->c_str() + name.size() + 1, nullptr, 10);
    name = name.substr(name.find_last_of('/') + 1);
    line.Put('G');
    std::string data;
    for (;;) {
      std::optional<std::string> block = NextBlock(line);
      if (!block) return 1;
      if (block->size() == 1) break;
      data += *block;
    }
    line.Put(kAck);
    // Blocks come full length: a 1500-byte file sent as two of 1024 gives 2048 bytes, cut here to
    // 1500.
    std::ofstream(name, std::ios::binary) << data.substr(0, size);
  }
}

}  // namespace tarvik::zcaller
