/*
 * Holds three typed maps in memory and moves them to and from one JSON file. Loading runs through
 * readPrefsFile and absorb, which puts the entries in with the ordinary setters; saving turns the
 * maps into text for an atomic replace, done at once or on the background writer. Both kinds of
 * save ask writable first, so a file whose entries were not taken in is not overwritten.
 * unreadable_ carries that state between calls, while failing_ and seenWrite_ merge the results of
 * both kinds into one run of failures. An empty path_ makes it a memory-only store.
 */
#include "platform/prefs/preferences.h"

#include <sys/stat.h>

#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/device/atomic_file.h"
#include "platform/device/background_writes.h"
#include "platform/log.h"
#include "platform/prefs/prefs_file.h"

namespace plat {
namespace {

std::string asJson(const std::map<std::string, int>& ints, const std::map<std::string, float>& floats,
                   const std::map<std::string, std::string>& texts) {
    nlohmann::json doc = {{"int", ints}, {"float", floats}, {"text", texts}};
    // Invalid UTF-8 in a text must not make the save throw.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A key held under another type counts as missing: after setInt("a", 1), getFloat("a", 2) gives 2.
template <class Map>
typename Map::mapped_type valueOr(const Map& m, const std::string& key, typename Map::mapped_type def) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}

bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link also counts as a name already taken.
    return ::lstat(path.c_str(), &st) == 0;
}

// The file as it was, under the first free PATH.backup-N; empty text or why not.
std::string keepBackup(const std::string& path, const std::string& original, std::string& backup) {
    // `backup` must come in empty, which forces the first pass. If PATH.backup-1 exists, the
    // second pass settles on PATH.backup-2.
    for (int n = 1; backup.empty() || exists(backup); ++n) backup = path + ".backup-" + std::to_string(n);
    return replaceFileAtomically(backup, original, AtPath::OnlyRegularFile);
}

std::string refusal(const std::string& path, const std::string& unreadable) {
    return "the file " + path + " could not be read (" + unreadable + ")";
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    // Comes before the clean-up and the read, which would otherwise meet a temporary still in use
    // or the older content.
    finishBackgroundWrites(path_);
    if (int n = removeLeftoverTemporaries(path_))
        logLine("preferences: removed " + std::to_string(n) + " temporary file(s) a stopped save left beside " + path_);
    PrefsRead read = readPrefsFile(path_);
    // Set before absorb, whose setters clear it. A file that is there but holds no entries
    // therefore already counts as not new.
    new_ = read.state == PrefsRead::State::Absent;
    if (!absorb(std::move(read)))
        logLine("preferences file " + path_ + " cannot be read (" + unreadable_ +
                "); the game runs from memory and leaves the file as it is until it can be read");
}

Preferences::~Preferences() {
    if (path_.empty()) return;
    finishBackgroundWrites(path_);
    noteBackgroundWrites();
}

// Takes the file's entries over the store's; true when the file may be replaced.
bool Preferences::absorb(PrefsRead read) {
    // Absent passes on like a read without entries, so an unreadable file that has since been
    // removed stops blocking saves.
    if (read.state == PrefsRead::State::Unreadable) {
        unreadable_ = read.error;
        return false;
    }
    for (const std::string& line : read.dropped) logLine("preferences file " + path_ + ": " + line);
    if (!read.dropped.empty()) {
        std::string backup;
        // The backup comes before any entry is taken. If it fails, the store is unchanged and
        // unreadable_ holds saves back, as the file is still the only copy.
        if (std::string error = keepBackup(path_, read.original, backup); !error.empty()) {
            unreadable_ = "its original could not be kept as a backup: " + error;
            return false;
        }
        logLine("preferences file " + path_ + " kept as it was in " + backup);
    }
    // Keys the file lacks keep their values in memory; a key held there under another type gives
    // way to the file's.
    for (auto& [k, v] : read.entries.ints) setInt(k, v);
    for (auto& [k, v] : read.entries.floats) setFloat(k, v);
    for (auto& [k, v] : read.entries.texts) setString(k, std::move(v));
    unreadable_.clear();
    return true;
}

int Preferences::getInt(const std::string& key, int def) const { return valueOr(ints_, key, def); }
float Preferences::getFloat(const std::string& key, float def) const { return valueOr(floats_, key, def); }
std::string Preferences::getString(const std::string& key, const std::string& def) const {
    return valueOr(texts_, key, def);
}

// A key holds one value: writing it under one type drops it from the others.
void Preferences::setInt(const std::string& key, int v) {
    deleteKey(key);
    ints_[key] = v;
    new_ = false;
}

void Preferences::setFloat(const std::string& key, float v) {
    // JSON has no notation for NaN or infinity: the library would write null, which the next load
    // drops. The key's earlier value stays.
    if (!std::isfinite(v)) {
        logLine("preferences: non-finite float for \"" + key + "\" ignored");
        return;
    }
    deleteKey(key);
    floats_[key] = v;
    new_ = false;
}

void Preferences::setString(const std::string& key, std::string v) {
    deleteKey(key);
    texts_[key] = std::move(v);
    new_ = false;
}

bool Preferences::hasKey(const std::string& key) const {
    return ints_.count(key) || floats_.count(key) || texts_.count(key);
}

void Preferences::deleteKey(const std::string& key) {
    ints_.erase(key);
    floats_.erase(key);
    texts_.erase(key);
}

void Preferences::deleteAll() {
    ints_.clear();
    floats_.clear();
    texts_.clear();
}

// A file that could not be read is read again first: it is replaced only
// once its entries are in the store.
bool Preferences::writable() {
    if (unreadable_.empty()) return true;
    // Until a read succeeds, each save reads the file again on the caller's thread, background
    // saves included.
    if (!absorb(readPrefsFile(path_))) return false;
    logLine("preferences file " + path_ + " can be read again; its entries replace the ones in memory");
    recovered_ = true;
    return true;
}

bool Preferences::takeRecovery() { return std::exchange(recovered_, false); }

// Logs only when the state flips: the results "", "x", "y", "" give one line for "x" and one for
// the last success.
void Preferences::note(const std::string& error) {
    if (error.empty()) {
        if (failing_) logLine("preferences saved again to " + path_);
        failing_ = false;
        return;
    }
    if (!failing_) logLine("preferences not saved: " + error + " (said once until a save succeeds)");
    failing_ = true;
}

void Preferences::noteBackgroundWrites() {
    if (std::optional<WriteResult> r = backgroundWriteAfter(path_, seenWrite_)) {
        // Remembered so that the next call asks for results after this one and does not note it
        // twice.
        seenWrite_ = r->number;
        note(r->error);
    }
}

std::string Preferences::toJson() const { return asJson(ints_, floats_, texts_); }

// After the background writes of the file, so an older one never lands last.
bool Preferences::save() {
    if (path_.empty()) return true;
    finishBackgroundWrites(path_);
    // The older background result is noted first, so failing_ ends up telling the outcome of this
    // save.
    noteBackgroundWrites();
    // writable() runs before either branch: toJson then includes entries it has just taken in, and
    // refusal names the reason found by the latest read.
    const std::string error = writable() ? replaceFileAtomically(path_, toJson() + "\n") : refusal(path_, unreadable_);
    note(error);
    return error.empty();
}

// The frame copies the values; the text is made on the writer.
void Preferences::saveInBackground() {
    if (path_.empty()) return;
    // No write is started here, so there is no later result to collect and the refusal is noted at
    // once.
    if (!writable()) return note(refusal(path_, unreadable_));
    replaceFileInBackground(path_, [ints = ints_, floats = floats_, texts = texts_] {
        return asJson(ints, floats, texts) + "\n";
    });
}

bool Preferences::saveFailing() {
    // Background results are only learnt by asking, so they are collected before answering.
    if (!path_.empty()) noteBackgroundWrites();
    return failing_;
}

}  // namespace plat
