#pragma once
// The game as the systems it runs on know it: its per-user data folder on
// the desktop, its share subject, and its Android classes.
#include "platform/device/device.h"

namespace app {

inline const plat::AppIdentity kIdentity{"Orvendale", "Vantorel", "com.orvendale.vantorel.PlayerActivity",
                                         "com.orvendale.vantorel.fileprovider"};

}  // namespace app
