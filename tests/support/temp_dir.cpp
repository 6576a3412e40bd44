/*
 * Gives tests a throwaway directory, whole-file reads and writes, and guards that put back an
 * environment variable or the working directory. Each guard undoes its change in its destructor,
 * so a ScopedChdir declared after its TempDir leaves the directory before that is removed.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvik::test {

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so this must be a writable string, and afterwards it
  // holds the real path.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view rel, std::string_view bytes) const {
  std::filesystem::path p = path_ / rel;
  std::filesystem::create_directories(p.parent_path());
  WriteHostFile(p.string(), bytes);
}

std::string TempDir::Read(std::string_view rel) const {
  return ReadHostFile((path_ / rel).string());
}

bool TempDir::Exists(std::string_view rel) const {
  return std::filesystem::exists(path_ / rel);
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  // The old value is copied before setenv can invalidate the pointer. The flag tells a variable
  // that was empty from one that was not set.
  if (const char* old = std::getenv(name_.c_str())) {
    had_old_ = true;
    old_ = old;
  }
  setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_old_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedChdir::ScopedChdir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

FileTree SnapshotTree(const std::filesystem::path& root) {
  FileTree tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    // is_regular_file follows links, so a link to a file would pass without the separate test.
    if (e.is_symlink() || !e.is_regular_file()) continue;
    tree[std::filesystem::relative(e.path(), root).string()] = ReadHostFile(e.path().string());
  }
  return tree;
}

}  // namespace tarvik::test
