// The telnet decoder against arbitrary caller bytes: it must never crash, and what it gives
// back never holds more bytes than it was given, however the input is split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/line/telnet_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  tarvik::TelnetDecoder whole;
  std::string once;
  whole.Decode({data, size}, &once);

  // The same bytes in two pieces, split where the first byte says, decode the same way.
  std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  tarvik::TelnetDecoder split;
  std::string twice;
  split.Decode({data, cut}, &twice);
  split.Decode({data + cut, size - cut}, &twice);
  if (once != twice || once.size() > size) std::abort();

  // Escaping then decoding gives the data back.
  std::string escaped;
  tarvik::TelnetEscape({reinterpret_cast<const uint8_t*>(once.data()), once.size()}, &escaped);
  tarvik::TelnetDecoder again;
  std::string back;
  again.Decode({reinterpret_cast<const uint8_t*>(escaped.data()), escaped.size()}, &back);
  if (back != once) std::abort();
  return 0;
}
