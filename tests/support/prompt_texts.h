// What the description prompt sends to the caller, as the caller receives it (line ends are
// LF then CR), for tests that check the dialogue byte for byte.
#pragma once

#include <string>

namespace tarvik::test {

inline const std::string kPromptRuler = "              [" + std::string(49, '-') + "]";

inline std::string PromptGreeting() {
  return "\x1b[2J"
         "Tarvik v2.1 - from the Tarvik project\n\r"
         "\n\r"
         "The following files were uploaded with no file descriptions!\n\r"
         "You can add descriptions directly into your Bimodem.Pth file\n\r"
         "before uploading and you will bypass this prompt!\n\r"
         "\n\r"
         "Press [Enter] to Continue: ";
}

inline std::string PromptQuestions(bool private_uploads) {
  return std::string("\n\r") + "Please enter File Descriptions for the following files:\n\r" +
         (private_uploads ? "(Begin Descriptions with a '/' for Private Uploads.)\n\r" : "") +
         "\n\r" + kPromptRuler + "\n\r";
}

// One question as the caller sees it: the name, spaces up to column 16, the echoed answer.
inline std::string PromptAsked(const std::string& name, const std::string& echoed) {
  return name + std::string(name.size() < 15 ? 15 - name.size() : 0, ' ') + echoed + "\n\r";
}

}  // namespace tarvik::test
