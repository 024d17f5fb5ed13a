#pragma once
// The conventions every command of the executable follows: `--name value`
// and `--name=value` alike, flags that take no value, and one clear reason
// for the first argument that does not fit. A command lists its options in
// a table (name -> what to do with it); this reads argv against the table.
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace app {

template <class O>
struct OptionTable {
    std::map<std::string_view, std::function<void(O&)>> flags = {};                  // --name
    std::map<std::string_view, std::function<bool(O&, std::string_view)>> valued = {};  // --name V, --name=V; false: bad V
    // --name alone, --name=V, or --name V when the setter takes V (nullopt: alone; false: bad V)
    std::map<std::string_view, std::function<bool(O&, std::optional<std::string_view>)>> maybeValued = {};
};

// The first word of `arg` ("--name=value" -> "--name") and the value glued to it.
struct SplitArg {
    std::string_view name;
    std::optional<std::string_view> glued;
};
SplitArg splitArg(std::string_view arg);

// Whether one of argv[first..argc) is one of `names` (--help and --version
// win over everything else on the line).
bool hasArg(int first, int argc, char** argv, std::initializer_list<std::string_view> names);

// Reads argv[first..argc) into `o`; returns the reason it cannot, or "" when
// every argument was taken.
template <class O>
std::string readOptions(const OptionTable<O>& table, int first, int argc, char** argv, O& o) {
    for (int i = first; i < argc; ++i) {
        const SplitArg arg = splitArg(argv[i]);
        const std::string name(arg.name);
        if (auto flag = table.flags.find(arg.name); flag != table.flags.end()) {
            if (arg.glued) return "option " + name + " takes no value";
            flag->second(o);
            continue;
        }
        if (auto maybe = table.maybeValued.find(arg.name); maybe != table.maybeValued.end()) {
            if (arg.glued && !maybe->second(o, *arg.glued)) return "bad value '" + std::string(*arg.glued) + "' for " + name;
            if (arg.glued) continue;
            O tried = o;  // the next word is this option's value only when the option takes it
            if (i + 1 < argc && maybe->second(tried, std::string_view(argv[i + 1]))) {
                o = std::move(tried);
                ++i;
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                // A bare word is no option, so it was meant as this option's value.
                return "bad value '" + std::string(argv[i + 1]) + "' for " + name;
            } else {
                maybe->second(o, std::nullopt);
            }
            continue;
        }
        auto setter = table.valued.find(arg.name);
        if (setter == table.valued.end()) return "unknown option '" + std::string(argv[i]) + "'";
        if (!arg.glued && i + 1 >= argc) return "option " + name + " needs a value";
        const std::string_view value = arg.glued ? *arg.glued : std::string_view(argv[++i]);
        if (!setter->second(o, value)) return "bad value '" + std::string(value) + "' for " + name;
    }
    return "";
}

}  // namespace app
