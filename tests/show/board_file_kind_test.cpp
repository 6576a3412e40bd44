// How --show tells a board file by its name, and how it shows the bytes of one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "show/board_file_kind.h"
#include "show/shown_file.h"

namespace tarvik {
namespace {

TEST(KindOfBoardFile, TheLastComponentInAnyLetterCase) {
  using K = BoardFileKind;
  const struct {
    const char* path;
    std::optional<K> kind;
  } cases[] = {
      {"ExitInfo.BBS", K::kCallerRecord},
      {"/srv/bbs/node1/EXITINFO.BBS", K::kCallerRecord},
      {"C:\\BBS\\files.ra", K::kAreas},
      {"C:files.ra", K::kAreas},
      {"BIMODEM.CFG", K::kTransferSettings},
      {"C:\\ZMODEM\\node1.cfg", K::kTransferSettings},
      {"Tarvik.Cfg", K::kTarvikConfig},
      {"tarvik.cfg", K::kTarvikConfig},
      {"T$R$V$K.TMP", K::kTransferLog},
      {"limits.ctl", K::kLimits},
      {"DORINFO1.DEF", K::kDoorInformation},
      {"C:\\FILES\\GAMES\\FILES.BBS", K::kListing},
      {"up/pfiles.bbs", K::kPrivateListing},
      // Names the door never reads.
      {".CFG", std::nullopt},
      {"DorInfo2.Def", std::nullopt},
      {"Files.New", std::nullopt},
      {"ExitInfo.BBS.bak", std::nullopt},
      {"C:\\FILES\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfBoardFile(c.path), c.kind) << c.path;
}

TEST(Quoted, ControlAndHighBytesAreEscapedAndPathsStayReadable) {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"C:\\UP\\", "\"C:\\UP\\\""},
      {"a \"quoted\" name", "\"a \\x22quoted\\x22 name\""},
      {"\x1b[2Jgone\r\n", "\"\\x1B[2Jgone\\x0D\\x0A\""},
      {std::string("nul\0", 4), "\"nul\\x00\""},
      {"M\x81ller \x9b"
       "31m",
       "\"M\\x81ller \\x9B31m\""},
      {"\x7f", "\"\\x7F\""},
      // A backslash before an x could be read as an escape: it is one itself.
      {"C:\\xfer\\x41", "\"C:\\x5Cxfer\\x5Cx41\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace tarvik
