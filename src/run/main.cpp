/*
 * Hands RunTarvik the parameters after the program name and returns its exit code.
 */
#include <string>
#include <vector>

#include "run/run_sequence.h"

int main(int argc, char** argv) {
  std::vector<std::string> params(argv + 1, argv + argc);
  return tarvik::RunTarvik(params);
}
