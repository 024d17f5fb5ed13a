#include "platform/device/background_writes.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/device/atomic_file.h"

namespace plat {
namespace {

struct Job {
    std::string path;
    std::function<std::string()> make;
};

class Writer;
Writer& writer();

// One writer thread for the process, started with the first write. It is
// never stopped: whoever needs a file on disk waits for it by path, and the
// preferences do so before they go.
class Writer {
public:
    Writer() {
        // A forked child has no writer thread: it starts its own, and the
        // parent's queued writes stay the parent's.
        pthread_atfork([] { writer().mutex_.lock(); }, [] { writer().mutex_.unlock(); },
                       [] {
                           Writer& w = writer();
                           w.started_ = false;
                           w.queued_.clear();
                           w.running_.clear();
                           w.mutex_.unlock();
                       });
    }

    void queue(std::string path, std::function<std::string()> make) {
        std::unique_lock lock(mutex_);
        auto same = std::find_if(queued_.begin(), queued_.end(), [&](const Job& j) { return j.path == path; });
        if (same != queued_.end()) {
            same->make = std::move(make);
        } else {
            queued_.push_back({std::move(path), std::move(make)});
        }
        if (!started_ && !startThread()) {
            // Where no thread can be started (a browser page), the caller writes it, as a plain save does.
            while (!queued_.empty()) writeNext(lock);
            return;
        }
        wake_.notify_all();
    }

    bool finish(const std::string& path) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return running_ != path && !isQueued(path); });
        auto r = lastResult_.find(path);
        return r == lastResult_.end() || r->second.error.empty();
    }

    std::optional<WriteResult> resultAfter(const std::string& path, uint64_t seen) {
        std::lock_guard lock(mutex_);
        auto r = lastResult_.find(path);
        if (r == lastResult_.end() || r->second.number <= seen) return std::nullopt;
        return r->second;
    }

private:
    bool isQueued(const std::string& path) const {
        return std::any_of(queued_.begin(), queued_.end(), [&](const Job& j) { return j.path == path; });
    }

    bool startThread() {
        try {
            std::thread([this] { run(); }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        started_ = true;
        return true;
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return !queued_.empty(); });
            writeNext(lock);
        }
    }

    // Takes the first queued job and writes it with the lock released.
    void writeNext(std::unique_lock<std::mutex>& lock) {
        Job job = std::move(queued_.front());
        queued_.erase(queued_.begin());
        running_ = job.path;
        lock.unlock();
        std::string error = replaceFileAtomically(job.path, job.make());
        lock.lock();
        lastResult_[job.path] = {++finished_, std::move(error)};
        running_.clear();
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Job> queued_;
    std::string running_;
    std::map<std::string, WriteResult> lastResult_;
    uint64_t finished_ = 0;
    bool started_ = false;
};

// Deliberately never destroyed: a detached thread waits on it until exit.
Writer& writer() {
    static Writer* w = new Writer;
    return *w;
}

}  // namespace

void replaceFileInBackground(std::string path, std::function<std::string()> make) {
    writer().queue(std::move(path), std::move(make));
}

bool finishBackgroundWrites(const std::string& path) { return writer().finish(path); }

std::optional<WriteResult> backgroundWriteAfter(const std::string& path, uint64_t seen) {
    return writer().resultAfter(path, seen);
}

}  // namespace plat
