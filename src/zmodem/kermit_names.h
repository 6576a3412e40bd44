// A guard on what a caller's Kermit program sends before gkermit receives it. gkermit stores
// a file under the name the sender gives, path and all, so a name like "../../etc/x" would
// leave the scratch directory; its file-header packet is withheld instead. A '/' in a name
// can only come from a '/' byte in the packet (Kermit's prefixes make control and 8-bit
// characters, never it), so no packet whose data may hold one is let through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik::zmodem {

class KermitNameGuard {
 public:
  // False once a file-header packet in `bytes` (the stream so far included) may name a path.
  bool Accept(std::string_view bytes);

  // Error packets that end the caller's transfer, telling why, numbered as the withheld file
  // header was; one for each of Kermit's three checks, since the one in use was agreed on
  // between the two programs: the caller's takes the one that checks, and drops the others.
  std::string ErrorPackets(std::string_view why) const;

 private:
  enum class At { kOutside, kLength, kSequence, kType, kLongLength1, kLongLength2, kHeaderCheck };
  At at_ = At::kOutside;
  uint64_t pos_ = 0;         // of the byte being looked at, in the whole stream
  uint64_t header_end_ = 0;  // the data of file-header packets lies before this
  std::size_t length_ = 0;
  char type_ = 0;
  char sequence_ = ' ';  // of the packet being read
};

}  // namespace tarvik::zmodem
