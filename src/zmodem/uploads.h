// Filing what rz received. rz writes into a scratch directory of its own on the upload
// directory's file system; each complete file is then moved into the upload directory under
// its DOS name, so that the door's listing names the file that is on disk. A name that is
// already there makes the file a duplicate, an incomplete file is aborted; neither is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/relayed_child.h"

namespace tarvik::zmodem {

struct ReceivedFile {
  std::string host;  // in the scratch directory
  std::string name;  // as rz stored it: the sender's name
  bool complete = false;
};

// The regular files in `scratch`, in the order rz received them, with rz's account of each.
std::vector<ReceivedFile> ReceivedFiles(const std::string& scratch, const RelayEnd& end);

struct FiledFile {
  std::string dos_path;
  char status = ' ';  // ' ', 'A' or 'D'
};

struct UploadDirectory {
  std::string dos;   // as the configuration names it
  std::string host;  // where it is
  // DOS names the board keeps for files of its own there (its listings, a text log): an upload
  // never takes one, even while it does not exist yet, and gets a numbered name instead.
  std::vector<std::string> reserved;
};

// The board's listing files, which live in the upload directory.
std::vector<std::string> BoardListingNames();

// Files one received file. `stored` holds the host paths this session has filed so far: a
// name taken by one of them gets a numbered alternative instead of being a duplicate.
FiledFile FileUpload(const ReceivedFile& file, const UploadDirectory& dir,
                     std::vector<std::string>* stored);

}  // namespace tarvik::zmodem
