#pragma once

namespace app {

// `vantorel time-check [--ntp-server HOST[:PORT]] [--timeout S]`:
// argv starts after the word "time-check". Returns the exit status.
int runTimeCheckCommand(int argc, char** argv);

}  // namespace app
