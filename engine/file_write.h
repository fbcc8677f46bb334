#pragma once
// Writes a whole file and says whether every byte reached it: each write and the close are checked
// (a full disk, a file-size limit, a path that takes no data such as /proc/version), and on failure
// a regular file this call created or truncated is removed rather than left half written.
#include <string>
#include <string_view>

namespace engine {

// False with the reason in *error (when given) if anything failed.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace engine
