// Entry points not built yet; each is removed from here when its real
// definition lands. This file must be deleted before release.
#include "app/desktop_runner.h"

namespace app {

int runDesktop(const Options&) { return 1; }

}  // namespace app
