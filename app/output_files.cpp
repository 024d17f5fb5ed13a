#include "app/output_files.h"

#include <sys/stat.h>

#include <utility>

#include "platform/device/atomic_file.h"
#include "platform/log.h"

namespace app {
namespace {

std::string refused(const char* option, const std::string& path) {
    if (path.empty()) return {};
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return std::string(option) + " " + path + ": not a regular file; only a regular file or a new one is written";
}

}  // namespace

std::string refusedOutputs(const Options& o) {
    for (auto [option, path] : {std::pair{"--state-out", &o.stateOut}, std::pair{"--screenshot", &o.screenshot},
                                std::pair{"--record", &o.recordPath}})
        if (std::string why = refused(option, *path); !why.empty()) return why;
    return {};
}

bool writeOutputFile(const std::string& path, const std::string& bytes) {
    const std::string error = plat::replaceFileAtomically(path, bytes, plat::AtPath::OnlyRegularFile);
    if (!error.empty()) plat::logLine(error);
    return error.empty();
}

}  // namespace app
