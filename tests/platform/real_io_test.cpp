// A fast clock keeps step with real operations of the network.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/real_io.h"

namespace {

using plat::RealIo;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST(RealIo, NothingOutstandingNeverWaits) {
    RealIo io;
    EXPECT_EQ(io.keepPace(1e6), 0.0);
    { RealIo::Operation done = io.begin(0); }
    EXPECT_FALSE(io.outstanding());
    EXPECT_EQ(io.keepPace(1e6), 0.0);
}

// While an operation is outstanding, the clock gets no further past its
// start than the wall clock has gone; each outstanding one holds it.
TEST(RealIo, TheClockGoesNoFasterThanTheWallWhileOneIsOutstanding) {
    RealIo io;
    const Clock::time_point start = Clock::now();
    RealIo::Operation first = io.begin(10.0);
    RealIo::Operation second = io.begin(10.05);
    EXPECT_GT(io.keepPace(10.1), 0.0);
    EXPECT_GE(since(start), 0.1);
    io.keepPace(10.35);
    EXPECT_GE(since(start), 0.35);
}

TEST(RealIo, AnOperationThatEndsLetsTheClockRunAtOnce) {
    RealIo io;
    RealIo::Operation op = io.begin(0);
    const Clock::time_point start = Clock::now();
    std::thread worker([op = std::move(op)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        op.end();
    });
    io.keepPace(60);  // a minute ahead: only the end of the operation lets it go
    EXPECT_GE(since(start), 0.04);
    EXPECT_LT(since(start), 30.0);
    worker.join();
    EXPECT_FALSE(io.outstanding());
}

}  // namespace
