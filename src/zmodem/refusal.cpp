/*
 * Prints the reason by explicit length, since a string_view need not end in a null byte.
 */
#include "zmodem/refusal.h"

#include <cstdio>

#include "board/transfer_exit.h"

namespace tarvik::zmodem {

int Refuse(std::string_view why) {
  std::fprintf(stderr, "tarvik-zmodem: %.*s\n", static_cast<int>(why.size()), why.data());
  return transfer_exit::kRefused;
}

}  // namespace tarvik::zmodem
