// The door's telnet line against a caller whose client sends a subnegotiation longer than
// any buffer: none of its bytes may reach the answer that is written to the listing.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/bbs_fixture.h"
#include "support/caller_line.h"
#include "support/prompt_texts.h"

namespace tarvik::test {
namespace {

TEST(TelnetLine, SubnegotiationOfTwentyThousandBytesIsDroppedWhole) {
  BbsFixture board;
  board.WriteScenario(
      "record|R| |15|4|1991|13|5|9|C:\\UP\\FOO.ZIP|\n"
      "file|C:\\UP\\FOO.ZIP|1536\n"
      "exit|0\n");
  CallerLine line(CallerLine::kTcpLoopback);
  ProcessOptions options;
  options.inherit = {{5, line.door_fd()}};
  options.env["TARVIK_FOSSIL_COM1"] = "telnet:5";
  std::thread caller([&] {
    ASSERT_TRUE(line.ReadUntil("Continue: ", std::chrono::seconds(30)));
    line.Send("\r\n");
    ASSERT_TRUE(line.ReadUntil("FOO.ZIP        "));
    // A terminal-type report of 20,000 bytes in the middle of the answer, then the rest.
    line.Send("Space ");
    line.Send(std::string("\xff\xfa\x18", 3) + std::string(20000, 'T') + "\xff\xf0");
    line.Send("game\r\n");
    line.ReadUntil("game\r\n\r");
  });
  ProcessResult r = board.RunDoor({}, options);
  line.CloseDoorEnd();
  caller.join();
  line.HangUp();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(ReadHostFile(board.Host("UP/Files.BBS")), "FOO.ZIP       Space game\r\n");
  EXPECT_EQ(line.received(),
            PromptGreeting() + PromptQuestions(true) + PromptAsked("FOO.ZIP", "Space game\r"));
}

}  // namespace
}  // namespace tarvik::test
