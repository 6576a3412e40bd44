// Looking at host files, descriptors and devices without changing anything: what the set-up
// check needs to say why a run would fail. Nothing here opens a file for writing, creates
// one or opens a serial device (opening one raises its control lines).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

struct HostEntry {
  bool exists = false;
  bool is_directory = false;
  bool is_char_device = false;
  bool is_regular = false;
  // What it is when it is neither a regular file nor a directory: "a FIFO", "a terminal",
  // "a device", "a socket"; told from its type and device number alone, nothing is opened.
  std::string other_kind;
  // Not there because its path leads round through symbolic links.
  bool loops = false;
  uint64_t size = 0;
  // For the real user, as the door runs.
  bool readable = false;
  bool writable = false;
  bool executable = false;
};

HostEntry InspectHost(const std::string& host);

// What the first bytes of a program file say it is.
enum class ProgramFormat {
  kUnreadable,
  kHostBinary,  // an ELF file
  kScript,      // "#!" and an interpreter
  kDosExe,      // "MZ": a DOS (or Windows) program
  kOther,       // none of these: a DOS .COM file has no mark at all
};

ProgramFormat ReadProgramFormat(const std::string& host);

// A descriptor of this process: whether it is open, and what it is.
struct DescriptorInfo {
  bool open = false;
  std::string kind;  // "a socket", "a terminal", "a pipe", "a file", "a device"
};

DescriptorInfo InspectDescriptor(int fd);

bool StandardOutputIsTerminal();

// True when the path is a terminal device. A character device is opened read-only to ask,
// without becoming the controlling terminal; nothing else is opened.
bool HostPathIsTerminal(const std::string& host);

// The working directory as an absolute host path.
std::string WorkingDirectory();

// The names in a host directory, "." and ".." left out, in the order the system lists them
// (the order DOSBox numbers its short names in); nothing when it cannot be read.
std::optional<std::vector<std::string>> DirectoryNamesInOrder(const std::string& host);

// A program named without a directory, searched for in PATH; a name with a '/' as it is.
std::string FindProgram(const std::string& name);

}  // namespace tarvik
