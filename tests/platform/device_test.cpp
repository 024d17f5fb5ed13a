/*
 * Checks the recording fakes for Android's Java calls and permissions, the PNG encoder, the
 * headless and desktop devices, and the test for web links. The fakes append to one shared call
 * log, so their tests compare whole sequences of text lines rather than single calls. Encoder
 * output is checked by its header bytes and then by decoding it with libpng. Tests that need the
 * disk use a fixture that makes a new folder and captures the log, and undoes both when the test
 * ends.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/desktop_device.h"
#include "platform/device/headless_device.h"
#include "platform/log.h"
#include "support/recording_android.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

struct DeviceTest : ::testing::Test {
    fs::path dir;
    std::vector<std::string> logs;
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable array, not a
        // string literal. The path copies the result before the array goes out of scope.
        char tmpl[] = "/tmp/device-test-XXXXXX";
        dir = mkdtemp(tmpl);
        // The view is copied into a string, since it need not stay valid after the sink returns.
        setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture. Left installed, it would write a later log
        // line into a destroyed vector.
        setLogSink(nullptr);
        fs::remove_all(dir);
    }
};

// A file that can't be opened reads as an empty string, so a caller sees a failed comparison
// rather than an exception.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rows are packed without padding, three bytes a pixel, and values wrap at 256: byte 36 is 252,
// byte 37 is 3. The 45 bytes of a 5x3 image all differ, so swapped channels or rows would show.
RgbImage gradientImage(int w, int h) {
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h * 3; ++i) img.pixels.push_back(uint8_t(i * 7));
    return img;
}

}  // namespace

// The calls of a vibration on a recent Android, as the game makes them.
TEST(RecordingAndroidTest, RecordsCallsInOrderWithConfiguredResults) {
    RecordingAndroidBridge bridge;
    bridge.setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(26));
    bridge.setStaticField("android.os.VibrationEffect", "DEFAULT_AMPLITUDE", int32_t(-1));
    JavaValue sdk = bridge.getStaticField("android.os.Build$VERSION", "SDK_INT");
    EXPECT_EQ(std::get<int32_t>(sdk), 26);
    // Nothing was set for this field, yet reading it gives an object. Such objects are numbered in
    // the order they appear: activity #1, vibrator #2, effect #3.
    JavaValue activity = bridge.getStaticField("com.orvendale.Player", "currentActivity");
    JavaValue vibrator = bridge.call(std::get<JavaObjectRef>(activity), "getSystemService", {std::string("vibrator")});
    // The amplitude is read while the arguments are built, so its getStatic line comes before
    // createOneShot in the log. The 64-bit 30 is logged as 30L, the 32-bit amplitude as plain -1.
    JavaValue effect = bridge.callStatic("android.os.VibrationEffect", "createOneShot",
                                         {int64_t(30), bridge.getStaticField("android.os.VibrationEffect",
                                                                             "DEFAULT_AMPLITUDE")});
    bridge.call(std::get<JavaObjectRef>(vibrator), "vibrate", {effect});
    bridge.construct("android.content.Intent", {});
    bridge.construct("java.io.File", {std::string("/data/Vantorel.png"), true, std::monostate{}});
    bridge.call(std::get<JavaObjectRef>(activity), "putExtra", {std::string("say \"hi\"\nbye")});

    EXPECT_EQ(bridge.calls(), (CallLog{
        "getStatic android.os.Build$VERSION.SDK_INT",
        "getStatic com.orvendale.Player.currentActivity",
        "call <com.orvendale.Player.currentActivity#1> getSystemService(\"vibrator\")",
        "getStatic android.os.VibrationEffect.DEFAULT_AMPLITUDE",
        "callStatic android.os.VibrationEffect.createOneShot(30L, -1)",
        "call <getSystemService#2> vibrate(<android.os.VibrationEffect.createOneShot#3>)",
        "construct android.content.Intent()",
        "construct java.io.File(\"/data/Vantorel.png\", true, null)",
        "call <com.orvendale.Player.currentActivity#1> putExtra(\"say \\\"hi\\\"\\nbye\")",
    }));
    bridge.clearCalls();
    EXPECT_TRUE(bridge.calls().empty());
}

TEST(RecordingAndroidTest, PermissionsShareTheLogAndFollowTheDialog) {
    RecordingAndroidBridge bridge;
    // With the bridge's own log handed over, the list below can show the Intent falling between
    // the two permission requests.
    RecordingPermissions perms(bridge.log());
    const std::string storage = "android.permission.READ_EXTERNAL_STORAGE";
    std::vector<std::string> dialogs;
    perms.onRequest = [&](const std::string& p) { dialogs.push_back(p); };

    EXPECT_FALSE(perms.hasPermission(storage));
    perms.requestPermission(storage);  // refused
    EXPECT_FALSE(perms.hasPermission(storage));
    perms.grantOnRequest = true;
    bridge.construct("android.content.Intent", {});
    perms.requestPermission(storage);
    EXPECT_TRUE(perms.hasPermission(storage));
    // Changing the grant directly leaves no line in the log; only queries and requests do.
    perms.setGranted(storage, false);
    EXPECT_FALSE(perms.hasPermission(storage));

    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(bridge.calls(), (CallLog{
        "hasPermission " + storage, "requestPermission " + storage, "hasPermission " + storage,
        "construct android.content.Intent()", "requestPermission " + storage, "hasPermission " + storage,
        "hasPermission " + storage,
    }));
}

TEST(PngTest, EncodesRgbThatDecodesBack) {
    RgbImage img = gradientImage(5, 3);
    std::vector<uint8_t> png = encodePng(img);
    // 33 bytes are the 8-byte signature plus the IHDR chunk: length 4, type 4, data 13, checksum
    // 4. Stopping here if there are fewer keeps the indexing below in bounds.
    ASSERT_GT(png.size(), 33u);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(png[19], 5);   // width, big-endian
    EXPECT_EQ(png[23], 3);   // height
    EXPECT_EQ(png[24], 8);   // bits per channel
    EXPECT_EQ(png[25], 2);   // colour type RGB, no alpha

    // libpng's simplified reader wants a zeroed struct with its version set. The format is chosen
    // after the begin call, which fills in the file's own, and before the size is computed: 5 * 3
    // * 3 = 45 bytes.
    png_image back{};
    back.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&back, png.data(), png.size()));
    back.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(back));
    ASSERT_TRUE(png_image_finish_read(&back, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels, img.pixels);
}

TEST(PngTest, MalformedImagesGiveNothing) {
    RgbImage shortBuffer = gradientImage(4, 4);
    shortBuffer.pixels.pop_back();
    // For -2 x -2 the product with three channels is 12, the very length of the buffer, so a
    // length check alone would accept it. The 0 x 4 image matches its empty buffer in the same
    // way.
    for (const RgbImage& bad : {RgbImage{}, RgbImage{0, 4, {}}, RgbImage{-2, -2, std::vector<uint8_t>(12)}, shortBuffer})
        EXPECT_TRUE(encodePng(bad).empty()) << bad.width << "x" << bad.height;
}

TEST_F(DeviceTest, HeadlessDeviceServices) {
    fs::path data = dir / "a" / "b";
    HeadlessDevice dev(data.string(), Platform::Android);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(dev.persistentDataPath(), data.string());
    EXPECT_EQ(dev.platform(), Platform::Android);
    EXPECT_TRUE(dev.internetReachable());
    dev.setInternetReachable(false);
    EXPECT_FALSE(dev.internetReachable());

    fs::path shot = data / "Vantorel.png";
    EXPECT_TRUE(dev.writeFile(shot.string(), {1, 2, 3}));
    // The second write is shorter than the first: a 3 left at the end would mean the old file was
    // overwritten in place and not cut.
    EXPECT_TRUE(dev.writeFile(shot.string(), {4, 5}));
    EXPECT_EQ(readAll(shot), "\x04\x05");
    EXPECT_FALSE(dev.writeFile((shot / "inside").string(), {1}));
    // One entry means that neither the two writes nor the failed one left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
    // The capture replaces a regular file only: a link or a pipe in its place stays.
    fs::create_symlink(shot, data / "link.png");
    // Opening a pipe for writing normally blocks until a reader comes, so a writer that opened it
    // would hang here instead of returning false.
    ASSERT_EQ(mkfifo((data / "pipe.png").c_str(), 0600), 0);
    // The link leads to the first capture; following it would put a 9 there, which the readAll
    // below would notice.
    EXPECT_FALSE(dev.writeFile((data / "link.png").string(), {9}));
    EXPECT_FALSE(dev.writeFile((data / "pipe.png").string(), {9}));
    EXPECT_TRUE(fs::is_symlink(data / "link.png"));
    EXPECT_TRUE(fs::is_fifo(data / "pipe.png"));
    EXPECT_EQ(readAll(shot), "\x04\x05");
    fs::remove(data / "link.png");
    fs::remove(data / "pipe.png");

    EXPECT_EQ(dev.captureScreen().width, 0);  // before the renderer sets its hook
    dev.setCaptureHook([] { return gradientImage(2, 1); });
    EXPECT_EQ(dev.captureScreen().pixels, gradientImage(2, 1).pixels);

    dev.openUrl("https://example.invalid/store/apps/details?id=com.orvendale.vantorel");
    EXPECT_EQ(dev.openedUrls(), std::vector<std::string>{"https://example.invalid/store/apps/details?id=com.orvendale.vantorel"});

    const RecordingAndroid fakes = recordAndroid(dev);
    dev.permissions().hasPermission("p");
    EXPECT_EQ(fakes.bridge.calls(), CallLog{"hasPermission p"});
}

TEST(WebUrlTest, OnlyHttpLinksWithoutControlCharacters) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.invalid/a?b=c", true}, {"HTTP://example.invalid", true},
        {"http://", false},                      {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},          {"--help", false},
        {"https://a.invalid/\nrm -rf", false},   {"", false},
    };
    // The scheme matches in either case but needs something after it, and a newline spoils an
    // otherwise good link.
    for (const Case& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
}

// The opener must get the URL as one argument, shell characters untouched.
TEST_F(DeviceTest, DesktopDeviceHandsTheUrlToTheOpenerUnshelled) {
    // Set before the device is built, because its data path is expected under this folder.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    fs::path seen = dir / "seen";
    fs::path opener = dir / "opener";
    // The script records its argument count and first argument, then renames the finished file
    // into place, so once the file exists it is complete.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << seen.string() << ".part\nmv "
                          << seen.string() << ".part " << seen.string() << "\n";
    fs::permissions(opener, fs::perms::owner_all);

    DesktopDevice dev({"TestVendor", "TestGame", "", ""}, opener.string());
    EXPECT_EQ(dev.platform(), Platform::Other);
    EXPECT_TRUE(dev.internetReachable());
    EXPECT_EQ(dev.persistentDataPath(), (dir / "TestVendor" / "TestGame").string());
    EXPECT_TRUE(fs::is_directory(dev.persistentDataPath()));

    dev.openUrl("file:///etc/passwd");
    // A shell would split this at & and ;, run the $( ) and backtick parts and strip the quotes.
    const std::string url = "https://example.invalid/a?b=1&c=$(touch pwned);echo 'x' `id`";
    dev.openUrl(url);
    // The opener's result may come after openUrl returns, so the test polls for it. After ten
    // seconds it gives up and the comparison below fails on an empty string.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(readAll(seen), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(logs.size(), 2u);  // the refusal and the opened link
    unsetenv("XDG_DATA_HOME");
}
