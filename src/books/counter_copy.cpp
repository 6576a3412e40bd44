#include "books/counter_copy.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "books/counter_rule.h"
#include "util/line_end.h"

namespace tarvik {

NameHeads::NameHeads(const std::vector<std::string>& names) {
  for (const std::string& n : names) width_ = std::min(width_, n.size());
  for (const std::string& n : names) heads_.push_back(Head(n));
  std::sort(heads_.begin(), heads_.end());
  for (uint64_t head : heads_) filter_[Slot(head) / 64] |= uint64_t{1} << (Slot(head) % 64);
}

uint64_t NameHeads::Head(std::string_view s) const {
  uint64_t head = 0;
  // The usual width as a constant, so that this is one load and not a copy call per line.
  if (width_ == sizeof head) {
    std::memcpy(&head, s.data(), sizeof head);
  } else {
    std::memcpy(&head, s.data(), width_);
  }
  return head;
}

bool NameHeads::Listed(uint64_t head) const {
  return std::binary_search(heads_.begin(), heads_.end(), head);
}

bool RaiseForNames(std::string_view line, const std::vector<std::string>& names,
                   const NameHeads& heads, std::string* raised) {
  if (!heads.MayBegin(line)) return false;
  // A plain prefix test: letter case counts, and 'READ' also matches 'README.TXT'.
  auto first = std::find_if(names.begin(), names.end(),
                            [&](const std::string& n) { return line.starts_with(n); });
  if (first == names.end()) return false;
  raised->assign(line);
  for (auto name = first; name != names.end(); ++name) {
    if (!raised->starts_with(*name)) continue;
    *raised = RaiseCounter(*raised);
  }
  return true;
}

namespace {

void Put(CopyOut& out, const char* p, std::size_t n) {
  if (n > 0) out.Put(std::string_view(p, n));
}

// Where a line that ends at `end` (a line end, or the block's end) is followed by the next.
struct LineEnding {
  std::size_t next;
  bool cr_lf;  // ends in CR LF, as the copy writes every line
};

// False while the line is unfinished: its end, or the LF after its CR, may be in the bytes not
// yet read. An end mark ends its line and stays, to be met as the next line's start.
bool EndingAt(std::string_view block, std::size_t end, bool last, LineEnding* ending) {
  const std::size_t n = block.size();
  *ending = {end, false};
  if (end == n) return last;
  if (block[end] == kLF) ending->next = end + 1;
  if (block[end] != kCR) return true;
  if (end + 1 == n) {
    ending->next = n;
    return last;
  }
  ending->cr_lf = block[end + 1] == kLF;
  ending->next = end + (ending->cr_lf ? 2 : 1);
  return true;
}

}  // namespace

CounterCopy::CounterCopy(std::vector<std::string> names, std::size_t longest_judged)
    : names_(std::move(names)), heads_(names_), longest_judged_(longest_judged) {}

void CounterCopy::BeginLongLine(std::string_view held, CopyOut& out) {
  std::string_view head = held.substr(0, longest_judged_);
  out.Put(heads_.MayBegin(head) && RaiseForNames(head, names_, heads_, &raised_) ? raised_ : head);
  if (held.size() > head.size()) out.Put(held.substr(head.size()));
  in_long_line_ = true;
}

std::size_t CounterCopy::GoOnWithLongLine(std::string_view block, bool last, CopyOut& out) {
  std::size_t end = FindLineEnd(block.data(), block.size());
  Put(out, block.data(), end);
  if (end == block.size() && !last) return end;
  in_long_line_ = false;
  // A line that the end mark or the file's end cuts off is ended as every copied line is; a
  // line end of its own is copied, as an empty line's, after it.
  if (end == block.size() || block[end] == kEndMark) out.Put("\r\n");
  return end;
}

std::size_t CounterCopy::Take(std::string_view block, bool last, CopyOut& out) {
  const char* p = block.data();
  const std::size_t n = block.size();
  if (past_end_mark_) {
    Put(out, p, n);
    return n;
  }
  std::size_t at = 0;  // the start of the next line
  if (in_long_line_) {
    at = GoOnWithLongLine(block, last, out);
    if (in_long_line_ || at == n) return at;
  }
  std::size_t kept = at;  // the start of the lines carried over as they stand, not yet copied
  LineEnds ends(p, n);
  while (at < n) {
    std::size_t end = ends.Next(at);
    if (end == at && p[end] == kEndMark) {
      Put(out, p + kept, n - kept);
      past_end_mark_ = true;
      return n;
    }
    LineEnding ending;
    if (!EndingAt(block, end, last, &ending)) {
      if (end == n && n - at > longest_judged_) {
        Put(out, p + kept, at - kept);
        BeginLongLine(block.substr(at), out);
        return n;
      }
      break;
    }
    std::string_view line(p + at, end - at);
    std::string_view judged = line.substr(0, longest_judged_);
    if (heads_.MayBegin(judged) && RaiseForNames(judged, names_, heads_, &raised_)) {
      Put(out, p + kept, at - kept);
      out.Put(raised_);
      Put(out, line.data() + judged.size(), line.size() - judged.size());
      out.Put("\r\n");
      kept = ending.next;
    } else if (!ending.cr_lf) {
      Put(out, p + kept, end - kept);
      out.Put("\r\n");
      kept = ending.next;
    }
    at = ending.next;
  }
  Put(out, p + kept, at - kept);
  return at;
}

}  // namespace tarvik
