#include "platform/prefs/preferences.h"

#include <cmath>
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

template <class Map>
typename Map::mapped_type valueOr(const Map& m, const std::string& key, typename Map::mapped_type def) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    finishBackgroundWrites(path_);
    loadPrefsFile(path_, ints_, floats_, texts_);
}

Preferences::~Preferences() {
    if (!path_.empty()) finishBackgroundWrites(path_);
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
}

void Preferences::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        logLine("preferences: non-finite float for \"" + key + "\" ignored");
        return;
    }
    deleteKey(key);
    floats_[key] = v;
}

void Preferences::setString(const std::string& key, std::string v) {
    deleteKey(key);
    texts_[key] = std::move(v);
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

// After the background writes of the file, so an older one never lands last.
bool Preferences::save() {
    if (path_.empty()) return true;
    finishBackgroundWrites(path_);
    return replaceFileAtomically(path_, toJson() + "\n");
}

// The frame copies the values; the text is made on the writer.
void Preferences::saveInBackground() {
    if (path_.empty()) return;
    replaceFileInBackground(path_, [ints = ints_, floats = floats_, texts = texts_] {
        return asJson(ints, floats, texts) + "\n";
    });
}

std::string Preferences::toJson() const { return asJson(ints_, floats_, texts_); }

}  // namespace plat
