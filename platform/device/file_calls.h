#pragma once
// The system calls the engine's file code makes, behind one switchable
// table: tests make any of them fail (a full disk, an I/O error, too many
// open files) without a special file system.
#include <sys/types.h>

namespace plat {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buf, size_t n);
    ssize_t (*write)(int fd, const void* buf, size_t n);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use; the system's own unless a test has replaced some.
FileCalls& fileCalls();
// The system's own calls.
const FileCalls& systemFileCalls();

}  // namespace plat
