/*
 * Gives devices their common file and capture services, turning error texts from the file code
 * into a log line and a bool.
 */
#include "platform/device/device_base.h"

#include <filesystem>
#include <string_view>

#include "platform/device/atomic_file.h"
#include "platform/log.h"

namespace plat {

DeviceBase::DeviceBase(std::string dataPath) : dataPath_(std::move(dataPath)) {
    std::error_code ec;
    // An empty path means no data folder and creates nothing; a folder that already exists is no
    // error.
    if (!dataPath_.empty()) std::filesystem::create_directories(dataPath_, ec);
    if (ec) logLine("device: cannot create the data folder " + dataPath_ + ": " + ec.message());
}

void DeviceBase::setAndroid(std::unique_ptr<AndroidBridge> bridge, std::unique_ptr<Permissions> permissions) {
    // Null is replaced by the do-nothing class, so android() and permissions() can dereference
    // without a check. References obtained earlier end here with the old objects.
    android_ = bridge ? std::move(bridge) : std::make_unique<NoAndroidBridge>();
    permissions_ = permissions ? std::move(permissions) : std::make_unique<NoPermissions>();
}

bool DeviceBase::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An output file: whatever else is at the path (a link, a device, a pipe) stays.
    const std::string error = replaceFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), AtPath::OnlyRegularFile);
    if (!error.empty()) logLine("device: " + error);
    return error.empty();
}

RgbImage DeviceBase::captureScreen() {
    if (capture_) return capture_();
    logLine("device: screen capture asked before a renderer set its hook");
    return {};
}

}  // namespace plat
