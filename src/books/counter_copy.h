// The copy of a listing with the download counters of some of its files raised, made a block
// at a time over bytes, with no file of its own: the counter update's pure core.
//
// The copy is what reading the listing line by line and writing each line back with CR LF
// gives: a line ends at a CR (an LF right after it belongs to it) or at a lone LF, 0x1A ends
// the lines and is carried over with everything after it, and a line that begins with a
// downloaded name has that name's counter raised. Runs of lines that already end in CR LF and
// match no name are carried over as they stand, so a long listing costs little more than its
// reading and writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// A quick test that rules out nearly every line no name can match, as a long listing has
// few of them: a name that begins a line shares its first `width_` bytes with it, `width_`
// being at most eight and at most the shortest name's length.
class NameHeads {
 public:
  explicit NameHeads(const std::vector<std::string>& names);
  bool MayBegin(std::string_view line) const {
    if (line.size() < width_) return false;
    uint64_t head = Head(line);
    return (filter_[Slot(head) / 64] >> (Slot(head) % 64) & 1) != 0 && Listed(head);
  }

 private:
  uint64_t Head(std::string_view s) const;
  // A hash of the head picks one bit of the filter, so most lines take a single look.
  static std::size_t Slot(uint64_t head) {
    return static_cast<std::size_t>((head * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBitsLog2));
  }
  bool Listed(uint64_t head) const;

  static constexpr int kFilterBitsLog2 = 12;
  std::size_t width_ = sizeof(uint64_t);
  std::vector<uint64_t> heads_;  // sorted
  uint64_t filter_[(std::size_t{1} << kFilterBitsLog2) / 64] = {};
};

// The line after every matching name's counter rule, in order, each name tested on the line
// as the rules before it left it: byte for byte what one rewrite per download gives. A line
// that no name matches as it stands is matched by none at all.
bool RaiseForNames(std::string_view line, const std::vector<std::string>& names,
                   const NameHeads& heads, std::string* raised);

// Where the copy goes, piece by piece in order. A piece is valid only during the call: long
// runs of unchanged lines come straight from the block read, so a writer may pass them on
// without copying them.
class CopyOut {
 public:
  virtual ~CopyOut() = default;
  virtual void Put(std::string_view piece) = 0;
};

// No real listing line comes near this. A longer line is judged, and its counter raised, by
// its first this many bytes, and the rest of it is carried over as it stands: the copy then
// holds no more than about twice this of any line, however long, so a listing that is one
// enormous line (a sparse file, say) is copied in bounded memory.
inline constexpr std::size_t kLongestJudgedLine = std::size_t{64} << 10;

class CounterCopy {
 public:
  // `names` in the order of the downloads: a file downloaded twice is named twice.
  // `longest_judged` is kLongestJudgedLine but in tests.
  explicit CounterCopy(std::vector<std::string> names,
                       std::size_t longest_judged = kLongestJudgedLine);

  // Copies the whole lines at the front of `block` to `out` and returns how many bytes they
  // took; the unfinished line after them is to be handed in again, the next bytes after it.
  // With `last` (no bytes follow) everything is taken. A CR at the block's end is unfinished,
  // as its LF may follow. Past the end mark every byte is taken as it is.
  std::size_t Take(std::string_view block, bool last, CopyOut& out);

 private:
  // Puts a line whose end is not in view yet, longer than what is judged: its judged head,
  // raised or not, and what follows of it.
  void BeginLongLine(std::string_view held, CopyOut& out);
  // Puts what follows of a long line, up to its end; returns where the line's end is, or the
  // block's size when it is not in view yet.
  std::size_t GoOnWithLongLine(std::string_view block, bool last, CopyOut& out);

  std::vector<std::string> names_;
  NameHeads heads_;
  std::size_t longest_judged_;
  std::string raised_;
  bool past_end_mark_ = false;
  bool in_long_line_ = false;
};

}  // namespace tarvik
