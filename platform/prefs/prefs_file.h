#pragma once
// Reading the preferences file. Nothing here changes the file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PrefsEntries {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> texts;
};

struct PrefsRead {
    enum class State {
        Absent,      // no file: a first launch
        Read,        // the entries below; `dropped` says which were left out
        Unreadable,  // it could not be read or is not a store at all: `error`
    };
    State state = State::Absent;
    PrefsEntries entries;
    std::vector<std::string> dropped;  // one line per entry or section left out
    std::string error;
    std::string original;  // the bytes read
};

// The store in `text`, {"int":{..},"float":{..},"text":{..}}. Entries of the
// wrong type, unknown sections and a key given twice are dropped one by one;
// an empty text is an empty store, and only a text that is no JSON object
// at all is Unreadable.
PrefsRead parsePrefsText(std::string_view text);

// The file at `path`, links followed. Anything but a regular file is
// Unreadable, and so is every read error but a missing file.
PrefsRead readPrefsFile(const std::string& path);

}  // namespace plat
