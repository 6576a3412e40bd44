// The demo board's binary files, made from readable values so nobody edits bytes by hand.
#pragma once

#include <string>

namespace tarvik::demo {

// Writes ExitInfo.BBS, Files.RA, BIMODEM\BIMODEM.CFG and the files the caller will download
// into the board directory `dir`.
int GenerateBoard(const std::string& dir);

}  // namespace tarvik::demo
