#include "platform/device/android_calls.h"

#include <variant>

#include "platform/log.h"

namespace plat {
namespace {

constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
// From this SDK level on, vibrations are described by an effect object.
constexpr int32_t kSdkWithEffects = 26;
constexpr const char* kIntent = "android.content.Intent";

JavaObjectRef object(const JavaValue& v) {
    const JavaObjectRef* o = std::get_if<JavaObjectRef>(&v);
    return o ? *o : nullptr;
}

JavaValue intentField(AndroidBridge& a, const char* field) { return a.getStaticField(kIntent, field); }

}  // namespace

// The class and the service objects are looked up again on every call.
void AndroidCalls::vibrate(int ms) {
    AndroidBridge& android = device_.android();
    const JavaValue sdk = android.getStaticField("android.os.Build$VERSION", "SDK_INT");
    const JavaObjectRef activity = object(android.getStaticField(identity_.androidActivity, "currentActivity"));
    const JavaObjectRef vibrator =
        activity ? object(android.call(activity, "getSystemService", {std::string("vibrator")})) : nullptr;
    const int32_t* level = std::get_if<int32_t>(&sdk);
    if (!level || !vibrator) {
        logLine("vibration unavailable: no SDK level or no vibrator service");
        return;
    }
    const int64_t length = ms;
    if (*level >= kSdkWithEffects) {
        const JavaValue amplitude = android.getStaticField(kVibrationEffect, "DEFAULT_AMPLITUDE");
        const JavaValue effect = android.callStatic(kVibrationEffect, "createOneShot", {length, amplitude});
        android.call(vibrator, "vibrate", {effect});
    } else {
        android.call(vibrator, "vibrate", {length});
    }
}

bool AndroidCalls::share(const std::string& text, const std::vector<uint8_t>& png) {
    return startChooser(png.empty() ? std::string() : writeImage(png), text);
}

// Replaces the old file: the provider lends it by this one name. A run
// without a data folder has nowhere to put it and shares the text alone.
std::string AndroidCalls::writeImage(const std::vector<uint8_t>& png) {
    if (device_.persistentDataPath().empty()) {
        logLine("no data folder for the screenshot; sharing the text alone");
        return {};
    }
    const std::string path = device_.persistentDataPath() + "/" + identity_.name + ".png";
    if (device_.writeFile(path, png)) return path;
    logLine("screenshot could not be written to " + path + "; sharing the text alone");
    return {};
}

// The share intent, in the order the share sheet expects; `path` empty
// means a text-only share.
bool AndroidCalls::startChooser(const std::string& path, const std::string& text) {
    AndroidBridge& a = device_.android();
    JavaValue activity = a.getStaticField(identity_.androidActivity, "currentActivity");
    JavaObjectRef intent = a.construct(kIntent, {});
    a.call(intent, "setAction", {intentField(a, "ACTION_SEND")});
    const bool image = !path.empty();
    if (image) {
        JavaObjectRef file = a.construct("java.io.File", {path});
        JavaValue link = a.callStatic("androidx.core.content.FileProvider", "getUriForFile",
                                      {activity, identity_.androidFileProvider, file});
        a.call(intent, "putExtra", {intentField(a, "EXTRA_STREAM"), link});
    }
    a.call(intent, "setType", {std::string(image ? "image/png" : "text/plain")});
    a.call(intent, "putExtra", {intentField(a, "EXTRA_SUBJECT"), identity_.name});
    a.call(intent, "putExtra", {intentField(a, "EXTRA_TEXT"), text});
    if (image) a.call(intent, "addFlags", {intentField(a, "FLAG_GRANT_READ_URI_PERMISSION")});
    JavaValue chooser = a.callStatic(kIntent, "createChooser", {intent, std::string()});
    auto* obj = std::get_if<JavaObjectRef>(&activity);
    if (!obj) {
        logLine("share: no current activity");
        return false;
    }
    a.call(*obj, "startActivity", {chooser});
    return true;
}

}  // namespace plat
