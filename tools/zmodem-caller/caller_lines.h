// The three kinds of line tarvik-zcaller lends a program, and the loopback port a person
// connects to. Each gives our end and the program's end as descriptors, close-on-exec.
#pragma once

#include <string>

namespace tarvik::zcaller {

// A socket pair, or with `telnet` a TCP connection on loopback.
bool MakeLine(bool telnet, int* ours, int* theirs);

// A pseudo-terminal the program opens by name as its serial device; *held keeps the device
// from hanging up before the program has opened it.
bool MakePty(int* ours, int* held, std::string* device);

// Waits for one telnet client on 127.0.0.1:port and negotiates with it as a board does
// (NegotiateAsBoard); *theirs is its connection.
bool AcceptCaller(int port, int* theirs);

// Binary both ways, suppress go-ahead and the server's echo, offered and answered.
bool NegotiateAsBoard(int fd);

}  // namespace tarvik::zcaller
