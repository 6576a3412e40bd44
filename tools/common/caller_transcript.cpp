#include "common/caller_transcript.h"

namespace tarvik {

namespace {

constexpr std::string_view kClearScreen = "\x1b[2J";

void AppendVisible(std::string& out, unsigned char c) {
  if (c >= 0x80) {
    out += "M-";
    c &= 0x7F;
  }
  if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
    out.push_back(static_cast<char>(c));
  } else if (c == 0x7F) {
    out += "^?";
  } else {
    out.push_back('^');
    out.push_back(static_cast<char>(c + '@'));
  }
}

}  // namespace

std::string CallerTranscript::Take(std::string_view bytes) {
  std::string in = held_;
  in.append(bytes);
  held_.clear();
  std::string out;
  std::size_t at = 0;
  while (at < in.size()) {
    std::string_view rest = std::string_view(in).substr(at);
    if (rest.starts_with(kClearScreen)) {
      at += kClearScreen.size();
      continue;
    }
    if (kClearScreen.starts_with(rest)) {  // perhaps a clear-screen cut by the read
      held_ = rest;
      break;
    }
    if (in[at] != '\r') AppendVisible(out, static_cast<unsigned char>(in[at]));
    ++at;
  }
  return out;
}

std::string CallerTranscript::Finish() {
  std::string out;
  for (char c : held_) AppendVisible(out, static_cast<unsigned char>(c));
  held_.clear();
  return out;
}

}  // namespace tarvik
