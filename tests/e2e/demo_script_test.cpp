// The demos of scripts/demo.sh as a person meets them. `make demo-zmodem PORT=N`: the script
// waits on the port, a telnet client connects, is negotiated with as a board would, and
// reaches a download with the keys a terminal in line mode sends; the demo then ends well and
// prints its report. The scripted demos: their reports are text for the operator's terminal.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

using namespace std::chrono_literals;

const std::string kIac = "\xff";
const std::string kWill = "\xfb", kWont = "\xfc", kDo = "\xfd", kDont = "\xfe";
const std::string kBinary("\x00", 1), kEcho = "\x01", kSga = "\x03", kNaws = "\x1f";

int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(s, reinterpret_cast<sockaddr*>(&addr), len);
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// A telnet client's end of the connection, as the test plays it.
class TelnetClient {
 public:
  ~TelnetClient() {
    if (fd_ >= 0) close(fd_);
  }

  bool Connect(int port, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(port));
      if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
      close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }

  // Reads until `text` has come after the last match; true when it did.
  bool ReadUntil(const std::string& text, std::chrono::seconds limit = 30s) {
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::size_t at = received_.find(text, mark_);
      if (at != std::string::npos) {
        mark_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > until) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return false;
      received_.append(buf, static_cast<std::size_t>(n));
    }
  }

  const std::string& received() const { return received_; }

 private:
  int fd_ = -1;
  std::string received_;
  std::size_t mark_ = 0;
};

TEST(DemoScript, TelnetCallerReachesADownloadAndTheDemoEndsWithItsReport) {
  TempDir run;
  int port = FreeLoopbackPort();
  ProcessOptions options;
  options.env["TARVIK_DEMO_RUN"] = run / "demo-run";
  StartedProcess demo = StartProcess({"/bin/bash", std::string(TARVIK_SOURCE_DIR) + "/scripts/demo.sh",
                                      TARVIK_BUILD_DIR, "--zmodem", std::to_string(port)},
                                     options);
  TelnetClient client;
  ASSERT_TRUE(client.Connect(port, 60s));
  // Binary both ways, no go-ahead, the server echoing: a telnet client's character mode.
  ASSERT_TRUE(client.ReadUntil(kIac + kWill + kBinary + kIac + kDo + kBinary + kIac + kWill +
                               kSga + kIac + kWill + kEcho));
  client.Send(kIac + kWill + kNaws + kIac + kDo + kBinary + kIac + kWill + kBinary + kIac + kDo +
              kSga + kIac + kDo + kEcho);
  ASSERT_TRUE(client.ReadUntil(kIac + kDont + kNaws));  // what the board does not offer
  ASSERT_TRUE(client.ReadUntil("Your choice: "));
  // A client left in line mode sends each key with its Enter.
  client.Send("D\r\n");
  ASSERT_TRUE(client.ReadUntil("Your protocol: ")) << client.received();
  client.Send("\r\n");  // Enter: the first protocol, ZMODEM
  ASSERT_TRUE(client.ReadUntil("File: ")) << client.received();
  client.Send("tetris.zip\r\n");
  ASSERT_TRUE(client.ReadUntil("File: ")) << client.received();
  client.Send("\r\n");
  ASSERT_TRUE(client.ReadUntil("Start your ZMODEM download now.")) << client.received();
  client.Send(std::string(5, '\x18'));  // the caller's program gives up
  ASSERT_TRUE(client.ReadUntil("Your choice: ")) << client.received();
  client.Send("Q\r\n");
  ASSERT_TRUE(client.ReadUntil("Goodbye.")) << client.received();
  EXPECT_EQ(client.received().find(kIac + kWont), std::string::npos);

  ProcessResult r = FinishProcess(demo, 120);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("== The door ended with exit code 0"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("-- the caller's record (ExitInfo.BBS), before and after"),
            std::string::npos)
      << r.output;
  // The record comes from tarvik --show: a field the run left as it was stands once.
  EXPECT_NE(r.output.find("        offset 437  login time"), std::string::npos) << r.output;
}

// The first control byte of `text` other than a line end or a tab, as "at N: 0xHH".
std::string FirstControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      char where[40];
      std::snprintf(where, sizeof where, "at %zu: 0x%02X", i, c);
      return where;
    }
  }
  return "";
}

// The scripted demos' reports show the caller's screen, the door clearing it included, and the
// board's files, but send the operator's terminal no screen control: a clear-screen there
// would push the caller's transcript off the screen.
TEST(DemoScript, ScriptedReportsShowTheCallersScreenWithoutScreenControls) {
  for (std::vector<std::string> mode : {std::vector<std::string>{}, {"--zmodem"}}) {
    TempDir run;
    std::vector<std::string> argv{"/bin/bash", std::string(TARVIK_SOURCE_DIR) + "/scripts/demo.sh",
                                  TARVIK_BUILD_DIR};
    argv.insert(argv.end(), mode.begin(), mode.end());
    ProcessOptions options;
    options.env["TARVIK_DEMO_RUN"] = run / "demo-run";
    options.timeout_seconds = 120;
    ProcessResult r = RunProcess(argv, options);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("\nTarvik v2.1 - from the Tarvik project\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("-- changed ./UP/FILES.BBS"), std::string::npos) << r.output;
    EXPECT_EQ(FirstControl(r.output), "") << r.output;
  }
}

}  // namespace
}  // namespace tarvik::test
