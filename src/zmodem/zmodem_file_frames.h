// Watches what a caller's ZMODEM sender sends for its file headers (ZFILE): the name and size
// of each file and whether the sender asks for crash recovery (sz -r), as they pass on to rz. rz
// resumes a file only when it has a part of it by that name when the header reaches it, so
// the caller's kept part is put there just before.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::zmodem {

class ZmodemFileFrames {
 public:
  // `size`: what the sender says the file holds; nothing when it does not say.
  using OnFile =
      std::function<void(const std::string& name, bool recover, std::optional<uint64_t> size)>;
  explicit ZmodemFileFrames(OnFile on_file) : on_file_(std::move(on_file)) {}

  // Reads the next bytes of the stream; on_file runs for each file header whose name ends in
  // them, before they are passed on.
  void Feed(std::string_view bytes);

 private:
  enum class At { kOutside, kPad, kFormat, kHeader, kHexHeader, kGap, kName, kSize, kNameRest };
  void Byte(unsigned char c);
  void Decoded(unsigned char c);
  void Told();

  OnFile on_file_;
  At at_ = At::kOutside;
  bool escaped_ = false;  // the last byte was ZMODEM's escape
  char format_ = 0;       // 'A' binary, 'B' hex, 'C' binary with a 32-bit check
  std::string header_;    // the frame type, four flag bytes and the check, decoded
  std::size_t header_size_ = 0;
  std::string hex_;  // a hex header's digits
  std::string name_;
  std::string size_;  // the size's digits
};

}  // namespace tarvik::zmodem
