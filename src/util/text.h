// Fixed-capacity texts. Every value the program keeps has a capacity; assigning a longer
// value keeps its first characters, as the board's own records do. Characters are bytes in
// code page 437 throughout the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

template <std::size_t N>
class Text {
 public:
  static constexpr std::size_t kCapacity = N;

  Text() = default;
  Text(std::string_view s) : s_(s.substr(0, N)) {}           // NOLINT: implicit by design
  Text(const char* s) : Text(std::string_view(s)) {}         // NOLINT
  Text(const std::string& s) : Text(std::string_view(s)) {}  // NOLINT

  Text& operator=(std::string_view s) {
    s_.assign(s.substr(0, N));
    return *this;
  }
  Text& operator=(const char* s) { return *this = std::string_view(s); }
  Text& operator=(const std::string& s) { return *this = std::string_view(s); }

  const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }  // NOLINT
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }
  void clear() { s_.clear(); }

  // Appends as much of s as still fits.
  Text& operator+=(std::string_view s) {
    s_.append(s.substr(0, N - s_.size()));
    return *this;
  }

  friend bool operator==(const Text& a, std::string_view b) { return a.s_ == b; }

 private:
  std::string s_;
};

}  // namespace tarvik
