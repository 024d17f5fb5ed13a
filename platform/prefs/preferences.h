#pragma once
// Key-value store of ints, floats and texts with an explicit save, persisted
// as {"int":{...},"float":{...},"text":{...}}. Saves are atomic.
#include <map>
#include <string>

namespace plat {

class Preferences {
public:
    Preferences() = default;
    // Loads the file (after any save of it still being written): missing ->
    // empty; corrupt -> logged, moved aside, empty.
    explicit Preferences(std::string path);
    // Waits for its saves still being written.
    ~Preferences();
    Preferences(const Preferences&) = default;
    Preferences(Preferences&&) = default;
    Preferences& operator=(const Preferences&) = default;
    Preferences& operator=(Preferences&&) = default;

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, std::string v);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file atomically; false (old file untouched, no temp file left) on failure.
    bool save();
    // The same, written on the background writer: the caller does not wait
    // for storage. A failure is logged; the last saved file stays.
    void saveInBackground();
    const std::string& path() const { return path_; }
    std::string toJson() const;  // same shape as the file

private:
    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> texts_;
};

}  // namespace plat
