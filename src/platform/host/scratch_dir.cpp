/*
 * Creates a uniquely named directory under the system's temporary directory, reads and writes
 * whole files in it, and deletes it on destruction.
 */
#include "platform/host/scratch_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tarvik {

ScratchDir::ScratchDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/tarvik-dosbox.XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  // mkdtemp needs a writable, null-terminated buffer, which it fills with the final name.
  name.push_back('\0');
  if (mkdtemp(name.data()) != nullptr) path_ = name.data();
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  // The error_code overload does not report failures by throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool ScratchDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, so this one test covers open, write and
  // flush.
  return static_cast<bool>(out.flush());
}

std::optional<std::string> ScratchDir::Read(std::string_view name) const {
  std::ifstream in(Host(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvik
