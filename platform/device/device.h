#pragma once
// Device services the game uses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/android_bridge.h"

namespace plat {

enum class Platform { Android, IPhone, Other };

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3, rows top to bottom
};

std::vector<uint8_t> encodePng(const RgbImage& img);  // empty on failure

// The game as the systems it runs on know it, given by the app.
struct AppIdentity {
    std::string vendor, name;  // the desktop's per-user data folder; the share subject
    // Android: the player class whose static "currentActivity" is the
    // activity every call goes through, and the authority of the provider
    // that lends shared files to other apps.
    std::string androidActivity, androidFileProvider;
};

class Device {
public:
    virtual ~Device() = default;
    virtual Platform platform() const = 0;
    virtual bool internetReachable() const = 0;
    // Hands the URL to the desktop's opener as one argument, never via a shell.
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string persistentDataPath() const = 0;
    // Replaces the file at `path` atomically; refuses anything there that is
    // not a regular file. False (logged) on failure.
    virtual bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // The last presented frame as RGB, screen size.
    virtual RgbImage captureScreen() = 0;
    virtual AndroidBridge& android() = 0;
    virtual Permissions& permissions() = 0;
    // Whether a real accelerometer reads the device's tilt and shakes (the
    // desktop stands in for one with keys and the mouse).
    virtual bool hasAccelerometer() const { return true; }
    // Whether the game may send UDP datagrams (a web page cannot).
    virtual bool sendsUdp() const { return true; }
    // A vibration of `ms` milliseconds, where the device has a vibrator.
    virtual void vibrate(int ms) { (void)ms; }
    // Hands the text, with the PNG image unless it is empty, to the system's
    // own share sheet where there is one; false where there is none.
    virtual bool share(const std::string& text, const std::vector<uint8_t>& png) {
        (void)text;
        (void)png;
        return false;
    }
};

}  // namespace plat
