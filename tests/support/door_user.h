// The door's user when the tests run as root: root may read and write anything, so a test of
// what the door may not touch runs the door as the unprivileged user instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::test {

// The launcher that runs a program as the unprivileged user: empty when the tests are not
// root. Nothing when that user cannot be had here: setpriv is missing, or the build's
// programs lie in a folder closed to other users (a clone in a private folder); the reason
// is then in *why.
std::optional<std::vector<std::string>> DoorUserLauncher(std::string* why);

// Opens a tree to every user (directories 0777, files 0666, links left alone), so that the
// unprivileged user may do there what the door's user does on a board.
void OpenToEveryone(const std::filesystem::path& tree);

}  // namespace tarvik::test
