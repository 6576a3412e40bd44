// Every include of src/ and tools/ keeps to the layer table the build links by: a folder may
// include itself and what its row of src/layers.txt reaches, nothing above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::vector<std::string>>;

Table ParseTable(const std::string& text) {
  Table table;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream below(line.substr(colon + 1));
    auto& row = table[line.substr(0, colon)];
    for (std::string folder; below >> folder;) row.push_back(folder);
  }
  return table;
}

// The folders a folder may include: itself, and everything its row reaches.
std::set<std::string> Reach(const Table& table, const std::string& folder) {
  std::set<std::string> seen{folder};
  std::vector<std::string> todo{folder};
  while (!todo.empty()) {
    auto it = table.find(todo.back());
    todo.pop_back();
    if (it == table.end()) continue;
    for (const auto& below : it->second) {
      if (seen.insert(below).second) todo.push_back(below);
    }
  }
  return seen;
}

// The folder of a file, as the table names it: "src/platform/os/x.h" is platform/os,
// "src/util/x.h" util, "tools/bench/x.cpp" tools/bench.
std::string FolderOfFile(const std::string& relative) {
  std::vector<std::string> parts;
  for (const auto& p : fs::path(relative)) parts.push_back(p.string());
  if (parts.size() < 3) return "";
  if (parts[0] == "src") return parts[1] == "platform" ? "platform/" + parts[2] : parts[1];
  return parts[0] + "/" + parts[1];
}

// The folder an include names, seen from a file in `from`; a bare name is the file's own.
std::string FolderOfInclude(const std::string& from, const std::string& include) {
  auto slash = include.find('/');
  if (slash == std::string::npos) return from;
  std::string first = include.substr(0, slash);
  if (first == "platform") {
    auto second = include.find('/', slash + 1);
    return second == std::string::npos ? first : include.substr(0, second);
  }
  if (first == "support") return "tests/support";
  if (first == "common") return "tools/common";
  return first;
}

// What is wrong with one include, or nothing.
std::string Judge(const Table& table, const std::string& relative, const std::string& include) {
  std::string from = FolderOfFile(relative);
  if (!table.count(from)) return relative + ": folder " + from + " has no row in src/layers.txt";
  std::string to = FolderOfInclude(from, include);
  if (Reach(table, from).count(to)) return "";
  return relative + " includes \"" + include + "\": " + from + " may not include " + to;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char kTable[] =
    "# remark\n"
    "platform/os:\n"
    "platform/files: platform/os\n"
    "util: platform/files\n"
    "board: util\n"
    "books: board\n"
    "zmodem: board\n"
    "tools/bench: board tests/support\n";

TEST(IncludeLayers, TheRuleAllowsWhatARowReachesAndNothingAbove) {
  Table table = ParseTable(kTable);
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  } cases[] = {
      {"src/books/listing.cpp", "books/listing.h", true},
      {"src/books/listing.cpp", "board/caller_record.h", true},
      {"src/books/listing.cpp", "platform/os/dos_error.h", true},    // reached through board
      {"src/util/text_file.cpp", "board/caller_record.h", false},    // upward
      {"src/platform/os/wait.cpp", "platform/files/file.h", false},  // a room above
      {"src/platform/files/file.cpp", "platform/os/wait.h", true},
      {"src/zmodem/main.cpp", "books/listing.h", false},  // a sibling program
      {"src/board/x.cpp", "local.h", true},               // its own folder
      {"tools/bench/floor.cpp", "support/temp_dir.h", true},
      {"tools/bench/floor.cpp", "books/listing.h", false},
      {"src/newroom/x.cpp", "board/caller_record.h", false},  // a folder with no row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Judge(table, c.file, c.include).empty(), c.allowed) << c.file << " " << c.include;
  }
}

TEST(IncludeLayers, EveryIncludeOfTheTreeKeepsToTheTable) {
  fs::path top = TARVIK_SOURCE_DIR;
  Table table = ParseTable(ReadAll(top / "src" / "layers.txt"));
  ASSERT_TRUE(table.count("platform/os") && table.count("tarvik"));
  const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  int files = 0;
  for (const char* tree : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / tree)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::string relative = fs::relative(entry.path(), top).string();
      ++files;
      std::istringstream in(ReadAll(entry.path()));
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include_line)) continue;
        std::string problem = Judge(table, relative, m[1]);
        EXPECT_TRUE(problem.empty()) << problem << " (line " << n << ")";
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
