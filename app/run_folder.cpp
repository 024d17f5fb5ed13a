#include "app/run_folder.h"

#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

RunFolder::RunFolder(const std::string& prefsPath) {
    if (prefsPath.empty()) {
        temporary_ = fs::temp_directory_path() / ("vantorel-headless-" + std::to_string(::getpid()));
        prefs_ = (temporary_ / "prefs.json").string();
        data_ = temporary_ / "data";
    } else {
        prefs_ = prefsPath;
        data_ = fs::absolute(prefsPath).parent_path() / "vantorel-data";
    }
}

RunFolder::~RunFolder() {
    std::error_code ignored;
    if (!temporary_.empty()) fs::remove_all(temporary_, ignored);
}

}  // namespace app
