// Appending to a text file of any content: the end mark among its last 128 bytes is cut
// away, and the new line follows what came before it.
#include <string>
#include <string_view>

#include "fuzz/fuzz_board.h"
#include "util/text_file.h"

using namespace tarvik;

namespace {

constexpr std::size_t kMarkWindow = 128;

std::string WithoutEndMark(std::string_view file) {
  std::size_t window = file.size() > kMarkWindow ? file.size() - kMarkWindow : 0;
  std::size_t mark = file.find('\x1a', window);
  return std::string(file.substr(0, mark));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run(data, size);
  std::string_view file = run.in.Rest();
  run.board.Write("APPEND.TXT", file);
  bool returned = fuzz::RunGuarded([] {
                    TextWriter writer;
                    FUZZ_CHECK(TextWriter::OpenAppendOrCreate("APPEND.TXT", &writer) == kDosOk);
                    writer.WriteLine("NEW LINE");
                    writer.Close();
                  }).returned();
  FUZZ_CHECK(returned);
  std::string written = run.board.Read("APPEND.TXT");
  FUZZ_CHECK(written == WithoutEndMark(file) + "NEW LINE\r\n");
  return 0;
}
