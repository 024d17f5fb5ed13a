/*
 * Finds the user's data folder once, at construction, and hands web links to an external opener
 * program. A link must pass isWebUrl before it is spawned as a single argument, and a detached
 * thread then waits for the child, so the caller does not block.
 */
#include "platform/device/desktop_device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace plat {
namespace {

std::string prefPath(const AppIdentity& identity) {
    char* p = SDL_GetPrefPath(identity.vendor.c_str(), identity.name.c_str());
    if (!p) {
        logLine(std::string("device: no per-user data folder (") + SDL_GetError() + "); using the current folder");
        return ".";
    }
    std::string path = p;
    SDL_free(p);
    // Paths are joined with their own "/", so the trailing one goes; a bare "/" is kept.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isWebUrl(const std::string& url) {
    size_t scheme = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

DesktopDevice::DesktopDevice(const AppIdentity& identity, std::string opener)
    : DeviceBase(prefPath(identity)), opener_(std::move(opener)) {}

void DesktopDevice::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        logLine("open url refused (only http and https links are opened): " + url);
        return;
    }
    // argv needs writable characters, so the opener and the URL are copied.
    std::string program = opener_, arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        logLine("open url " + url + " failed: " + opener_ + ": " + std::strerror(err));
        return;
    }
    logLine("open url " + url);
    // Reaped in the background so that the opener leaves no zombie behind.
    std::thread([pid] {
        // The exit status is dropped; only an interrupted wait is repeated.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace plat
