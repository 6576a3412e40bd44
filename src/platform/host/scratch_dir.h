// A private temporary directory for a helper program's own files, removed with everything in
// it when the object goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

class ScratchDir {
 public:
  ScratchDir();  // empty path() when it could not be made
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Host(std::string_view name) const { return path_ + "/" + std::string(name); }
  bool Write(std::string_view name, std::string_view bytes) const;
  // The file's bytes; nothing when it is missing.
  std::optional<std::string> Read(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace tarvik
