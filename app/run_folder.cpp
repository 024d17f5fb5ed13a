/*
 * Picks the preferences file and data folder of a run, making a temporary folder only when no
 * preferences path is given.
 */
#include "app/run_folder.h"

#include "platform/device/fresh_folder.h"

namespace app {

namespace fs = std::filesystem;

RunFolder::RunFolder(const std::string& prefsPath) {
    if (prefsPath.empty()) {
        // Without a folder the run keeps its preferences in memory.
        temporary_ = plat::makeFreshFolder("vantorel-headless-");
        if (temporary_.empty()) return;
        prefs_ = (temporary_ / "prefs.json").string();
        data_ = temporary_ / "data";
    } else {
        prefs_ = prefsPath;
        // Made absolute first, since a bare file name has an empty parent path.
        data_ = fs::absolute(prefsPath).parent_path() / "vantorel-data";
    }
}

RunFolder::~RunFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    if (!temporary_.empty()) fs::remove_all(temporary_, ignored);
}

}  // namespace app
