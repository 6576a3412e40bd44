#include "console/local_console.h"

#include <chrono>
#include <deque>
#include <memory>

#include "console/caller_echo.h"
#include "console/console.h"
#include "console/console_renderer.h"
#include "console/screen_model.h"
#include "console/terminal_keys.h"
#include "platform/os/signals.h"
#include "platform/os/wait.h"
#include "platform/screen/console_target.h"
#include "platform/screen/terminal.h"
#include "run/exit_chain.h"
#include "util/run_end.h"

namespace tarvik {
namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class LocalConsole : public Console {
 public:
  explicit LocalConsole(std::unique_ptr<ConsoleDevice> device) : device_(std::move(device)) {
    int columns = 0, rows = 0;
    if (device_->Size(&columns, &rows)) screen_.Resize(columns, rows);
    if (device_->kind() == ConsoleDevice::Kind::kTerminal) {
      renderer_ = std::make_unique<AnsiRenderer>(screen_);
      device_->TakeOver();
    } else if (device_->kind() == ConsoleDevice::Kind::kPlain) {
      renderer_ = std::make_unique<PlainLineRenderer>(screen_);
    }
    if (renderer_) screen_.SetObserver(renderer_.get());
  }

  void Reset() override {
    CheckTermination();
    int columns = 0, rows = 0;
    if (device_->Size(&columns, &rows) &&
        (columns != screen_.columns() || rows != screen_.rows())) {
      screen_.Resize(columns, rows);
      if (renderer_) renderer_->Redraw();
    } else {
      screen_.ResetWindow();
    }
    Send();
  }

  void Clear() override {
    CheckTermination();
    screen_.Clear();
    Send();
  }

  void GotoXY(uint8_t column, uint8_t row) override {
    CheckTermination();
    screen_.GotoXY(column, row);
    Send();
  }

  void Write(std::string_view text) override {
    CheckTermination();
    screen_.Write(text);
    Send();
    NoteInterrupt();
    if (break_pending_) ActOnBreak();
  }

  // Sleeps; the keyboard is not read. A Ctrl-Break meanwhile waits for the next write.
  void Delay(uint16_t milliseconds) override {
    using namespace std::chrono;
    CheckTermination();
    auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
      auto left = duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
      WaitForInput({}, static_cast<int>(left));
      CheckTermination();
      NoteInterrupt();
    }
  }

  // A Ctrl-Break is acted on here as well: every wait of the program for a key polls this,
  // and a break that only marked itself would go unseen until the wait ended.
  bool KeyPressed() override {
    CheckTermination();
    NoteInterrupt();
    if (break_pending_) ActOnBreak();
    PollKeys();
    return pending_key_ != 0 || !ready_.empty();
  }

  char ReadKey() override {
    CheckTermination();
    NoteInterrupt();
    if (break_pending_) ActOnBreak();
    if (pending_key_ != 0) {
      char scan = static_cast<char>(pending_key_);
      pending_key_ = 0;
      return scan;
    }
    for (PollKeys(); ready_.empty(); PollKeys()) {
      if (break_pending_) ActOnBreak();
      int handle = device_->InputHandle();
      WaitForInput({&handle, 1},
                   keys_.Partial() ? static_cast<int>(KeyDecoder::kEscapeWaitMs) : -1);
      CheckTermination();
      NoteInterrupt();
      if (break_pending_) ActOnBreak();
    }
    if (break_pending_) ActOnBreak();
    PcKey key = ready_.front();
    ready_.pop_front();
    if (key.ch == 0) pending_key_ = key.scan;
    return static_cast<char>(key.ch);
  }

  int InputHandle() const override { return device_->InputHandle(); }

  void Suspend() override {
    Send();
    if (renderer_) renderer_->HandOver();
    Send();
    device_->GiveBack();
  }

  void Resume() override {
    device_->TakeOver();
    // An interrupt key the child left unread was the child's.
    PollKeys();
    break_pending_ = false;
    if (renderer_) renderer_->Redraw();
    Send();
  }

  void Echo(std::string_view bytes) override {
    CheckTermination();
    echo_.Feed(bytes);
    Send();
  }

  // The exit procedure: the terminal as it was found, the cursor visible below the text.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    ending_ = true;
    if (renderer_) renderer_->Finish();
    Send();
    device_->GiveBack();
  }

 private:
  void Send() {
    if (renderer_) device_->Write(renderer_->Take());
  }

  void NoteInterrupt() {
    if (ending_) return;
    if (device_->InterruptInBand()) PollKeys();
    if (TakeInterrupt()) break_pending_ = true;
  }

  [[noreturn]] void ActOnBreak() {
    break_pending_ = false;
    ending_ = true;
    device_->FlushInput();
    keys_.Clear();
    ready_.clear();
    pending_key_ = 0;
    screen_.Write("^C\r\n");
    Send();
    throw CtrlBreak{};
  }

  // SIGTERM or SIGHUP: the run ends through its exit procedures like a Ctrl-Break, without
  // the "^C"; the process then dies of the signal (see EndByTerminationSignal).
  void CheckTermination() {
    if (ending_ || TerminationSignal() == 0) return;
    ending_ = true;
    throw CtrlBreak{};
  }

  void PollKeys() {
    int64_t now = NowMs();
    keys_.Feed(device_->ReadAvailable(), now);
    while (auto key = keys_.Next(now)) ready_.push_back(*key);
    while (device_->TakeTypedInterrupt()) {
      if (!ending_) break_pending_ = true;
    }
  }

  std::unique_ptr<ConsoleDevice> device_;
  ScreenModel screen_;
  CallerEcho echo_{screen_};
  std::unique_ptr<ConsoleRenderer> renderer_;
  KeyDecoder keys_;
  std::deque<PcKey> ready_;
  uint8_t pending_key_ = 0;
  bool break_pending_ = false;
  bool ending_ = false;  // the run is ending: breaks and signals are no longer acted on
  bool restored_ = false;
};

}  // namespace

void ConsoleInit() {
  static std::unique_ptr<LocalConsole> console;
  InstallRunSignals();
  // A console starts with no break pending.
  DiscardInterrupts();
  auto next = std::make_unique<LocalConsole>(OpenConsoleDevice());
  InstallConsole(next.get());
  console = std::move(next);
  LocalConsole* installed = console.get();
  InstallExitProcedure([installed](RunEnding&) { installed->Restore(); });
}

}  // namespace tarvik
