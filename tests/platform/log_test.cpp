// The console log folds a line that repeats into counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace {

TEST(RepeatFolder, ARepeatedLineIsWrittenOnceThenAsCounts) {
    std::vector<std::string> out;
    {
        plat::RepeatFolder folder([&out](std::string_view l) { out.emplace_back(l); });
        // Of 114 writes the first appears as it is, the next 10 and 100 become counts, and the
        // last 3 are told when another line arrives.
        for (int i = 0; i < 1 + 10 + 100 + 3; ++i) folder.write("lookup failed");
        folder.write("other");
        folder.write("other");
        folder.write("lookup failed");
    }  // the last count is told when the folder goes
    const std::vector<std::string> expected{
        "lookup failed", "lookup failed (repeated 10 times)", "lookup failed (repeated 100 times)",
        "lookup failed (repeated 3 times)", "other", "other (repeated 1 time)", "lookup failed"};
    EXPECT_EQ(out, expected);
}

TEST(RepeatFolder, LongRunsAreCountedEveryThousand) {
    std::vector<std::string> out;
    plat::RepeatFolder folder([&out](std::string_view l) { out.emplace_back(l); });
    // After the first line and the counts of 10 and 100, the remaining 2000 make two counts of
    // 1000, so nothing is pending when the size is checked.
    for (int i = 0; i < 1 + 10 + 100 + 2000; ++i) folder.write("x");
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[3], "x (repeated 1000 times)");
    EXPECT_EQ(out[4], "x (repeated 1000 times)");
}

}  // namespace
