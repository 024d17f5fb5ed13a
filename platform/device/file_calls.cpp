/*
 * Keeps one changeable copy of the system call table, apart from the constant original.
 */
#include "platform/device/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace plat {
namespace {

// The system's open is variadic, so its pointer does not fit the table's type.
int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

}  // namespace

const FileCalls& systemFileCalls() {
    static const FileCalls calls{systemOpen, ::read, ::write, ::fsync, std::rename};
    return calls;
}

FileCalls& fileCalls() {
    static FileCalls calls = systemFileCalls();
    return calls;
}

}  // namespace plat
