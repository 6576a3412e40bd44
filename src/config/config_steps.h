// Configuration and caller data: the steps that read the program's configuration, the
// transfer program's settings and the caller's record, write the permitted download paths,
// and write the caller's record back.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

void ReadTarvikConfig();
void ReadConfig();
void WritePathList();
// Line 12 of DorInfo1.Def: the caller's minutes left, as the line stands.
std::string ReadDorInfo();
// The allowance to hand to the transfer program after the download-ratio rules.
std::string ReadLimits(std::string_view allowance);
void UpdateUser();

}  // namespace tarvik
