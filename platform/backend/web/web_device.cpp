#include "platform/backend/web/web_device.h"

#include <emscripten.h>

#include "platform/device/atomic_file.h"
#include "platform/device/desktop_device.h"
#include "platform/log.h"

namespace plat {
namespace {

// web/pre.js queues the copy and never waits for it, so no frame does.
EM_JS(void, persistDataFolder, (), { Module.vantorelPersist(); });

EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, openTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// The promise settles later: a refusal (the player closed the sheet) is only logged.
EM_JS(int, webShare, (const char* text), {
    if (!navigator.share) return 0;
    navigator.share({text : UTF8ToString(text)}).catch(function(e) { console.log('share: ' + e); });
    return 1;
});

}  // namespace

WebDevice::WebDevice() : DeviceBase(kDataFolder) {
    const std::string folder = std::string(kDataFolder) + "/";
    setAfterReplace([folder](const std::string& path) {
        if (path.rfind(folder, 0) == 0) persistDataFolder();
    });
}

bool WebDevice::internetReachable() const { return browserOnline() != 0; }

void WebDevice::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        logLine("open url refused (only http and https links are opened): " + url);
        return;
    }
    logLine("open url " + url);
    openTab(url.c_str());
}

bool WebDevice::share(const std::string& text, const std::vector<uint8_t>&) {
    if (webShare(text.c_str())) return true;
    logLine("share: this browser has no share sheet");
    return false;
}

}  // namespace plat
