// Where a text line ends, as the board's text files end them: at a CR, an LF or the end mark.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

inline constexpr char kCR = 13;
inline constexpr char kLF = 10;
// 0x1A ends a text file; whatever follows it is not read as lines.
inline constexpr char kEndMark = 0x1A;

// The offset of the first CR, LF or end mark in p[0, n), or n. A long listing's copy looks at
// every byte through this, so it takes sixteen bytes a step where the processor allows.
std::size_t FindLineEnd(const char* p, std::size_t n);

// The line ends of one block, found sixty-four bytes at a time and handed out in order: a
// block of short lines costs a few instructions per line rather than a search per line.
class LineEnds {
 public:
  LineEnds(const char* p, std::size_t n) : p_(p), n_(n) { Load(0); }
  // The offset of the first line end at or after `from`, or the block's size; `from` never
  // goes back between calls.
  std::size_t Next(std::size_t from) {
    while (true) {
      if (from < base_ + 64) {
        uint64_t ahead = from <= base_ ? ends_ : ends_ & (~uint64_t{0} << (from - base_));
        if (ahead != 0) return base_ + static_cast<std::size_t>(__builtin_ctzll(ahead));
      }
      if (base_ + 64 >= n_) return n_;
      Load(base_ + 64);
    }
  }

 private:
  void Load(std::size_t base);

  const char* p_;
  std::size_t n_;
  std::size_t base_ = 0;
  uint64_t ends_ = 0;  // bit i: p_[base_ + i] ends a line
};

}  // namespace tarvik
