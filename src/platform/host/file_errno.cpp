/*
 * Maps the errno of a failed host call to a DOS error through one switch, with a read fault for
 * whatever is not listed. The number arrives as an argument, so the directory lookup made for
 * ENOENT may change errno without harm.
 */
#include "platform/host/file_errno.h"

#include <cerrno>

#include "platform/host/host_path.h"

namespace tarvik {

DosError DosErrorFromErrno(int posix_error, const std::string& host) {
  switch (posix_error) {
    case ENOENT:
      // With /a/b/c.txt missing, /a/b is looked up: present gives file not found, absent gives
      // path not found.
      return HostDirectoryExists(HostParentOf(host)) ? kDosFileNotFound : kDosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
    case ENXIO:  // a FIFO, device or socket where a file was expected (regular_file.h)
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDosShortWrite;
    case ENOMEM:
      return kDosNotEnoughMemory;
    default:
      return kDosReadFault;
  }
}

}  // namespace tarvik
