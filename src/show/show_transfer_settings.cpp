// The transfer program's configuration: its two fields as the door takes them.
#include <string>

#include "board/bimodem_fields.h"
#include "show/board_views.h"

namespace tarvik {

namespace {

// The bytes the door never looks past: both fields whole.
constexpr std::size_t kFieldsEnd = kTextLogOffset + kSettingFieldSize;

// How the field's text ended, where that tells the operator something.
void FieldEnd(std::span<const uint8_t> field, std::size_t offset, ShownFile& out) {
  // The first NUL or space decides. A NUL is the ordinary end and gets no remark; for a space,
  // offset + i turns the place in the field into a place in the file.
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == 0) return;
    if (field[i] == ' ') {
      out.Detail("a space at offset " + std::to_string(offset + i) +
                 " ends the field: what follows it is not read");
      return;
    }
  }
  // Reached only when neither byte was found. A field shorter than 80 bytes was cut by the end of
  // the file, which ShowTransferSettings reports, so nothing is said here.
  if (field.size() == kSettingFieldSize) {
    out.Detail("no NUL or space ends it within its 80 bytes: the door keeps the first 79");
  }
}

// The value passes through two steps: the text up to the field's end, then the trimming that suits
// the kind of field. Keeping both forms lets the view tell when trimming changed something. An
// empty value means different things: for the text log it is a setting, for the upload directory a
// problem.
void ShowField(std::span<const uint8_t> file, std::size_t offset, bool upload_directory,
               ShownFile& out) {
  std::span<const uint8_t> field = SettingFieldIn(file, offset);
  std::string text = SettingFieldText(field);
  std::string value = upload_directory ? UploadDirectoryFrom(text) : TextLogFileFrom(text);
  std::string head = "offset " + std::to_string(offset) + "  ";
  if (upload_directory) {
    out.Add(head + "upload directory  " + Quoted(value) + " (where uploads are listed)");
  } else {
    out.Add(head + "text log          " +
            (value.empty() ? std::string("none: the text log is off") : Quoted(value)));
  }
  if (value != text) {
    out.Detail("the field holds " + Quoted(text) +
               (upload_directory ? ": trailing blanks and one trailing \\ are dropped"
                                 : ": trailing blanks are dropped"));
  }
  FieldEnd(field, offset, out);
  if (upload_directory && value.empty()) {
    out.Problem(
        "no upload directory: the door would list uploads in \\Files.BBS, at the root "
        "of the working directory's drive");
  }
}

}  // namespace

void ShowTransferSettings(std::span<const uint8_t> file, ShownFile& out) {
  out.Add(
      "the transfer program's configuration: the door reads two fields, each ended by a "
      "NUL or a space");
  ShowField(file, kUploadDirectoryOffset, true, out);
  ShowField(file, kTextLogOffset, false, out);
  // Checked after both fields are shown, so a short file still gives what can be read from it and
  // is counted as damaged as well.
  if (file.size() < kFieldsEnd) {
    out.Problem(ShortFileText(file.size()) + ", where the two fields end at byte " +
                std::to_string(kFieldsEnd) + ": a field that the file ends inside ends there");
  }
}

}  // namespace tarvik
