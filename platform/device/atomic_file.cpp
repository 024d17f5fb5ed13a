#include "platform/device/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/log.h"

namespace plat {
namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool fail(const std::string& path, const char* step, int err) {
    logLine("save of " + path + " failed at " + step + ": " + std::strerror(err));
    return false;
}

// Fills the temporary file and closes it; false leaves errno set.
bool fillAndClose(int fd, std::string_view bytes) {
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = err;
    return ok;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tmpl = path + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(path, "creating the temporary file", errno);
    if (!fillAndClose(fd, bytes)) {
        int err = errno;
        ::unlink(name.data());
        return fail(path, "writing", err);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(name.data());
        return fail(path, "renaming", err);
    }
    // The new content is in place, but without this it may not survive a power cut.
    if (!syncFolder(folderOf(path))) return fail(path, "syncing the folder", errno);
    return true;
}

}  // namespace plat
