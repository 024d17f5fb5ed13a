/*
 * Judges whether a run's output paths may be written and, separately, does the writing. The
 * general refusedOutputs holds each output against the inputs and the outputs accepted before it,
 * and returns the first reason found; the Options overload only supplies names and paths.
 * writeOutputFile leaves the replacing to the platform layer and turns its error text into a
 * logged false.
 */
#include "app/output_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/atomic_file.h"
#include "platform/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string notRegular(const NamedFile& f) {
    // lstat does not follow links, so a link is refused even when it leads to a regular file. A
    // failing lstat passes, which lets a new path through.
    struct stat st;
    if (::lstat(f.path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return f.name + " " + f.path + ": not a regular file; only a regular file or a new one is written";
}

// Two names of one file: the same inode when both exist (links too), else
// the same path once made absolute and resolved as far as it exists.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    if (fs::equivalent(a, b, ea)) return true;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && pa == pb;
}

}  // namespace

std::string refusedOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
    std::vector<NamedFile> taken;
    for (const NamedFile& f : inputs)
        if (!f.path.empty()) taken.push_back(f);
    for (const NamedFile& out : outputs) {
        if (out.path.empty()) continue;
        if (std::string why = notRegular(out); !why.empty()) return why;
        for (const NamedFile& other : taken)
            if (sameFile(out.path, other.path))
                return out.name + " " + out.path + ": the same file as " + other.name + ", which it would overwrite";
        // An accepted output counts as taken: --state-out x with --screenshot x is refused at the
        // second.
        taken.push_back(out);
    }
    return {};
}

std::string refusedOutputs(const Options& o) {
    return refusedOutputs({{"--state-out", o.stateOut}, {"--screenshot", o.screenshot}, {"--record", o.recordPath}},
                          {{"--prefs", o.prefsPath}, {"--script", o.scriptPath}});
}

bool writeOutputFile(const std::string& path, const std::string& bytes) {
    const std::string error = plat::replaceFileAtomically(path, bytes, plat::AtPath::OnlyRegularFile);
    if (!error.empty()) plat::logLine(error);
    return error.empty();
}

}  // namespace app
