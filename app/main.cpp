// Entry point: the time-check command, the headless run or the window.
#include <iostream>
#include <string_view>

#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/output_files.h"
#include "app/replay_command.h"
#include "app/time_check_command.h"
#include "platform/i18n/translate.h"

// Subcommands are matched only as the first word and get the arguments after it. Otherwise the
// options are parsed, and the outputs checked, before any game is started. Here status 2 means the
// command line was wrong, 1 that an output was refused.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "replay") return app::runReplayCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "time-check") return app::runTimeCheckCommand(argc - 2, argv + 2);
    const app::ParsedOptions parsed = app::parseOptions(argc, argv);
    if (parsed.help || parsed.version) {
        std::cout << (parsed.help ? app::usage() : app::versionText() + "\n");
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "vantorel: " << parsed.error << "\n" << app::usage();
        return 2;
    }
    if (const std::string refused = app::refusedOutputs(*parsed.options); !refused.empty()) {
        std::cerr << "vantorel: " << refused << "\n";
        return 1;
    }
    plat::setLanguage(parsed.options->lang);
    // Only a drawn seed is told, so that the run can be repeated with --seed; a given one is
    // already known.
    if (parsed.options->seedDrawn) std::cerr << "seed " << parsed.options->seed << "\n";
    if (parsed.options->headless) return app::runHeadless(*parsed.options);
    return app::runDesktop(*parsed.options);
}
