// ExitInfo.BBS: the fields the door reads and writes, at their offsets. The record's other
// bytes (the password among them) are never shown: the door only carries them back.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board/caller_record.h"
#include "config/time_stats.h"
#include "show/board_views.h"
#include "transfer/bimodem_command.h"

namespace tarvik {

namespace {

// LoginTime accepts this value itself: 86400 is shown as 24:00:00, and only 86401 and up count as
// no time of day.
constexpr int32_t kSecondsPerDay = 86400;

// The label is padded to 21 columns so that the values line up. With an offset of up to three
// digits the head takes 34 characters, which fits the 48-byte buffer. The value is joined on
// afterwards, so its length is not bound by that buffer.
void Field(ShownFile& out, std::size_t offset, std::string_view name, const std::string& value) {
  char head[48];
  std::snprintf(head, sizeof head, "offset %3zu  %-21.*s ", offset, static_cast<int>(name.size()),
                name.data());
  out.Add(head + value);
}

// The credit is looked up by the baud text, not by the record's number, so it goes with the rate
// that is shown after /B.
std::string Speed(const CallerRecord& caller) {
  std::string baud = BaudTextFor(caller.BaudRate());
  int credit = TimeCreditFactor(baud);
  return std::to_string(caller.BaudRate()) + ": the transfer program's /B " + baud + "; " +
         (credit == 0 ? std::string("no upload time credit")
                      : "upload credit " + std::to_string(credit) + " s per KB");
}

// Runs while Field's arguments are being built, so the problem line for a bad length byte comes
// out above the name's own line. The name is still shown after it.
std::string Name(const CallerRecord& caller, ShownFile& out) {
  std::size_t length = caller.bytes()[CallerRecord::kUserNameAt];
  if (length > CallerRecord::kUserNameCapacity) {
    out.Problem("the name's length byte is " + std::to_string(length) + ", past the field's " +
                std::to_string(CallerRecord::kUserNameCapacity) +
                " characters: the door takes the first " +
                std::to_string(CallerRecord::kUserNameCapacity));
  }
  return Quoted(caller.UserName());
}

std::string LoginTime(int32_t seconds) {
  std::string text = std::to_string(seconds) + " s";
  if (seconds < 0 || seconds > kSecondsPerDay) return text + " (no time of day)";
  char clock[16];
  // 3725 gives 01:02:05: 3725 / 3600 is 1, 3725 / 60 % 60 is 62 % 60 = 2, and 3725 % 60 is 5. The
  // range test above keeps each part to two digits and without a sign.
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text + " (" + clock + "); the upload time credit is added to it";
}

// The allowance is worked out from today's kilobytes and the daily limit together, as they stand
// in the record.
std::string DailyLimit(const CallerRecord& caller) {
  return std::to_string(caller.DailyDownloadLimitKB()) + ": the transfer program's /S " +
         AllowanceTextFor(caller.TodayDownloadKB(), caller.DailyDownloadLimitKB()) +
         " (before Limits.Ctl)";
}

void Tail(std::size_t bytes, ShownFile& out) {
  if (bytes == 0) {
    out.Add("nothing follows byte 476");
    return;
  }
  out.Add(std::to_string(bytes) +
          " bytes follow byte 476: the door keeps them and writes them back unchanged");
}

}  // namespace

void ShowCallerRecord(std::span<const uint8_t> file, ShownFile& out) {
  out.Add("the caller's record, 476 bytes: the fields the door reads and writes");
  // This test must come before the copy and the call of Tail: copy_n takes a full 476 bytes, and
  // the unsigned subtraction would wrap to a huge count for a shorter file. A file of 480 bytes
  // gives Tail 4.
  if (file.size() < CallerRecord::kSize) {
    out.Problem(ShortFileText(file.size()) +
                ", where a caller record has 476: a run fails with run-time error 100 as it "
                "reads it, before the transfer");
    return;
  }
  CallerRecord caller;
  std::copy_n(file.begin(), CallerRecord::kSize, caller.bytes().begin());
  Field(out, CallerRecord::kBaudRateAt, "speed", Speed(caller));
  Field(out, CallerRecord::kUserNameAt, "name", Name(caller, out));
  Field(out, CallerRecord::kUserFlagsAt, "flag bytes", FlagBytesText(caller.UserFlags()));
  Field(out, CallerRecord::kSecurityLevelAt, "security level",
        std::to_string(caller.SecurityLevel()));
  Field(out, CallerRecord::kTotalUploadFilesAt, "files uploaded",
        std::to_string(caller.TotalUploadFiles()));
  Field(out, CallerRecord::kTotalDownloadFilesAt, "files downloaded",
        std::to_string(caller.TotalDownloadFiles()));
  Field(out, CallerRecord::kTotalUploadKBAt, "kilobytes uploaded",
        std::to_string(caller.TotalUploadKB()));
  Field(out, CallerRecord::kTotalDownloadKBAt, "kilobytes downloaded",
        std::to_string(caller.TotalDownloadKB()));
  Field(out, CallerRecord::kTodayDownloadKBAt, "kilobytes today",
        std::to_string(caller.TodayDownloadKB()));
  Field(out, CallerRecord::kLoginSecondsAt, "login time", LoginTime(caller.LoginSeconds()));
  Field(out, CallerRecord::kDailyDownloadLimitKBAt, "daily download limit", DailyLimit(caller));
  out.Add("the other bytes are the board's (the password among them): written back as read");
  Tail(file.size() - CallerRecord::kSize, out);
}

}  // namespace tarvik
