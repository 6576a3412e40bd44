// Test-only fault injection for the file layer. Test builds (TARVIK_FAULT_INJECTION on, the
// default except for Release builds) read three environment variables; a release build has
// none of this compiled in and ignores them:
//  - TARVIK_FAIL_WRITE=NAME: every write to a file of that last path component (any letter
//    case) fails as a full disk.
//  - TARVIK_FAIL_OP=KIND:N[:ERROR]: the Nth file operation of KIND (open, read, write, sync,
//    rename, delete; counted from 1 over the whole run) fails with ERROR, an errno name such
//    as ENOSPC, EIO or EACCES (ENOSPC when left out), or KILL, which kills the run with
//    SIGKILL just before the operation. A failed write first writes half its bytes, as a
//    disk filling up does.
//  - TARVIK_FAULT_TRACE=HOST-PATH: one line "KIND HOST-PATH" per file operation is appended
//    there, so a test can count a session's operations and tell which file the Nth one hit.
//  - TARVIK_LOCK_WAIT=SECONDS: replaces the lock wait's bound, so a test need not wait long.
#pragma once

#include <string_view>

namespace tarvik {

enum class FileOp { kOpen, kRead, kWrite, kSync, kRename, kDelete };

#ifdef TARVIK_FAULT_INJECTION
// Counts the operation and returns the errno it is to fail with, 0 to go ahead.
int InjectedFault(FileOp op, std::string_view host_path);
// The lock wait's bound in milliseconds as a test set it, or `normal`.
long LockWaitMilliseconds(long normal);
// Starts counting operations from 0 again (counting also restarts when TARVIK_FAIL_OP
// changes).
void ResetFileOpCounts();
inline constexpr bool kFaultInjection = true;
#else
inline int InjectedFault(FileOp, std::string_view) {
  return 0;
}
inline long LockWaitMilliseconds(long normal) {
  return normal;
}
inline void ResetFileOpCounts() {}
inline constexpr bool kFaultInjection = false;
#endif

}  // namespace tarvik
