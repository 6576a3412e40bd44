/*
 * Gathers findings in the order they are to be shown and turns them into text, with a closing line
 * that counts the failures. Only kFail counts, both there and in ReachesTransfer, so notes and
 * warnings leave the outcome alone.
 */
#include "check/check_report.h"

#include <algorithm>

namespace tarvik {
namespace {

// Each word is four characters wide, padded where needed, so that the texts after it line up.
struct VerdictLook {
  const char* word;
  const char* color;
};

VerdictLook LookOf(Verdict v) {
  switch (v) {
    case Verdict::kOk:
      return {"ok  ", "\x1b[32m"};
    case Verdict::kNote:
      return {"note", "\x1b[36m"};
    case Verdict::kWarn:
      return {"WARN", "\x1b[33m"};
    case Verdict::kFail:
      return {"FAIL", "\x1b[1;31m"};
  }
  return {"?   ", ""};
}

// The byte is compared unsigned: where char is signed, bytes from 0x80 up would be negative and be
// replaced as well. A line break becomes '?', which keeps an item on one line.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

void CheckReport::Add(Verdict verdict, std::string text, std::string advice) {
  items_.push_back({verdict, std::move(text), std::move(advice)});
}

void CheckReport::AddFirst(Verdict verdict, std::string text, std::string advice) {
  items_.insert(items_.begin(), {verdict, std::move(text), std::move(advice)});
}

// True for an empty report too.
bool CheckReport::ReachesTransfer() const {
  return std::none_of(items_.begin(), items_.end(),
                      [](const CheckItem& i) { return i.verdict == Verdict::kFail; });
}

std::string CheckReport::Render(bool color) const {
  std::string out;
  int problems = 0;
  for (const CheckItem& item : items_) {
    VerdictLook look = LookOf(item.verdict);
    if (item.verdict == Verdict::kFail) ++problems;
    // The colour sequences are added outside Printable, which would turn their escape byte into
    // '?'.
    out += color ? std::string(look.color) + look.word + "\x1b[0m" : std::string(look.word);
    out += "  " + Printable(item.text);
    if (!item.advice.empty()) out += " -- " + Printable(item.advice);
    out += '\n';
  }
  if (problems == 0) {
    out += "A run reaches the transfer.\n";
  } else {
    out += "A run stops before the transfer: " + std::to_string(problems) +
           (problems == 1 ? " problem.\n" : " problems.\n");
  }
  return out;
}

}  // namespace tarvik
