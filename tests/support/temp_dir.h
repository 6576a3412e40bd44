// A scoped temporary directory for tests that touch the disk, with small file helpers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tarvik::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Host path of a file below the directory.
  std::string operator/(std::string_view rel) const { return (path_ / rel).string(); }

  // Writes bytes to rel (creating directories on the way).
  void Write(std::string_view rel, std::string_view bytes) const;
  std::string Read(std::string_view rel) const;
  bool Exists(std::string_view rel) const;

 private:
  std::filesystem::path path_;
};

// Every regular file below a directory (symbolic links left out): path below it -> bytes.
using FileTree = std::map<std::string, std::string>;
FileTree SnapshotTree(const std::filesystem::path& root);

// Reads a whole host file; empty when it is missing.
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, std::string_view bytes);

// Sets an environment variable for the life of the object, restoring the old value after.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_old_ = false;
  std::string old_;
};

// Changes the working directory for the life of the object.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& dir);
  ~ScopedChdir();

 private:
  std::filesystem::path old_;
};

}  // namespace tarvik::test
