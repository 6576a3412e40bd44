// The set-up check's findings, one line per item, and how they are printed.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

enum class Verdict {
  kOk,
  kNote,  // worth knowing, nothing to do
  kWarn,  // a run reaches the transfer, but a later step will go wrong or lose something
  kFail,  // a run stops before the transfer
};

struct CheckItem {
  Verdict verdict = Verdict::kOk;
  std::string text;
  std::string advice;  // what to do; empty when there is nothing to do
};

class CheckReport {
 public:
  void Add(Verdict verdict, std::string text, std::string advice = {});
  // Puts the item before every item added so far.
  void AddFirst(Verdict verdict, std::string text, std::string advice = {});
  const std::vector<CheckItem>& items() const { return items_; }
  bool ReachesTransfer() const;
  // Every item and the closing line. Bytes from the board's files that could steer a
  // terminal are shown as '?'; `color` marks the verdicts with colours for a terminal.
  std::string Render(bool color) const;

 private:
  std::vector<CheckItem> items_;
};

}  // namespace tarvik
