// Writes to a caller who stops reading: they wait for room only as long as the patience lasts,
// and never by changing the flags of a descriptor the board shares with the door.
#include "platform/line/line_io.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/caller_line.h"

namespace tarvik {
namespace {

using test::CallerLine;

int g_asked = 0;

bool PatientThreeTimes() {
  return ++g_asked <= 3;
}

TEST(LineIo, AWriteNobodyReadsGivesUpWhenThePatienceEnds) {
  for (CallerLine::Kind kind : {CallerLine::kSocketPair, CallerLine::kPseudoTerminal}) {
    SCOPED_TRACE(kind == CallerLine::kSocketPair ? "socket" : "terminal");
    CallerLine line(kind);
    int flags = fcntl(line.door_fd(), F_GETFL);
    ASSERT_EQ(flags & O_NONBLOCK, 0);  // lent blocking, as boards do
    g_asked = 0;
    SetSendPatience(&PatientThreeTimes);
    {
      LineIo io(line.door_fd());
      const std::vector<uint8_t> lots(8 << 20, 'x');
      io.WriteAll(lots.data(), lots.size());  // returns: the caller takes nothing
      EXPECT_TRUE(io.hung_up());
      EXPECT_EQ(g_asked, 4);
    }
    SetSendPatience(nullptr);
    EXPECT_EQ(fcntl(line.door_fd(), F_GETFL), flags);
    // What went out before is on the line, in order.
    line.ReadFor(std::chrono::milliseconds(100));
    EXPECT_GT(line.received().size(), 0u);
    EXPECT_EQ(line.received().find_first_not_of('x'), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvik
