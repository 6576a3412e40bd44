/*
 * Interprets the bytes sent to the caller and applies them to the local screen model. Feed hands
 * each byte to the handler for the current state_, and the handlers move between text, escape, CSI
 * and string states. A complete CSI sequence goes to RunCsi, which moves the cursor, erases or
 * sets colours. The state, the parameters and attr_ live in the object, so a half-received
 * sequence or a colour carries over to the next Feed call.
 */
#include "console/caller_echo.h"

#include <algorithm>

#include "util/control_chars.h"

namespace tarvik {
namespace {

using ascii::kBackspace;
using ascii::kBell;
using ascii::kCancel;
using ascii::kDelete;
using ascii::kEscape;
using ascii::kLineFeed;
using ascii::kReturn;
using ascii::kSubstitute;

constexpr uint8_t kDefaultAttribute = 0x07;

// ANSI colour numbers (red = 1, blue = 4) in PC order (blue = 1, red = 4).
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsIntermediate(uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool IsParameter(uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool IsFinal(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

}  // namespace

void CallerEcho::Feed(std::string_view bytes) {
  // The screen has one current attribute, shared with the program's own writes, so it is swapped
  // for the caller's here and put back after the last byte.
  uint8_t own = screen_.attribute();
  screen_.SetAttribute(attr_);
  for (char c : bytes) {
    auto b = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kText:
        Text(b);
        break;
      case State::kEscape:
      case State::kEscapeIntermediate:
        Escape(b);
        break;
      case State::kCsi:
        Csi(b);
        break;
      case State::kString:
      case State::kStringEscape:
        String(b);
        break;
    }
  }
  screen_.SetAttribute(own);
}

void CallerEcho::Text(uint8_t b) {
  if (b == kEscape) {
    state_ = State::kEscape;
    return;
  }
  if (b == kBell) return;
  char c = static_cast<char>(b);
  screen_.Write(std::string_view(&c, 1));
}

// True means the byte is used up, so the callers ask this first. A cursor control leaves state_
// and the parameters alone: ESC [ 3 CR 1 m returns the cursor and still sets colour 31.
bool CallerEcho::ControlInSequence(uint8_t b) {
  if (b == kCancel || b == kSubstitute) {
    state_ = State::kText;
  } else if (b == kEscape) {
    state_ = State::kEscape;
  } else if (b == kReturn || b == kLineFeed || b == kBackspace) {
    char c = static_cast<char>(b);
    screen_.Write(std::string_view(&c, 1));
  } else if (b >= 0x20 && b != kDelete) {
    return false;
  }
  return true;
}

void CallerEcho::Escape(uint8_t b) {
  if (ControlInSequence(b)) return;
  if (IsIntermediate(b)) {
    // After an intermediate, as in ESC ( B, neither '[' nor a string opener is recognised any
    // more; such a byte just ends the sequence.
    state_ = State::kEscapeIntermediate;
  } else if (state_ == State::kEscape && b == '[') {
    StartCsi();
  } else if (state_ == State::kEscape &&
             (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_')) {
    state_ = State::kString;
  } else if (b < 0x80) {
    state_ = State::kText;  // a two-byte sequence: dropped
  } else {
    // A byte of 0x80 or more is part of no sequence: the unfinished one is dropped and the byte is
    // shown as text.
    state_ = State::kText;
    Text(b);
  }
}

void CallerEcho::StartCsi() {
  state_ = State::kCsi;
  params_.fill(-1);
  param_count_ = 0;
  csi_odd_ = false;
}

void CallerEcho::Csi(uint8_t b) {
  if (ControlInSequence(b)) return;
  if (b >= '0' && b <= '9') {
    if (param_count_ == 0) param_count_ = 1;
    // Parameters past the sixteenth are counted but not stored, which keeps the index inside
    // params_. The cap after each digit keeps a long number from overflowing the int.
    if (param_count_ <= kMaxParams) {
      int& p = params_[param_count_ - 1];
      p = std::min(kMaxParam, (p < 0 ? 0 : p) * 10 + (b - '0'));
    }
  } else if (b == ';') {
    // An empty first parameter counts too: ESC[;5H ends with a count of 2, the row absent and the
    // column 5.
    param_count_ = std::max<std::size_t>(param_count_, 1) + 1;
  } else if (IsParameter(b) || IsIntermediate(b)) {
    // The sequence is still read to its final byte, so that the rest of ESC[?25l, say, does not
    // appear as text.
    csi_odd_ = true;
  } else if (IsFinal(b)) {
    state_ = State::kText;
    if (!csi_odd_) RunCsi(b);
  } else {
    state_ = State::kText;
    Text(b);
  }
}

// Does not ask ControlInSequence, so line ends inside a string are swallowed with the rest of it.
void CallerEcho::String(uint8_t b) {
  if (state_ == State::kStringEscape) {
    // ESC \ ends the string; an escape followed by anything else starts a new sequence.
    state_ = State::kEscape;
    if (b == '\\') {
      state_ = State::kText;
    } else {
      Escape(b);
    }
    return;
  }
  if (b == kBell || b == kCancel || b == kSubstitute) {
    state_ = State::kText;
  } else if (b == kEscape) {
    state_ = State::kStringEscape;
  }
}

// An explicit 0 counts as absent, so ESC[0A moves up one row just as ESC[A does.
int CallerEcho::Param(std::size_t i, int absent) const {
  if (i >= std::min(param_count_, kMaxParams) || params_[i] <= 0) return absent;
  return params_[i];
}

void CallerEcho::RunCsi(uint8_t final) {
  const Window& w = screen_.window();
  int x = screen_.cursor_x();
  int y = screen_.cursor_y();
  switch (final) {
    case 'H':
    case 'f':
      screen_.PlaceCursor(w.left + Param(1, 1) - 1, w.top + Param(0, 1) - 1);
      break;
    case 'A':
      screen_.PlaceCursor(x, y - Param(0, 1));
      break;
    case 'B':
      screen_.PlaceCursor(x, y + Param(0, 1));
      break;
    case 'C':
      screen_.PlaceCursor(x + Param(0, 1), y);
      break;
    case 'D':
      screen_.PlaceCursor(x - Param(0, 1), y);
      break;
    case 'J':
      // As on the PC's ANSI driver, clearing the whole screen also homes the cursor.
      if (Param(0, 0) == 2) screen_.Clear();
      if (Param(0, 0) == 1) screen_.Erase(w.left, w.top, x, y);
      if (Param(0, 0) == 0) screen_.Erase(x, y, w.right, w.bottom);
      break;
    case 'K':
      if (Param(0, 0) == 0) screen_.Erase(x, y, w.right, y);
      if (Param(0, 0) == 1) screen_.Erase(w.left, y, x, y);
      if (Param(0, 0) == 2) screen_.Erase(w.left, y, w.right, y);
      break;
    case 'm':
      Colours();
      // Colours changes only attr_; without this, text later in the same Feed call would keep the
      // old colours.
      screen_.SetAttribute(attr_);
      break;
    default:
      break;  // anything else is not carried out
  }
}

void CallerEcho::Colours() {
  // At least one pass is made: ESC[m has no parameters, and its -1 is read as 0, a reset.
  std::size_t count = std::max<std::size_t>(std::min(param_count_, kMaxParams), 1);
  for (std::size_t i = 0; i < count; ++i) {
    int p = params_[i] < 0 ? 0 : params_[i];
    uint8_t fg = attr_ & 0x0F;
    uint8_t bg = (attr_ >> 4) & 0x07;
    if (p == 0) {
      fg = kDefaultAttribute;
      bg = 0;
    } else if (p == 1) {
      fg |= 0x08;
    } else if (p == 22) {
      fg &= 0x07;
    } else if (p == 7) {
      std::swap(fg, bg);
      fg &= 0x07;
    } else if (p >= 30 && p <= 37) {
      fg = static_cast<uint8_t>((fg & 0x08) | kPcColour[p - 30]);
    } else if (p == 39) {
      fg = static_cast<uint8_t>((fg & 0x08) | kDefaultAttribute);
    } else if (p >= 40 && p <= 47) {
      bg = kPcColour[p - 40];
    } else if (p == 49) {
      bg = 0;
    } else if (p >= 90 && p <= 97) {
      fg = static_cast<uint8_t>(0x08 | kPcColour[p - 90]);
    } else if (p >= 100 && p <= 107) {
      bg = kPcColour[p - 100];
    }
    // Stored after each parameter, so that the next one builds on it: from 0x07, ESC[1;31m gives
    // 0x0F and then 0x0C, bright red.
    attr_ = static_cast<uint8_t>((bg << 4) | fg);
  }
}

}  // namespace tarvik
