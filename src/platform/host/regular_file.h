// Opening the board's own files: a listing, a log, a record or a setting is a regular file, so
// nothing else is opened where one is expected. A FIFO would make the open or the first read
// wait for ever, a device would be set going (a serial port raises its control lines) and a
// terminal could become the controlling terminal.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tarvik {

// open(2) for a file that must be regular: anything else that is there (a directory, a FIFO,
// a device, a socket) is refused before it is opened, and again after, should it have been
// put in the file's place meanwhile; that open never waits and takes no controlling terminal.
// Returns the descriptor, or -1 with errno set (EISDIR for a directory, ENXIO for the others).
int OpenRegularFile(const std::string& host, int flags, mode_t mode = 0666);

// The whole of a regular file, opened as above; nothing when it cannot be read.
std::optional<std::string> ReadRegularFile(const std::string& host);

// True when errno from OpenRegularFile says the path was there but no regular file.
bool NotARegularFile(int posix_error);

}  // namespace tarvik
