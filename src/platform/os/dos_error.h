// DOS error numbers, the language in which every file and process failure is reported.
#pragma once

namespace tarvik {

enum [[nodiscard]] DosError : int{
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosNotEnoughMemory = 8,
    kDosBadFormat = 11,
    kDosLockViolation = 33,  // a shared file stayed locked by another program too long
    kDosWriteFault = 29,
    kDosReadFault = 30,
    kDosShortRead = 100,   // a record read found fewer bytes than a record
    kDosShortWrite = 101,  // a short write, a full disk, a file over its size limit
};

}  // namespace tarvik
