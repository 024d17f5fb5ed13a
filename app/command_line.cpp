/*
 * Splits an argument at its first '=' and searches argv for given names.
 */
#include "app/command_line.h"

namespace app {

SplitArg splitArg(std::string_view arg) {
    const size_t eq = arg.find('=');
    // Without leading dashes an '=' is ordinary text: a=b stays whole.
    if (!arg.starts_with("--") || eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

bool hasArg(int first, int argc, char** argv, std::initializer_list<std::string_view> names) {
    for (int i = first; i < argc; ++i)
        for (std::string_view name : names)
            if (argv[i] == name) return true;
    return false;
}

}  // namespace app
