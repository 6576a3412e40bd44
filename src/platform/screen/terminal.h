// The host side of the local console: where its output goes (a terminal, a plain file or
// standard output, or nowhere) and the terminal's keyboard.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarvik {

class ConsoleDevice {
 public:
  enum class Kind {
    kNone,      // nothing is shown, no keyboard
    kTerminal,  // drawn with escape sequences; keys read from it
    kPlain,     // readable lines, no keyboard
  };

  // Standard output as found: a terminal (its keyboard too), or plain output.
  static std::unique_ptr<ConsoleDevice> ForStandardOutput();
  // A terminal device, or a plain file that is appended to (created when missing); nothing
  // when the path cannot be opened.
  static std::unique_ptr<ConsoleDevice> ForPath(const std::string& path);
  static std::unique_ptr<ConsoleDevice> None();

  ~ConsoleDevice();
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;

  Kind kind() const { return kind_; }
  // Every byte, retried through interruptions; a failure (a hung-up terminal, a full disk)
  // is dropped: the console reports no I/O error.
  void Write(std::string_view bytes);
  // The terminal's size; false when it is not known.
  bool Size(int* columns, int* rows) const;
  // The keyboard's descriptor, -1 without one (or once the terminal has hung up).
  int InputHandle() const { return keyboard_lost_ ? -1 : input_fd_; }
  // The keyboard without line editing or echo; the interrupt key still signals (it is
  // Ctrl-Break), the suspend and quit keys come through as keys.
  void TakeOver();
  // The modes the terminal had when the console found it.
  void GiveBack();
  // The bytes typed so far, without waiting.
  std::string ReadAvailable();
  // Forgets typed-ahead keys.
  void FlushInput();
  // A terminal that is not the door's controlling terminal sends no signal for its interrupt
  // key; taken over, it delivers the key as a byte, which ReadAvailable counts here instead.
  bool InterruptInBand() const { return interrupt_in_band_; }
  // True once for each interrupt key read since the last call.
  bool TakeTypedInterrupt();

 private:
  ConsoleDevice() = default;
  void SetModes(bool taken);

  Kind kind_ = Kind::kNone;
  int output_fd_ = -1;
  bool owns_output_ = false;
  int input_fd_ = -1;
  bool owns_input_ = false;
  bool keyboard_lost_ = false;
  bool have_modes_ = false;
  bool taken_ = false;
  bool interrupt_in_band_ = false;
  int interrupts_typed_ = 0;
  struct Modes;
  std::unique_ptr<Modes> found_;
};

}  // namespace tarvik
