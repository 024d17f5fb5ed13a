/*
 * Records opened links and passes vibration and sharing on to the Java calls when the platform is
 * Android at that moment.
 */
#include "platform/device/headless_device.h"

#include "platform/log.h"

namespace plat {

// The base is built first, and AndroidCalls only stores the reference to this unfinished object.
HeadlessDevice::HeadlessDevice(std::string dataPath, Platform platform, AppIdentity identity)
    : DeviceBase(std::move(dataPath)), platform_(platform), androidCalls_(*this, std::move(identity)) {}

void HeadlessDevice::openUrl(const std::string& url) {
    urls_.push_back(url);
    logLine("open url " + url);
}

void HeadlessDevice::vibrate(int ms) {
    if (platform_ == Platform::Android) androidCalls_.vibrate(ms);
}

bool HeadlessDevice::share(const std::string& text, const std::vector<uint8_t>& png) {
    return platform_ == Platform::Android && androidCalls_.share(text, png);
}

}  // namespace plat
