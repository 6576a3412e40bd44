// What is sent to the caller, as the local screen shows it. The bytes come from the caller's
// side (answers, file names), so the operator's terminal never gets them as they are: they
// act on the screen model the way the caller's terminal acts on them. The door's clear-screen
// sequence clears it; carriage return, line feed and backspace move its cursor; the usual
// cursor placing, cursor moving, erasing and colour sequences are carried out on it; every
// other sequence (title changes, terminal reports, modes, strings) is dropped whole, the bell
// is dropped, and every other control byte is shown as its glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen_model.h"

namespace tarvik {

class CallerEcho {
 public:
  explicit CallerEcho(ScreenModel& screen) : screen_(screen) {}

  // The bytes in order; a sequence may be split over several calls. The screen's own
  // attribute is left as it was: the caller's colours are the echo's alone.
  void Feed(std::string_view bytes);

 private:
  enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };

  void Text(uint8_t byte);
  void Escape(uint8_t byte);
  void Csi(uint8_t byte);
  void String(uint8_t byte);
  // A control byte met inside a sequence: cancel and escape end it, the cursor controls act,
  // the rest are dropped. False for a byte that is no control.
  bool ControlInSequence(uint8_t byte);
  void StartCsi();
  void RunCsi(uint8_t final);
  void Colours();
  int Param(std::size_t i, int absent) const;

  static constexpr std::size_t kMaxParams = 16;
  static constexpr int kMaxParam = 9999;

  ScreenModel& screen_;
  State state_ = State::kText;
  std::array<int, kMaxParams> params_{};
  std::size_t param_count_ = 0;
  bool csi_odd_ = false;  // a private marker or an intermediate byte: not one of the usual ones
  uint8_t attr_ = 0x07;
};

}  // namespace tarvik
