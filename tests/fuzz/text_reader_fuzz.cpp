// The text-file line reader every reader of the board's text files goes through. Input: one
// byte for the line capacity (0 reads lines whole), then the file's bytes.
#include <string>
#include <string_view>

#include "fuzz/fuzz_board.h"
#include "util/text_file.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  uint8_t capacity_byte = run.in.Byte();
  std::size_t capacity = capacity_byte == 0 ? kUnlimited : capacity_byte;
  std::string_view file = run.in.Rest();
  run.board.Write("TEXT.TXT", file);
  fuzz::RunGuarded([&] {
    TextReader reader;
    FUZZ_CHECK(TextReader::Open("TEXT.TXT", &reader) == kDosOk);
    std::size_t lines = 0;
    std::size_t kept = 0;
    while (!reader.AtEnd()) {
      std::string line = reader.ReadLine(capacity);
      FUZZ_CHECK(line.size() <= capacity);
      FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
      kept += line.size();
      // Every line but an empty last one takes at least one byte of the file.
      FUZZ_CHECK(++lines <= file.size() + 1);
    }
    FUZZ_CHECK(kept <= file.size());
    // Past the end there are only empty lines.
    FUZZ_CHECK(reader.ReadLine(capacity).empty());
    reader.Close();
  });
  return 0;
}
