#pragma once
// Key-value store of ints, floats and texts with an explicit save, persisted
// as {"int":{...},"float":{...},"text":{...}}. Saves are atomic, and the
// store never throws the player's data away:
// - a file that cannot be read (or is no store at all) is left as it is; the
//   game runs from memory, and every save first tries to read it again,
//   taking its entries over the ones in memory once it can;
// - entries of a file that do not fit are dropped one by one, each said in
//   one line, and the file as it was is kept as PATH.backup-N;
// - a failing save is said once per run of failures (saveFailing tells the
//   game), until one succeeds.
#include <cstdint>
#include <map>
#include <string>

namespace plat {

struct PrefsRead;

class Preferences {
public:
    Preferences() = default;
    // Loads the file (after any save of it still being written), first
    // removing the temporary files that a killed save left beside it.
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

    // True while there is no store yet: no file was there when it was
    // loaded, and nothing has been written to it since.
    bool isNew() const { return new_; }

    // Writes the file atomically (links followed, its mode kept) and waits for
    // it; false (old file untouched, no temp file left) on failure.
    bool save();
    // The same, written on the background writer: the caller does not wait
    // for storage.
    void saveInBackground();
    // True from a failed save until one succeeds (background ones included).
    bool saveFailing();
    // True once after a file that could not be read at load has been read
    // at a save: its entries have just replaced the ones in memory.
    bool takeRecovery();
    const std::string& path() const { return path_; }
    // Keeps the values and saves nowhere from now on: a forked copy of the
    // game must not write its parent's file.
    void forgetFile() { path_.clear(); }
    std::string toJson() const;  // same shape as the file

private:
    bool absorb(PrefsRead read);
    bool writable();
    void note(const std::string& error);
    void noteBackgroundWrites();

    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> texts_;
    bool new_ = true;
    std::string unreadable_;  // why the file could not be read; empty once it could
    bool failing_ = false;
    bool recovered_ = false;
    uint64_t seenWrite_ = 0;
};

}  // namespace plat
