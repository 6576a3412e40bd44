// Tags of the steps, stored when a step begins so that a run-time failure names it.
#pragma once

namespace tarvik::tags {

inline constexpr const char* kProgram = "Program(Tarvik v2.1)";
inline constexpr const char* kReadTarvikConfig = "Procedure(ReadTarvikConfig)";
inline constexpr const char* kReadConfig = "Procedure(ReadConfig)";
inline constexpr const char* kRunBimodem = "Procedure(RunBimodem)";
inline constexpr const char* kOpenLogs = "Procedure(OpenLogs)";
inline constexpr const char* kReadLog = "Procedure(ReadLog)";
inline constexpr const char* kUploads = "Procedure(Uploads)";
inline constexpr const char* kDownloads = "Procedure(Downloads)";
inline constexpr const char* kCloseLogs = "Procedure(CloseLogs)";
inline constexpr const char* kUpdateUser = "Procedure(UpdateUser)";
inline constexpr const char* kGetTimeStats = "Procedure(GetTimeStats)";
inline constexpr const char* kUpdateCount = "Procedure(UpdateCount)";
inline constexpr const char* kWriteSysLog = "Procedure(WriteSysLog)";
// This one has a space before the parenthesis; the board's operators know it that way.
inline constexpr const char* kPromptForDescription = "Procedure (PromptForDescription)";

}  // namespace tarvik::tags
