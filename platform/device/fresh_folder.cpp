/*
 * Makes a uniquely named folder through mkdtemp, which picks the name and creates the folder in
 * one step.
 */
#include "platform/device/fresh_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace plat {

std::filesystem::path makeFreshFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    const std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it gets a writable, terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        logLine("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        return {};
    }
    return std::filesystem::path(name.data());
}

}  // namespace plat
