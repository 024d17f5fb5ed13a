/*
 * Turns what reaches the game on each frame into replay lines and writes them to one open file.
 * start writes the header and sets the recorder as the engine's frame tap; after that the event
 * methods build a line with at, which stamps the engine's frame count, and send it through put.
 * start must come first, because at reads engine_. Frame time, screen size and refresh rate are
 * written only when they change, so a line holds until the next of its kind.
 */
#include "app/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/state_dump.h"
#include "platform/log.h"

namespace app {
namespace {

using Kind = ReplayLine::Kind;

bool atRest(plat::Vec3 g) { return g == plat::Vec3{0, -1, 0}; }

}  // namespace

std::unique_ptr<Recorder> Recorder::create(const std::string& path) {
    // O_NOFOLLOW makes the open fail when the path's last part is a link; O_TRUNC empties an
    // earlier record.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        std::cerr << "vantorel: cannot write the record to '" << path << "': " << std::strerror(errno) << "\n";
        return nullptr;
    }
    return std::unique_ptr<Recorder>(new Recorder(fd, path));
}

Recorder::Recorder(int fd, std::string path) : fd_(fd), path_(std::move(path)), pid_(::getpid()) {}

Recorder::~Recorder() {
    // The engine must not keep a pointer to a destroyed tap, so once started the recorder has to
    // go before the engine does.
    if (engine_) {
        engine_->setFrameTap(nullptr);
    }
    ::close(fd_);
}

void Recorder::start(plat::Engine& engine, const ReplayHeader& header) {
    engine_ = &engine;
    put(headerText(header));
    engine.setFrameTap(this);
}

ReplayLine Recorder::at(Kind kind) const {
    ReplayLine l;
    l.frame = engine_->time().frameCount;
    l.kind = kind;
    return l;
}

void Recorder::onFrameInput(plat::Input& input, std::vector<plat::AppEvent>& events) {
    const plat::Time& t = engine_->time();
    // dt_ starts at -1, so even a first frame time of 0 gets its line.
    if (t.steppedRealTime != dt_) {
        dt_ = t.steppedRealTime;
        ReplayLine l = at(Kind::Dt);
        l.dt = dt_;
        put(lineText(l));
    }
    if (t.restedRealTime > 0) {
        ReplayLine l = at(Kind::Rest);
        l.dt = t.restedRealTime;
        put(lineText(l));
    }
    noteScreen();
    if (t.frameCount % kCheckEvery == 0) {
        ReplayLine l = at(Kind::Check);
        l.hash = stateHash(*engine_);
        put(lineText(l));
    }
    for (const plat::Touch& touch : input.touches) {
        ReplayLine l = at(Kind::Touch);
        l.phase = touch.phase;
        l.screen = touch.position;
        l.world = engine_->screenToWorld(touch.position);
        put(lineText(l));
    }
    if (!atRest(input.acceleration)) {
        ReplayLine l = at(Kind::Shake);
        l.world = input.acceleration;
        put(lineText(l));
    }
    for (const plat::AppEvent& e : events) {
        // An event of a kind other than Focus is written as quit, and lineText then leaves the
        // flag out.
        ReplayLine l = at(e.kind == plat::AppEvent::Kind::Focus ? Kind::Focus : Kind::Quit);
        l.flag = e.focused;
        put(lineText(l));
    }
}

// The screen and the display rate the game sees, whenever they change.
void Recorder::noteScreen() {
    const plat::Backend& b = engine_->backend();
    if (b.screenWidth() != width_ || b.screenHeight() != height_) {
        width_ = b.screenWidth(), height_ = b.screenHeight();
        ReplayLine l = at(Kind::Screen);
        l.width = width_, l.height = height_;
        put(lineText(l));
    }
    if (engine_->time().refreshRate != refresh_) {
        refresh_ = engine_->time().refreshRate;
        ReplayLine l = at(Kind::Refresh);
        l.width = refresh_;
        put(lineText(l));
    }
}

void Recorder::adSeen(const plat::AdOutcome& outcome) {
    ReplayLine l = at(Kind::Ad);
    l.ad = outcome;
    put(lineText(l));
}

bool Recorder::onOutsideAnswer(std::string_view source, bool answer) {
    ReplayLine l = at(Kind::Read);
    l.source = std::string(source);
    l.flag = answer;
    put(lineText(l));
    return answer;
}

void Recorder::end() {
    ReplayLine l = at(Kind::End);
    l.hash = stateHash(*engine_);
    put(lineText(l));
}

void Recorder::put(const std::string& text) {
    // A fork shares the open file, so a child's lines would mix with the game's. After a failure
    // nothing more is written, since a later line could follow a torn one.
    if (failed_ || ::getpid() != pid_) return;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // An interrupted write is tried again; a short one moves done forward and the loop sends
        // the remainder.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            plat::logLine("the record '" + path_ + "' could not be written (" + std::strerror(errno) +
                          "); recording stops here");
            failed_ = true;
            return;
        }
        done += size_t(n);
    }
}

}  // namespace app
