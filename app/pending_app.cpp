// Entry points not built yet; each is removed from here when its real
// definition lands. This file must be deleted before release.
#include "app/desktop_runner.h"
#include "app/time_check_command.h"

namespace app {

int runDesktop(const Options&) { return 1; }
int runTimeCheckCommand(int, char**) { return 1; }

}  // namespace app
