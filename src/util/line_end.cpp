#include "util/line_end.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvik {
namespace {

// A word with every byte set to `b`.
constexpr uint64_t Repeated(uint8_t b) {
  return 0x0101010101010101ull * b;
}

// True when some byte of `w` is zero.
constexpr bool HasZeroByte(uint64_t w) {
  return ((w - Repeated(1)) & ~w & Repeated(0x80)) != 0;
}

bool IsLineEnd(char c) {
  return c == kCR || c == kLF || c == kEndMark;
}

// Eight bytes a step: the first word holding a line end, then byte by byte within it.
std::size_t FindByWords(const char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (HasZeroByte(w ^ Repeated(kCR)) || HasZeroByte(w ^ Repeated(kLF)) ||
        HasZeroByte(w ^ Repeated(kEndMark))) {
      break;
    }
  }
  while (i < n && !IsLineEnd(p[i])) ++i;
  return i;
}

#ifdef __SSE2__
// Bit i set where p[i] ends a line, for sixteen bytes.
unsigned EndsIn16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hit =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kCR)),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8(kLF))),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8(kEndMark)));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

uint64_t EndsIn64(const char* p) {
  return uint64_t{EndsIn16(p)} | uint64_t{EndsIn16(p + 16)} << 16 |
         uint64_t{EndsIn16(p + 32)} << 32 | uint64_t{EndsIn16(p + 48)} << 48;
}
#else
uint64_t EndsIn64(const char* p) {
  uint64_t ends = 0;
  for (int i = 0; i < 64; ++i) ends |= uint64_t{IsLineEnd(p[i])} << i;
  return ends;
}
#endif

}  // namespace

void LineEnds::Load(std::size_t base) {
  base_ = base;
  if (base + 64 <= n_) {
    ends_ = EndsIn64(p_ + base);
    return;
  }
  ends_ = 0;
  for (std::size_t i = base; i < n_; ++i) ends_ |= uint64_t{IsLineEnd(p_[i])} << (i - base);
}

#ifdef __SSE2__
std::size_t FindLineEnd(const char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    if (unsigned bits = EndsIn16(p + i); bits != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(bits));
    }
  }
  return i + FindByWords(p + i, n - i);
}
#else
std::size_t FindLineEnd(const char* p, std::size_t n) {
  return FindByWords(p, n);
}
#endif

}  // namespace tarvik
