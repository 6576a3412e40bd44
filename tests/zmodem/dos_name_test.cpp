/*
 * Covers the path from a sender's file name to a DOS name: building an upper-case 8.3 name,
 * numbering it to get an alternative, and telling which host names already fit or may be asked
 * for.
 */
#include "zmodem/dos_name.h"

#include <gtest/gtest.h>

namespace tarvik::zmodem {
namespace {

// Only the part after the last slash or backslash counts. Spaces and extra dots vanish, other
// unfit characters become underscores, and device names such as con gain one, while com10 is no
// device.
TEST(DosName, SenderNamesBecomeUpperCase83Names) {
  struct Case {
    const char* sender;
    const char* dos;
  } cases[] = {
      {"readme.txt", "README.TXT"},
      {"a-very-long-file-name.data", "A-VERY-L.DAT"},
      {"my file.tar.gz", "MYFILETA.GZ"},
      {"../../etc/passwd", "PASSWD"},
      {"C:\\DOS\\COMMAND.COM", "COMMAND.COM"},
      {".hidden", "HIDDEN"},
      {"a+b=c[1].zip", "A_B_C_1_.ZIP"},
      {"caf\xe9.txt", "CAF_.TXT"},
      {"noext", "NOEXT"},
      {"...", "NONAME"},
      {"", "NONAME"},
      {".txt", "TXT"},
      {"con.txt", "CON_.TXT"},
      {"Com1", "COM1_"},
      {"lpt9.doc", "LPT9_.DOC"},
      {"console.txt", "CONSOLE.TXT"},
      {"com10.zip", "COM10.ZIP"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosNameFor(c.sender), c.dos) << c.sender;
}

TEST(DosName, NumberedAlternativesStayWithinEightCharacters) {
  EXPECT_EQ(NumberedDosName("A-VERY-L.DAT", 1), "A-VERY~1.DAT");
  // "~12" takes three of the eight places, leaving five for the name: A-VER.
  EXPECT_EQ(NumberedDosName("A-VERY-L.DAT", 12), "A-VER~12.DAT");
  EXPECT_EQ(NumberedDosName("AB", 3), "AB~3");
}

TEST(DosName, HostNamesThatAreTheirOwnDosNames) {
  for (const char* yes : {"TETRIS.ZIP", "tetris.zip", "ReadMe", "A-B_C.$$$"}) {
    EXPECT_TRUE(IsDosName(yes)) << yes;
  }
  for (const char* no : {"verylongname.zip", "a.text", "a b.zip", "x.tar.gz", "con.txt", ".rc"}) {
    EXPECT_FALSE(IsDosName(no)) << no;
  }
}

// Length, spaces and extra dots do not matter here; path parts, a leading dot and control
// characters do.
TEST(DosName, OnlyPlainNamesMayBeRequested) {
  for (const char* ok : {"TETRIS.ZIP", "tetris.zip", "a b", "long-name.tar.gz"}) {
    EXPECT_TRUE(IsRequestableName(ok)) << ok;
  }
  for (const char* bad : {"", ".", "..", "..\\X.ZIP", "../x", "C:X.ZIP", "/etc/passwd", "A\\B",
                          ".profile", "a\x01"}) {
    EXPECT_FALSE(IsRequestableName(bad)) << bad;
  }
}

}  // namespace
}  // namespace tarvik::zmodem
