// The path list as the door writes it and a transfer program reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/path_list.h"
#include "support/temp_dir.h"
#include "util/text_file.h"

namespace tarvik::test {
namespace {

// The bytes go through a real file because PathListDirectories takes an open TextReader. The
// reader is closed before `dir` goes out of scope.
std::vector<std::string> ReadBack(const std::string& bytes) {
  TempDir dir;
  dir.Write("PATHS.LST", bytes);
  TextReader list;
  EXPECT_EQ(TextReader::Open(dir / "PATHS.LST", &list), kDosOk);
  std::vector<std::string> dirs = PathListDirectories(list);
  list.Close();
  return dirs;
}

TEST(PathList, TheLinesWrittenReadBackAsTheirDirectories) {
  std::string list = PathListLine("C:\\FILES\\GAMES\\") + PathListLine("D:\\UTILS") +
                     PathListLine("C:\\") + PathListLine(std::string(79, 'A'));
  EXPECT_EQ(list, "C:\\FILES\\GAMES\\\r\nD:\\UTILS\r\nC:\\\r\n" + std::string(79, 'A') + "\r\n");
  EXPECT_EQ(ReadBack(list), (std::vector<std::string>{"C:\\FILES\\GAMES", "D:\\UTILS",
                                                      "C:", std::string(79, 'A')}));
}

TEST(PathList, AReaderTakesTheFirstWordOfAtMost79CharactersAndSkipsEmptyLines) {
  // The 85 B's are cut to 79, and the other six start no entry of their own. The line of two
  // backslashes gives no entry, and the last line counts although it has no line end.
  EXPECT_EQ(ReadBack("C:\\ONE remark\r\n\r\n\\\\\r\n" + std::string(85, 'B') + "\r\nC:\\TWO"),
            (std::vector<std::string>{"C:\\ONE", std::string(79, 'B'), "C:\\TWO"}));
  EXPECT_EQ(ReadBack(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarvik::test
