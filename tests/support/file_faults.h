#pragma once
// Makes chosen file calls of the engine fail, by call and by path, while an
// instance lives; the system's calls are back when it goes.
//
//   FileFaults faults;
//   faults.fail("open", "prefs.json", EIO);   // every open of a path containing it
//   faults.fail("write", ".tmp-", ENOSPC);    // writes into the temporary files
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/file_calls.h"

namespace vantorel::test {

class FileFaults {
public:
    // `err` 0 on "write": half of the first write lands, then the disk is full.
    void fail(std::string call, std::string pathPart, int err) {
        std::lock_guard lock(state().mutex);
        state().faults.push_back({std::move(call), std::move(pathPart), err});
    }

    FileFaults() {
        plat::FileCalls& c = plat::fileCalls();
        c.open = open;
        c.read = read;
        c.write = write;
        c.fsync = fsync;
        c.rename = rename;
    }
    ~FileFaults() {
        plat::fileCalls() = plat::systemFileCalls();
        std::lock_guard lock(state().mutex);
        state().faults.clear();
        state().paths.clear();
    }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

private:
    struct Fault {
        std::string call, pathPart;
        int err;
    };
    struct State {
        std::mutex mutex;
        std::vector<Fault> faults;
        std::map<int, std::string> paths;  // open descriptors
        std::map<int, bool> halfWritten;
    };
    static State& state() {
        static State s;
        return s;
    }
    static const plat::FileCalls& sys() { return plat::systemFileCalls(); }

    // The fault for this call on this path, if any.
    static const Fault* find(const char* call, const std::string& path) {
        auto& f = state().faults;
        auto it = std::find_if(f.begin(), f.end(), [&](const Fault& x) {
            return x.call == call && path.find(x.pathPart) != std::string::npos;
        });
        return it == f.end() ? nullptr : &*it;
    }
    static std::string pathOf(int fd) {
        auto it = state().paths.find(fd);
        return it == state().paths.end() ? std::string() : it->second;
    }

    static int open(const char* path, int flags, mode_t mode) {
        {
            std::lock_guard lock(state().mutex);
            if (const Fault* f = find("open", path)) return errno = f->err, -1;
        }
        int fd = sys().open(path, flags, mode);
        std::lock_guard lock(state().mutex);
        if (fd >= 0) {
            state().paths[fd] = path;
            state().halfWritten.erase(fd);
        }
        return fd;
    }
    static ssize_t read(int fd, void* buf, size_t n) {
        {
            std::lock_guard lock(state().mutex);
            if (const Fault* f = find("read", pathOf(fd))) return errno = f->err, -1;
        }
        return sys().read(fd, buf, n);
    }
    static ssize_t write(int fd, const void* buf, size_t n) {
        {
            std::lock_guard lock(state().mutex);
            if (const Fault* f = find("write", pathOf(fd))) {
                if (f->err != 0 || state().halfWritten[fd]) return errno = ENOSPC, -1;
                state().halfWritten[fd] = true;
                n = n / 2;
            }
        }
        return sys().write(fd, buf, n);
    }
    static int fsync(int fd) {
        {
            std::lock_guard lock(state().mutex);
            if (const Fault* f = find("fsync", pathOf(fd))) return errno = f->err, -1;
        }
        return sys().fsync(fd);
    }
    static int rename(const char* from, const char* to) {
        {
            std::lock_guard lock(state().mutex);
            if (const Fault* f = find("rename", to)) return errno = f->err, -1;
        }
        return sys().rename(from, to);
    }
};

}  // namespace vantorel::test
