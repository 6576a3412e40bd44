// The text-file line reader every reader of the board's text files goes through. Input: one
// byte for the line capacity (0 reads lines whole), then the file's bytes.
#include <string>
#include <string_view>
#include <vector>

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
    std::vector<std::string_view> expected = fuzz::DosLines(file);
    std::size_t lines = 0;
    while (!reader.AtEnd()) {
      FUZZ_CHECK(lines < expected.size());
      FUZZ_CHECK(reader.ReadLine(capacity) == expected[lines].substr(0, capacity));
      ++lines;
    }
    FUZZ_CHECK(lines == expected.size());
    // Past the end there are only empty lines.
    FUZZ_CHECK(reader.ReadLine(capacity).empty());
    reader.Close();
  });
  return 0;
}
