// Files.RA: each area the path list is made from, up to the first empty record, and the
// records after it, which the door never reads.
#include <string>

#include "board/area_record.h"
#include "show/board_views.h"

namespace tarvik {

namespace {

std::string Range(std::size_t first, std::size_t last) {
  return first == last ? "record " + std::to_string(first)
                       : "records " + std::to_string(first) + " to " + std::to_string(last);
}

// Shows the decoded fields first, then checks the raw length bytes, because a length past its
// field's capacity makes the text run on into the bytes that follow. `number` counts from 1.
void ShowArea(const AreaRecord& area, std::size_t number, ShownFile& out) {
  out.Add("area " + std::to_string(number) + ": directory " + Quoted(area.AreaPath()) + ", level " +
          std::to_string(area.AreaSecurity()) + ", flag bytes " + FlagBytesText(area.AreaFlags()) +
          ", name " + Quoted(area.AreaName()));
  const auto& bytes = area.bytes();
  std::string which = "area " + std::to_string(number) + ": ";
  if (bytes[AreaRecord::kNameAt] > AreaRecord::kNameCapacity) {
    out.Problem(which + "the name's length byte is " + std::to_string(bytes[AreaRecord::kNameAt]) +
                ", past its " + std::to_string(AreaRecord::kNameCapacity) +
                " characters into the directory's field");
  }
  if (bytes[AreaRecord::kPathAt] > AreaRecord::kPathCapacity) {
    out.Problem(which + "the directory's length byte is " +
                std::to_string(bytes[AreaRecord::kPathAt]) + ", past its " +
                std::to_string(AreaRecord::kPathCapacity) +
                " characters into the level and flag bytes, which the door copies into the "
                "path list as part of the directory");
  }
  // An empty directory does not end the list; only an empty record does. The area is therefore
  // still shown, with a detail line.
  if (bytes[AreaRecord::kPathAt] == 0) {
    out.Detail("no directory: the path list gets an empty line for it");
  }
}

}  // namespace

void ShowAreas(std::span<const uint8_t> file, ShownFile& out) {
  out.Add("the board's file areas: 126-byte records, read up to the first empty one");
  out.Prose("(name at offset " + std::to_string(AreaRecord::kNameAt) + ", directory at " +
            std::to_string(AreaRecord::kPathAt) + ", level at " +
            std::to_string(AreaRecord::kSecurityAt) + ", flag bytes at " +
            std::to_string(AreaRecord::kFlagsAt) +
            "; a caller whose level and each flag byte are at least the area's gets its "
            "directory in the path list)");
  // Whole records only: with 126-byte records, 300 bytes hold 2 and leave 48, which are dealt with
  // at the end.
  const std::size_t records = file.size() / AreaRecord::kSize;
  std::size_t number = 0;
  // After the loop `number` is the index, from 0, of the first empty record, or equals `records`
  // when there is none. The reports below all rest on this.
  for (; number < records; ++number) {
    AreaRecord area;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(number * AreaRecord::kSize),
                AreaRecord::kSize, area.bytes().begin());
    if (area.IsEmpty()) break;
    ShowArea(area, number + 1, out);
  }
  // Only for a file too short for one record; a first record that is empty is reported by the next
  // block instead.
  if (number == 0 && file.size() < AreaRecord::kSize) {
    out.Add("no area: the path list is written empty, and the caller may download from nowhere");
  }
  if (number < records) {
    out.Add("record " + std::to_string(number + 1) +
            " is empty (its name's length byte is 0): it ends the list");
    // With 5 records and the third empty, `number` is 2: record 3 ends the list, and "records 4 to
    // 5" follow it.
    if (number + 1 < records) {
      out.Add(Range(number + 2, records) + " after it: the door never reads them");
    }
  }
  std::size_t partial = file.size() % AreaRecord::kSize;
  if (partial == 0) return;
  // After an empty record the leftover bytes lie beyond the list's end and are only mentioned.
  // Without one they are themselves where the list ends, which is reported as a problem.
  if (number < records) {
    out.Add("and " + std::to_string(partial) + " bytes of no whole record after them");
    return;
  }
  out.Problem("the last " + std::to_string(partial) +
              " bytes are no whole record: the door ends the list there, as at an empty record");
}

}  // namespace tarvik
