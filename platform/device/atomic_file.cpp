/*
 * Builds the new content in a temporary file next to the target and renames it into place. The
 * path is resolved first if links are to be followed, then checked, and the permission bits found
 * there go onto the temporary file before it is filled. The helpers report failure through errno,
 * so each cleanup call between a failure and its message saves errno first. The naming pattern of
 * the temporaries is shared with the cleanup of leftovers, which recognises them by it.
 */
#include "platform/device/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/device/file_calls.h"

namespace plat {
namespace {

// Changing the mark or the tail length makes temporaries left under the old pattern invisible to
// removeLeftoverTemporaries.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryTail = 6;
constexpr int kMostLinks = 40;

// "save" gives ".", "/save" gives "/" and "/a/save" gives "/a".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string why(const std::string& path, const char* step, int err) {
    return "save of " + path + " failed at " + step + ": " + std::strerror(err);
}

// A write may take only part of the bytes: if the first of 10 takes 4, the next starts at byte 4
// with 6 left. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = fileCalls().write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and the caller's message would show a stale
            // one.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Syncing the folder is what makes the rename itself lasting; syncing the file covers only its
// content.
bool syncFolder(const std::string& folder) {
    int fd = fileCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = fileCalls().fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

std::function<void(const std::string&)>& afterReplace() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Fills the temporary file and closes it; false leaves errno set.
bool fillAndClose(int fd, std::string_view bytes) {
    bool ok = writeAll(fd, bytes) && fileCalls().fsync(fd) == 0;
    int err = errno;
    // A failed close counts only when all went well before it, and then its own errno stands;
    // otherwise the earlier error is restored.
    if (::close(fd) != 0 && ok) return false;
    errno = err;
    return ok;
}

std::string randomTail() {
    static std::atomic<unsigned> counter{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The counter gives each call another seed, and the process id separates a forked child that
    // inherited the same counter value.
    std::minstd_rand draw(counter.fetch_add(1) ^ unsigned(::getpid()));
    std::string tail;
    for (size_t i = 0; i < kTemporaryTail; ++i) tail += kLetters[draw() % (sizeof kLetters - 1)];
    return tail;
}

// A new temporary file beside `target`; -1 with errno set when none can be made.
int createTemporary(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + kTemporaryMark + randomTail();
        // O_EXCL refuses a name that already exists, even a link, so no other file is opened by
        // accident. Only that clash is worth a new name; other errors return at once.
        int fd = fileCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The target's permission bits, or a new file's; empty text when the
// target may be replaced.
std::string checkTarget(const std::string& path, const std::string& target, AtPath at, mode_t& mode) {
    struct stat st;
    mode = 0600;
    // lstat sees a link as a link, so OnlyRegularFile refuses it below, while stat looks at what
    // it leads to.
    const int r = at == AtPath::OnlyRegularFile ? ::lstat(target.c_str(), &st) : ::stat(target.c_str(), &st);
    // A missing target is fine: the mode stays 0600 for the new file.
    if (r != 0) return errno == ENOENT ? std::string() : why(path, "looking at the file", errno);
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file; it was not replaced";
    mode = st.st_mode & 07777;
    return {};
}

}  // namespace

// Takes one link per pass. A path that is missing or no link ends the walk, and a loop ends after
// 40 hops with the path reached by then.
std::string followLinks(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // Some file systems report a link's size as 0, hence the fallback. readlink adds no
        // terminator, so its count sets the length.
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n <= 0) return p;
        target.resize(size_t(n));
        // A relative target counts from the link's own folder: "/a/cur" pointing to "v2/x" becomes
        // "/a/v2/x".
        p = target.front() == '/' ? target : folderOf(p) + "/" + target;
    }
    return p;
}

std::string replaceFileAtomically(const std::string& path, std::string_view bytes, AtPath at) {
    const std::string target = at == AtPath::FollowLinks ? followLinks(path) : path;
    mode_t mode = 0600;
    if (std::string refused = checkTarget(path, target, at, mode); !refused.empty()) return refused;
    std::string name;
    int fd = createTemporary(target, name);
    if (fd < 0) return why(path, "creating the temporary file", errno);
    if (::fchmod(fd, mode) != 0 || !fillAndClose(fd, bytes)) {
        int err = errno;
        ::unlink(name.c_str());
        return why(path, "writing", err);
    }
    if (fileCalls().rename(name.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(name.c_str());
        return why(path, "renaming", err);
    }
    // The new content is in place, but without this it may not survive a power cut.
    if (!syncFolder(folderOf(target))) return why(path, "syncing the folder", errno);
    // The hook gets the path as the caller gave it, not the link's target, and is not reached when
    // any step failed.
    if (afterReplace()) afterReplace()(path);
    return {};
}

// Must not run during a replacement of the same path, because a temporary still in use matches the
// pattern too.
int removeLeftoverTemporaries(const std::string& path) {
    const std::string target = followLinks(path);
    const std::string prefix = nameOf(target) + kTemporaryMark;
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(folder)) {
        const std::string name = e->d_name;
        // For "save" the prefix has 9 characters, so only names of exactly 15 match;
        // "save.tmp-backup1" has 16 and stays.
        if (name.size() != prefix.size() + kTemporaryTail || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = folderOf(target) + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(folder);
    return removed;
}

void setAfterReplace(std::function<void(const std::string& path)> hook) { afterReplace() = std::move(hook); }

}  // namespace plat
