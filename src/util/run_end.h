// The three ways a run ends before the end of its step list. Each has one meaning:
//  - PlannedStop: a step chose to stop (its message is already on the screen); exit code 0.
//  - RunFailure: an unexpected failure (I/O, a value out of range); recorded in Errors.Dat,
//    the failure number becomes the exit code.
//  - CtrlBreak: the local operator pressed the interrupt key; exit code 255.
#pragma once

#include <cstdint>
#include <source_location>

#include "platform/os/dos_error.h"

namespace tarvik {

struct PlannedStop {};

struct CtrlBreak {};

// Where in the program a failure was raised, as the two address words of Errors.Dat.
struct FailureAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool IsZero() const { return segment == 0 && offset == 0; }
  static FailureAddress From(const std::source_location& where);
};

struct RunFailure {
  int code;
  FailureAddress address;
};

// Ends the run as planned; the caller has written its message.
[[noreturn]] void EndRun();

// Ends the run with a run-time failure raised at `where`.
[[noreturn]] void Fail(DosError code, std::source_location where = std::source_location::current());

// The failure of a write that could not put everything, a full disk among others.
inline constexpr DosError kShortWrite = kDosShortWrite;

}  // namespace tarvik
