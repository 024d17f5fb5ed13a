#pragma once
// Where a run without a window keeps its files: beside the preferences
// file, or, without one, in a temporary folder removed at the end.
#include <filesystem>
#include <string>

namespace app {

class RunFolder {
public:
    explicit RunFolder(const std::string& prefsPath);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::string& prefs() const { return prefs_; }
    std::string data() const { return data_.string(); }

private:
    std::filesystem::path temporary_, data_;
    std::string prefs_;
};

}  // namespace app
