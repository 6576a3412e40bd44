// gkermit's debug log read for its files, and the guard on the file names a caller's Kermit
// program sends, on packets as Kermit frames them.
#include <gtest/gtest.h>

#include <string>

#include "zmodem/kermit_names.h"
#include "zmodem/kermit_report.h"

namespace tarvik::zmodem {
namespace {

// Lines as gkermit -d writes them, packets left out.
TEST(KermitReport, SentFileIsWholeOnceTheReceiverAcknowledgesItsEnd) {
  auto files = ParseKermitSendReport(
      "sfile filnam [/srv/bbs/files/one.bin] max = 1024\ninput[Y]\nseof []\ninput[Y]\n"
      "sfile filnam [/srv/bbs/files/big.bin] max = 1024\ninput[Y]\nseof [D]\ninput[Y]\n"
      "sfile filnam [/srv/bbs/files/last.bin] max = 1024\ninput[Y]\n");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "one.bin");
  EXPECT_TRUE(files[0].finished);
  EXPECT_FALSE(files[0].counted);
  EXPECT_FALSE(files[1].finished) << "discarded";
  EXPECT_FALSE(files[2].finished) << "cut off";
}

TEST(KermitReport, ReceivedFileIsWholeWhenClosedWithoutCancel) {
  auto files = ParseKermitReceiveReport(
      "rcvfil filename [one.bin]\nzopeno one.bin: 0\nzcloso(one.bin) cx = 0 keep = 0\n"
      "rcvfil filename [two.bin]\nzcloso(two.bin) cx = 1 keep = 0\n"
      // A name holding a line break cannot forge the line that ends a file.
      "rcvfil filename [a\nzcloso(a) cx = 0 keep = 0\n]\nzcloso(a\n");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_TRUE(files[0].finished);
  EXPECT_FALSE(files[1].finished);
  EXPECT_FALSE(files[2].finished);
}

// A packet: mark, length, sequence, type, data, a one-byte check; long when `data` is long.
std::string Packet(char type, const std::string& data, char seq = ' ') {
  if (data.size() + 3 <= 94) {
    return std::string(1, '\x01') + static_cast<char>(32 + data.size() + 3) + seq + type + data +
           "X\r";
  }
  std::size_t n = data.size() + 1;
  return std::string(1, '\x01') + ' ' + seq + type + static_cast<char>(32 + n / 95) +
         static_cast<char>(32 + n % 95) + "H" + data + "X\r";
}

TEST(KermitNames, OnlyAFileHeaderWithASlashIsWithheld) {
  struct Case {
    const char* what;
    std::string stream;
    bool accepted;
  } cases[] = {
      {"plain name", Packet('F', "ONE.BIN") + Packet('D', "a/b/c"), true},
      {"a path", Packet('F', "../evil.txt"), false},
      {"absolute", Packet('F', "/etc/passwd"), false},
      {"in a long packet", Packet('F', std::string(200, 'a') + "/x"), false},
      {"data with slashes", Packet('D', std::string(300, '/')), true},
      // A mark inside a packet starts another, as the receiver takes it.
      {"a file header inside another", Packet('D', "ab" + Packet('F', "c/d")), false},
      {"a slash after a header's end", Packet('F', "ab") + "c/d", true},
  };
  for (const Case& c : cases) {
    KermitNameGuard guard;
    EXPECT_EQ(guard.Accept(c.stream), c.accepted) << c.what;
    // Byte by byte, as a slow line brings it, the same.
    KermitNameGuard slow;
    bool accepted = true;
    for (char b : c.stream) accepted = accepted && slow.Accept(std::string(1, b));
    EXPECT_EQ(accepted, c.accepted) << c.what << ", byte by byte";
  }
}

}  // namespace
}  // namespace tarvik::zmodem
