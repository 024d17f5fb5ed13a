#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/run_folder.h"
#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

// A run without a preferences file must start on nothing: not on the saved
// game of an earlier run that was killed and left its folder behind, even
// one in this same process.
TEST(RunFolder, ARunWithoutPreferencesStartsInAnEmptyFolderOfItsOwn) {
    fs::path first;
    {
        app::RunFolder earlier("");
        first = fs::path(earlier.prefs()).parent_path();
        plat::Preferences prefs(earlier.prefs());
        prefs.setString("JogoSalvo", "0/0/2/7/0/0/0/0/1/");
        ASSERT_TRUE(prefs.save());
        app::RunFolder later("");
        EXPECT_NE(later.prefs(), earlier.prefs());
        EXPECT_FALSE(fs::exists(later.prefs()));
        EXPECT_TRUE(fs::is_empty(fs::path(later.prefs()).parent_path()));
    }
    EXPECT_FALSE(fs::exists(first));
}

}  // namespace
