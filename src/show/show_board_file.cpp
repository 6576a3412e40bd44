/*
 * Turns each file named on the command line into text on standard output, or a message on standard
 * error. ShowBoardFile finds the kind from the name, opens the file, checks its size and runs the
 * view that ViewFor picks; what the view adds to the ShownFile becomes the outcome's text. RunShow
 * prints the outcomes in order and folds them into one exit code.
 */
#include "show/show_board_file.h"

#include <cstdio>
#include <functional>

#include "platform/files/file.h"
#include "show/board_file_kind.h"
#include "show/board_views.h"
#include "util/open_failure.h"
#include "util/run_end.h"

namespace tarvik {

namespace {

// Far more than any board file the viewer knows; a larger one is refused, not read.
constexpr uint64_t kLargestShown = uint64_t{256} << 20;

std::string TypeText(FileType type) {
  switch (type) {
    case FileType::kDirectory:
      return "a directory";
    case FileType::kCharDevice:
      return "a character device";
    case FileType::kBlockDevice:
      return "a block device";
    case FileType::kPipe:
      return "a named pipe";
    case FileType::kSocket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// A known type such as a directory explains the refusal better than the DOS error does. kOther,
// which is also what ShowBoardFile starts with, falls back to the error.
std::string OpenProblem(DosError error, FileType type) {
  if (type != FileType::kRegular && type != FileType::kOther) {
    return TypeText(type) + ", not a regular file: only a regular file is read";
  }
  return DescribeOpenFailure(error);
}

std::vector<uint8_t> ReadAll(File& file, uint64_t size) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (DosError err = file.Read(bytes.data(), bytes.size(), &got); err != kDosOk) Fail(err);
  // A file that shrank after its size was taken gives fewer bytes; the view must not see the zeros
  // left in the buffer.
  bytes.resize(got);
  return bytes;
}

using BinaryView = void (*)(std::span<const uint8_t>, ShownFile&);

// Brings both sorts of view to one signature: binary views get all the bytes at once, text views a
// reader. The text adapter moves the File into its reader, so the caller must not use the file
// afterwards.
std::function<void(File&, uint64_t, ShownFile&)> ViewFor(BoardFileKind kind) {
  auto binary = [](BinaryView view) {
    return [view](File& file, uint64_t size, ShownFile& out) { view(ReadAll(file, size), out); };
  };
  auto text = [](auto view) {
    return [view](File& file, uint64_t size, ShownFile& out) {
      TextReader reader = TextReader::Over(std::move(file));
      view(reader, size, out);
    };
  };
  switch (kind) {
    case BoardFileKind::kCallerRecord:
      return binary(ShowCallerRecord);
    case BoardFileKind::kAreas:
      return binary(ShowAreas);
    case BoardFileKind::kTransferSettings:
      return binary(ShowTransferSettings);
    case BoardFileKind::kTransferLog:
      return binary(ShowTransferLog);
    case BoardFileKind::kLimits:
      return text(ShowLimits);
    case BoardFileKind::kDoorInformation:
      return text(ShowDoorInformation);
    case BoardFileKind::kTarvikConfig:
      return text(ShowTarvikConfig);
    case BoardFileKind::kListing:
      return text(
          [](TextReader& r, uint64_t size, ShownFile& out) { ShowListing(r, size, true, out); });
    case BoardFileKind::kPrivateListing:
      return text(
          [](TextReader& r, uint64_t size, ShownFile& out) { ShowListing(r, size, false, out); });
  }
  // Reached only by a value outside the enumeration, as each kind returns above.
  return {};
}

}  // namespace

ShowOutcome ShowBoardFile(std::string_view path) {
  ShowOutcome outcome;
  std::optional<BoardFileKind> kind = KindOfBoardFile(path);
  if (!kind) {
    outcome.error =
        "not a board file known by name (any letter case): " + std::string(kKnownBoardFiles);
    return outcome;
  }
  File file;
  FileType type = FileType::kOther;
  if (DosError err = File::OpenRegularForReading(path, &file, &type); err != kDosOk) {
    outcome.error = OpenProblem(err, type);
    return outcome;
  }
  uint64_t size = 0;
  if (DosError err = file.Size(&size); err != kDosOk) {
    outcome.error = OpenProblem(err, type);
    return outcome;
  }
  // Must come before the view runs, because ReadAll allocates the whole size. Exactly 268,435,456
  // bytes still pass.
  if (size > kLargestShown) {
    outcome.error = std::to_string(size) + " bytes, far larger than any such board file: not read";
    return outcome;
  }
  // Declared outside the try, so that lines added before a failure are still shown, followed by
  // the problem.
  ShownFile shown;
  try {
    ViewFor (*kind)(file, size, shown);
  } catch (const RunFailure& failure) {
    shown.Problem("reading it failed (DOS error " + std::to_string(failure.code) +
                  "): a run would fail with run-time error " + std::to_string(failure.code));
  }
  outcome.text = "== " + Escaped(path) + "\n" + shown.text();
  outcome.damaged = shown.damaged();
  return outcome;
}

int RunShow(const std::vector<std::string>& files) {
  if (files.empty()) {
    std::fputs("usage: tarvik --show FILE...\n", stderr);
    return kShowUsage;
  }
  int exit_code = kShowWhole;
  bool shown_before = false;
  for (const std::string& file : files) {
    ShowOutcome outcome = ShowBoardFile(file);
    // Never set back, so one file that is not whole decides the exit code, whatever follows it.
    if (!outcome.whole()) exit_code = kShowNotWhole;
    if (!outcome.error.empty()) {
      // Standard output may be buffered; flushing it first keeps the message after the text of
      // earlier files when both go to one place.
      std::fflush(stdout);
      std::fprintf(stderr, "tarvik --show: %s: %s\n", Escaped(file).c_str(), outcome.error.c_str());
      continue;
    }
    // The blank line goes only between shown texts; a file that gave just an error adds none.
    if (shown_before) std::fputs("\n", stdout);
    std::fputs(outcome.text.c_str(), stdout);
    shown_before = true;
  }
  std::fflush(stdout);
  return exit_code;
}

}  // namespace tarvik
