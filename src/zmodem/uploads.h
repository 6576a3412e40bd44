// Filing what rz received. rz writes into a scratch directory of its own on the upload
// directory's file system; each complete file is then moved into the upload directory under
// its DOS name, so that the door's listing names the file that is on disk. A name that is
// already there makes the file a duplicate, an incomplete file is aborted; neither is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zmodem/lrzsz_report.h"

namespace tarvik::zmodem {

struct ReceivedFile {
  std::string host;  // in the scratch directory
  std::string name;  // as rz stored it: the sender's name
  bool complete = false;
  uint64_t reported = 0;  // the bytes the receiver last said it had taken whole
};

// A file rz named in its report, as it lies in `scratch`: complete when rz counted it whole,
// or when the whole run ended well. A file rz removed (a cancel, a full disk) or refused is
// there no more and is not complete.
ReceivedFile NamedFile(const std::string& scratch, const ReportedFile& reported, bool whole_run);

// rz reports a name as it is, so a name holding CR or LF reaches its report cut at the first
// one: each reported name that is no file in `scratch` but the start of exactly one file's
// name there, up to a CR or LF, becomes that file's name, so that one file has one result.
void MatchCutNames(const std::string& scratch, std::vector<ReportedFile>* reported);

// The regular files in `scratch` that rz's report does not name, oldest first.
std::vector<ReceivedFile> UnnamedFiles(const std::string& scratch,
                                       const std::vector<ReportedFile>& reported, bool whole_run);

// The DOS name a file of the board's or the node's (a DOS path, a relative one in the working
// directory; empty: none) has in the directory `dir_host`, however that directory is reached;
// nothing when it lies elsewhere.
std::optional<std::string> OwnFileNameIn(const std::string& dos_path, const std::string& dir_host);

struct FiledFile {
  std::string dos_path;
  char status = ' ';  // ' ', 'A' or 'D'
};

struct UploadDirectory {
  std::string dos;   // as the configuration names it
  std::string host;  // where it is
  // DOS names the board and the node keep for files of their own there (its listings, the
  // logs, the caller's record, ...): an upload never takes one, even while it does not exist
  // yet, and gets a numbered name instead.
  std::vector<std::string> reserved;
  // Host paths of those files that exist, wherever they lie: a name there that leads to one of
  // them, whatever it is called, is that file's and not the caller's.
  std::vector<std::string> reserved_files;
};

// The board's listing files, which live in the upload directory.
std::vector<std::string> BoardListingNames();

// The upload directory as every upload is filed into it, whatever the protocol: the listings'
// names reserved, and the names of `own_files` (DOS paths of the files the door and
// tarvik-zmodem read or write: the node's, the logs, the path list, the configuration) that lie
// in it.
UploadDirectory UploadDirectoryFor(const std::string& dos, const std::string& host,
                                   const std::vector<std::string>& own_files);

// Files one received file. `stored` holds the host paths this session has filed so far: a
// name taken by one of them gets a numbered alternative instead of being a duplicate.
FiledFile FileUpload(const ReceivedFile& file, const UploadDirectory& dir,
                     std::vector<std::string>* stored);

}  // namespace tarvik::zmodem
