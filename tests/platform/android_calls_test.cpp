// The headless device standing for an Android phone: its vibrations and
// shares become the Java calls of the app named by its identity; on other
// platforms it makes none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/headless_device.h"
#include "platform/log.h"
#include "support/recording_android.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

const AppIdentity kApp{"Maker", "Jogo", "org.example.jogo.Player", "org.example.jogo.files"};

fs::path freshFolder() {
    char tmpl[] = "/tmp/android-calls-test-XXXXXX";
    return mkdtemp(tmpl);
}

bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

JavaObjectRef javaObject(const std::string& cls, int id) { return std::make_shared<JavaObject>(JavaObject{cls, id}); }

struct AndroidCallsTest : ::testing::Test {
    fs::path dir = freshFolder();
    std::vector<std::string> logs;
    HeadlessDevice dev{dir.string(), Platform::Android, kApp};
    RecordingAndroidBridge& android = recordAndroid(dev).bridge;

    void SetUp() override { setLogSink([this](std::string_view l) { logs.emplace_back(l); }); }
    void TearDown() override {
        setLogSink(nullptr);
        fs::remove_all(dir);
    }
    // The call log without the bridge's object numbers.
    std::vector<std::string> calls() { return calls(android); }
    static std::vector<std::string> calls(const RecordingAndroidBridge& bridge) {
        std::vector<std::string> out;
        for (const std::string& l : bridge.calls()) out.push_back(std::regex_replace(l, std::regex("#[0-9]+>"), ">"));
        return out;
    }
};

struct VibrationCase {
    int sdk;
    std::vector<std::string> calls;
};

class VibrationTest : public AndroidCallsTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(VibrationTest, CallsTheVibratorServiceForTheSdkLevel) {
    android.setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(GetParam().sdk));
    android.setStaticField("org.example.jogo.Player", "currentActivity", javaObject("android.app.Activity", 7));
    android.setCallResult("getSystemService", javaObject("android.os.Vibrator", 8));
    android.setStaticField("android.os.VibrationEffect", "DEFAULT_AMPLITUDE", int32_t(-1));
    android.setStaticResult("android.os.VibrationEffect", "createOneShot", javaObject("android.os.VibrationEffect", 9));
    dev.vibrate(30);
    EXPECT_EQ(android.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, VibrationTest,
    ::testing::Values(VibrationCase{26,
                                    {"getStatic android.os.Build$VERSION.SDK_INT",
                                     "getStatic org.example.jogo.Player.currentActivity",
                                     "call <android.app.Activity#7> getSystemService(\"vibrator\")",
                                     "getStatic android.os.VibrationEffect.DEFAULT_AMPLITUDE",
                                     "callStatic android.os.VibrationEffect.createOneShot(30L, -1)",
                                     "call <android.os.Vibrator#8> vibrate(<android.os.VibrationEffect#9>)"}},
                      VibrationCase{25,
                                    {"getStatic android.os.Build$VERSION.SDK_INT",
                                     "getStatic org.example.jogo.Player.currentActivity",
                                     "call <android.app.Activity#7> getSystemService(\"vibrator\")",
                                     "call <android.os.Vibrator#8> vibrate(30L)"}}));

TEST_F(AndroidCallsTest, WithoutASdkLevelNothingVibrates) {
    dev.vibrate(30);  // the fake answers SDK_INT with an object, not a level
    EXPECT_EQ(calls().back(), "call <org.example.jogo.Player.currentActivity> getSystemService(\"vibrator\")");
    EXPECT_EQ(logs, std::vector<std::string>{"vibration unavailable: no SDK level or no vibrator service"});
}

// The image goes to the data folder under the app's name and is lent
// through its provider; the text alone is a plain-text share.
TEST_F(AndroidCallsTest, SharesTheImageThroughTheAppsProvider) {
    EXPECT_TRUE(dev.share("look", {1, 2, 3}));
    const std::string file = (dir / "Jogo.png").string();
    EXPECT_TRUE(fs::is_regular_file(file));
    const std::vector<std::string> got = calls();
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[4], "construct java.io.File(\"" + file + "\")");
    EXPECT_EQ(got[5], "callStatic androidx.core.content.FileProvider.getUriForFile("
                      "<org.example.jogo.Player.currentActivity>, \"org.example.jogo.files\", <java.io.File>)");
    EXPECT_TRUE(has(got, "call <android.content.Intent> setType(\"image/png\")"));
    EXPECT_TRUE(has(got, "call <android.content.Intent> putExtra(<android.content.Intent.EXTRA_SUBJECT>, \"Jogo\")"));
    EXPECT_EQ(got.back(), "call <org.example.jogo.Player.currentActivity> startActivity(<android.content.Intent.createChooser>)");
}

// An image that cannot be written must not share whatever file is left under
// its name, and a run without a data folder must not write it at the root
// of the disk: the share goes on with the text alone.
TEST_F(AndroidCallsTest, AnImageThatCannotBeWrittenIsLeftOut) {
    fs::create_directories(dir / "Jogo.png");  // a folder where the file would go
    HeadlessDevice noFolder{"", Platform::Android, kApp};
    RecordingAndroidBridge& noFolderAndroid = recordAndroid(noFolder).bridge;
    const bool rootHadImage = fs::exists("/Jogo.png");
    for (auto [device, bridge] : {std::pair{&dev, &android}, std::pair{&noFolder, &noFolderAndroid}}) {
        SCOPED_TRACE(device->persistentDataPath());
        logs.clear();
        EXPECT_TRUE(device->share("look", {1, 2, 3}));
        const std::vector<std::string> got = calls(*bridge);
        for (const std::string& call : got) EXPECT_EQ(call.find("java.io.File"), std::string::npos) << call;
        EXPECT_TRUE(has(got, "call <android.content.Intent> setType(\"text/plain\")"));
        ASSERT_FALSE(logs.empty());
        EXPECT_NE(logs.back().find("sharing the text alone"), std::string::npos) << logs.back();
    }
    EXPECT_EQ(fs::exists("/Jogo.png"), rootHadImage);
}

TEST_F(AndroidCallsTest, WithoutAnActivityTheShareFails) {
    android.setStaticField("org.example.jogo.Player", "currentActivity", JavaValue{});
    EXPECT_FALSE(dev.share("look", {}));
    EXPECT_EQ(logs, std::vector<std::string>{"share: no current activity"});
}

TEST_F(AndroidCallsTest, OtherPlatformsMakeNoJavaCalls) {
    for (Platform p : {Platform::Other, Platform::IPhone}) {
        dev.setPlatform(p);
        dev.vibrate(30);
        EXPECT_FALSE(dev.share("look", {1, 2, 3}));
    }
    EXPECT_TRUE(android.calls().empty());
    EXPECT_FALSE(fs::exists(dir / "Jogo.png"));
}

// A machine without Android classes: the calls meet no activity, no
// vibrator and no permission, and say so instead of failing.
TEST_F(AndroidCallsTest, WithoutAndroidClassesNothingVibratesSharesOrIsGranted) {
    HeadlessDevice bare{(dir / "bare").string(), Platform::Android, kApp};
    bare.vibrate(30);
    EXPECT_FALSE(bare.share("look", {}));
    bare.permissions().requestPermission("android.permission.READ_EXTERNAL_STORAGE");
    EXPECT_FALSE(bare.permissions().hasPermission("android.permission.READ_EXTERNAL_STORAGE"));
    EXPECT_EQ(logs, (std::vector<std::string>{"vibration unavailable: no SDK level or no vibrator service",
                                              "share: no current activity"}));
}

}  // namespace
