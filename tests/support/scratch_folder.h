#pragma once
// A folder of the test's own, removed with what is in it when the object
// goes. A fixed name in the shared temporary folder is met by the same test
// running at once in another build, or left behind by another user: a file
// one run writes while another runs it is busy, and a "missing" file there
// may be someone else's.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/device/fresh_folder.h"

namespace vantorel::test {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : dir_(plat::makeFreshFolder(prefix)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made (the reason is logged).
    const std::filesystem::path& dir() const { return dir_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace vantorel::test
