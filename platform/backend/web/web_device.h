#pragma once
// Device of the browser build: platform "other", data in a folder the page
// keeps in IndexedDB (each replaced file is copied there in the background),
// links opened in a new tab, sharing through the Web Share API where the
// browser has it. A page cannot send UDP.
#include "platform/device/device_base.h"

namespace plat {

class WebDevice final : public DeviceBase {
public:
    // The folder the page mounts from IndexedDB before the game starts (web/pre.js).
    static constexpr const char* kDataFolder = "/vantorel";

    // Copies the data folder to IndexedDB after every file replaced in it.
    WebDevice();

    Platform platform() const override { return Platform::Other; }
    bool internetReachable() const override;  // the browser's navigator.onLine
    void openUrl(const std::string& url) override;
    bool sendsUdp() const override { return false; }
    // The text only: the page's share sheet is not handed the image.
    bool share(const std::string& text, const std::vector<uint8_t>& png) override;
};

}  // namespace plat
