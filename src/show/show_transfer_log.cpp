// The transfer log: each record as the door's log reader takes it, up to where the reader
// stops (the end, a full list, or a partial record it fails on).
#include <string>

#include "board/transfer_lists.h"
#include "board/transfer_log_record.h"
#include "books/listing.h"
#include "show/board_views.h"
#include "translog/log_entry.h"
#include "util/date_time.h"

namespace tarvik {

namespace {

// The view points at the parameter, which is fine because Quoted builds its own string before this
// function returns.
std::string Character(char c) {
  return Quoted(std::string_view(&c, 1));
}

// A date that DateFromDMY refuses is shown quoted, with the three numbers from the record beside
// it, so the reader can see which one is off.
std::string When(const TransferLogRecord& record) {
  std::string when = LoggedDate(record) + " " + LoggedTime(record);
  if (DateFromDMY(record.Day(), record.Month(), record.Year()) != kNoDate) return when;
  return Quoted(when) + " (day " + std::to_string(record.Day()) + ", month " +
         std::to_string(record.Month()) + ", year " + std::to_string(record.Year()) +
         " is no date)";
}

std::string DirectionText(char direction) {
  if (direction == kReceived) return "received (R)";
  if (direction == kSent) return "sent (S)";
  return "direction " + Character(direction);
}

// Shows the description as the door takes it, and the record's own text only where the two differ.
// An empty one is settled first, so the private mark is looked for only in a description that has
// text.
void ShowDescription(const TransferLogRecord& record, ShownFile& out) {
  std::string logged = LoggedDescription(record);
  std::string line = "description " + Quoted(logged);
  if (logged != record.Description()) {
    line += " (the record holds " + Quoted(record.Description()) +
            ": trailing blanks dropped, then cut to " + std::to_string(kMaxDescription) +
            " characters)";
  }
  out.Detail(line);
  if (logged.empty()) {
    out.Detail("no description: the door asks the caller for one");
  } else if (MarksPrivateUpload(logged)) {
    out.Detail(
        "private: with private uploads on, listed in PFiles.BBS without its first "
        "character; otherwise in Files.BBS as it stands");
  }
}

// What the reader does with a transferred record; true when it adds an entry.
bool ShowTransferred(const TransferLogRecord& record, const std::string& name, ShownFile& out) {
  // The name is tested before the direction, so a received or sent record without a name adds no
  // entry and does not count towards the 60.
  if (name.empty()) {
    out.Detail("no file name: passed over without a word");
    return false;
  }
  if (record.Direction() == kReceived) {
    out.Detail("an upload of " + Quoted(name));
    ShowDescription(record, out);
    return true;
  }
  if (record.Direction() == kSent) {
    out.Detail("a download of " + Quoted(name));
    return true;
  }
  out.Detail("neither R nor S: passed over without a word");
  return false;
}

// The whole message is quoted, not just the name, because the name's bytes come from the log. The
// caller has already ruled out the transferred status.
void ShowNotTransferred(const TransferLogRecord& record, const std::string& name, ShownFile& out) {
  if (record.Status() == kAborted) {
    out.Detail("aborted: the local screen shows " + Quoted(name + " was Aborted!") +
               "; nothing is booked");
  } else if (record.Status() == kDuplicate) {
    out.Detail("a duplicate: the local screen shows " + Quoted(name + " was a Duplicate!") +
               "; nothing is booked");
  } else {
    out.Detail("status " + Character(record.Status()) +
               " is none of transferred, A and D: passed over without a word");
  }
}

}  // namespace

void ShowTransferLog(std::span<const uint8_t> file, ShownFile& out) {
  out.Add(
      "the transfer program's log: 236-byte records, read in order until the end or until "
      "either list holds 60 files");
  if (file.empty()) {
    out.Add("empty: a run deletes it and ends without booking anything");
    return;
  }
  // Whole records only: 500 bytes give 2 records, and the 28 bytes left over are dealt with after
  // the loop.
  const std::size_t records = file.size() / TransferLogRecord::kSize;
  int uploads = 0;
  int downloads = 0;
  std::size_t number = 0;
  // The loop stops as soon as either list is full, even with records left. Afterwards number is
  // the count of records read, including those passed over.
  for (; number < records && uploads < kMaxListEntries && downloads < kMaxListEntries; ++number) {
    TransferLogRecord record;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(number * TransferLogRecord::kSize),
                TransferLogRecord::kSize, record.bytes().begin());
    std::string name = LoggedName(record);
    // This line shows the name as the record holds it; the details below it use LoggedName's form,
    // so the two may differ.
    out.Add("record " + std::to_string(number + 1) + ": " + When(record) + ", " +
            DirectionText(record.Direction()) + ", name " + Quoted(record.FileName()));
    if (record.Status() != kTransferred) {
      ShowNotTransferred(record, name, out);
    } else if (ShowTransferred(record, name, out)) {
      // Only R and S records return true, so whatever is not received here is a download. One
      // counter rises per record, so both lists can't be full at once.
      ++(record.Direction() == kReceived ? uploads : downloads);
    }
  }
  const std::size_t partial = file.size() % TransferLogRecord::kSize;
  const bool full = uploads == kMaxListEntries || downloads == kMaxListEntries;
  // A full list is mentioned only when something is left unread. It is tested before the partial
  // record because a reader that has stopped never reaches those bytes: 60 uploads followed by 28
  // stray bytes get this note and no problem.
  if (full && (number < records || partial != 0)) {
    out.Add("the " + std::string(uploads == kMaxListEntries ? "upload" : "download") +
            " list is full (60 files): the door reads nothing after record " +
            std::to_string(number));
  } else if (partial != 0) {
    out.Problem("the last " + std::to_string(partial) +
                " bytes are no whole record: a run fails with run-time error 100 when it "
                "reaches them, after reading the records before; nothing is booked");
  }
}

}  // namespace tarvik
