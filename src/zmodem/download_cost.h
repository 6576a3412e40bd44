// What a download costs the caller, told as the files are chosen: each file's size and how
// long it takes at the line's speed, then the batch's total and the allowance left after it.
// A byte takes ten bits on the line (a start and a stop bit around eight).
#pragma once

#include <cstdint>
#include <string>

namespace tarvik::zmodem {

// "m:ss" or "h:mm:ss", rounded up; empty when the speed is not known (0).
std::string TransferTime(uint64_t bytes, uint32_t bits_per_second);

// "README.TXT: 16 bytes, 0:01 at 9600 bps"
std::string ChoiceCostText(const std::string& name, uint64_t bytes, uint32_t bits_per_second);

// "Total: 2 files, 70772 bytes, 1:14 at 9600 bps; allowance left after it: 29228 bytes"
std::string BatchCostText(std::size_t files, uint64_t bytes, uint32_t bits_per_second,
                          uint64_t allowance_after);

}  // namespace tarvik::zmodem
