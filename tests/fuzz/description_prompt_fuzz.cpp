// The description dialogue with a hostile caller: whatever is typed, each answer becomes at
// most one whole listing line of its own file, in Files.BBS or (private) PFiles.BBS. Input:
// one byte whose low bit allows private uploads, then what the caller types once the greeting
// has asked for Enter. The caller stays on the line; the dialogue's time runs out after it.
#include <string>
#include <string_view>

#include "books/books_steps.h"
#include "door/door_backends.h"
#include "door/door_channel.h"
#include "door/recording_backends.h"
#include "door/session_clock.h"
#include "fuzz/fuzz_board.h"
#include "fuzz/idle_timer.h"
#include "run/run_state.h"

using namespace tarvik;

namespace {

constexpr const char* kUploads[] = {"STARFALL.ZIP", "NOTES.TXT", "MYTUNE.MOD"};

// A caller who starts typing when asked to press Enter, as a person does: what came before
// would be typed ahead of the dialogue.
class PromptedCaller : public test::RecordingFossil {
 public:
  explicit PromptedCaller(std::string_view typing) : typing_(typing) {}
  // The door looks at the line's status whenever it waits for the caller.
  uint16_t Status(uint16_t port) override {
    if (!typed_ && caller.sent.ends_with("Press [Enter] to Continue: ")) {
      typed_ = true;
      caller.Type(typing_);
    }
    return test::RecordingFossil::Status(port);
  }

 private:
  std::string_view typing_;
  bool typed_ = false;
};

// Returns the number of lines; every one names an upload in its first columns and holds no
// byte that could end or cut it.
std::size_t CheckListing(std::string_view listing) {
  std::size_t lines = 0;
  while (!listing.empty()) {
    std::size_t end = listing.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos);
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(end + 2);
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\x1a\0", 4)) == std::string_view::npos);
    bool named = false;
    for (std::string_view name : kUploads) named = named || line.starts_with(name);
    FUZZ_CHECK(named);
    ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  g_run.PrivateUploads = (run.in.Byte() & 1) != 0;
  test::RecordingBackends backends;
  PromptedCaller fossil(run.in.Rest());
  fuzz::IdleTimer timer(fossil.caller);
  fossil.served = {0};
  DoorBackends installed = InstallDoorBackends(DoorBackends{});
  installed.fossil = &fossil;
  InstallDoorBackends(installed);
  g_door = DoorChannelState{};
  g_run.PortName = "COM1";
  g_run.BaudText = "2400";
  g_run.UploadDirectory = "C:\\UP";
  for (const char* name : kUploads) {
    run.board.Write(std::string("UP/") + name, std::string(1536, 'x'));
    g_run.Uploads[g_run.UploadCount++].Path = std::string("C:\\UP\\") + name;
  }
  fuzz::RunGuarded(PromptForDescription);
  std::size_t lines = CheckListing(run.board.Read("UP/Files.BBS"));
  if (g_run.PrivateUploads) lines += CheckListing(run.board.Read("UP/PFiles.BBS"));
  FUZZ_CHECK(lines <= std::size(kUploads));
  DoorClose();
  return 0;
}
