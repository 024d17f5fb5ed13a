#pragma once
// Recording fakes of the Android bridge and permissions. Every call becomes
// one readable line, in order, in a log both fakes may share, e.g.
//   getStatic android.os.Build$VERSION.SDK_INT
//   call <android.app.Activity#1> getSystemService("vibrator")
//   construct android.content.Intent()
//   hasPermission android.permission.READ_EXTERNAL_STORAGE
// Results are configurable; anything not configured answers with a fresh
// object so that call chains keep going.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/android_bridge.h"
#include "platform/device/device_base.h"

namespace plat {

using CallLog = std::vector<std::string>;

// "null", true/false, 26, 26L, "text" (quoted, escaped), <class#id>.
std::string describeJavaValue(const JavaValue& v);

class RecordingAndroidBridge : public AndroidBridge {
public:
    explicit RecordingAndroidBridge(std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

    JavaValue getStaticField(const std::string& cls, const std::string& field) override;
    JavaValue callStatic(const std::string& cls, const std::string& method, std::vector<JavaValue> args) override;
    JavaObjectRef construct(const std::string& cls, std::vector<JavaValue> args) override;
    JavaValue call(const JavaObjectRef& obj, const std::string& method, std::vector<JavaValue> args) override;

    // Results. Unset static fields answer an object of class "cls.field";
    // unset methods an object of class "cls.method" or, on instances, "method".
    void setStaticField(const std::string& cls, const std::string& field, JavaValue v);
    void setStaticResult(const std::string& cls, const std::string& method, JavaValue v);
    void setCallResult(const std::string& method, JavaValue v);  // any instance

    const CallLog& calls() const { return *log_; }
    void clearCalls() { log_->clear(); }
    std::shared_ptr<CallLog> log() const { return log_; }

private:
    JavaObjectRef newObject(const std::string& cls);
    JavaValue resultOr(const std::map<std::string, JavaValue>& results, const std::string& key,
                       const std::string& cls);

    std::shared_ptr<CallLog> log_;
    std::map<std::string, JavaValue> fields_, staticResults_, callResults_;
    int nextId_ = 1;
};

class RecordingPermissions : public Permissions {
public:
    explicit RecordingPermissions(std::shared_ptr<CallLog> log = std::make_shared<CallLog>());

    bool hasPermission(const std::string& permission) override;
    void requestPermission(const std::string& permission) override;

    void setGranted(const std::string& permission, bool granted);
    bool grantOnRequest = false;  // whether the player accepts the dialog
    // Runs after each request, e.g. to post the focus loss and return of the dialog.
    std::function<void(const std::string&)> onRequest;

    const CallLog& calls() const { return *log_; }

private:
    std::shared_ptr<CallLog> log_;
    std::map<std::string, bool> granted_;
};

// Both fakes on one log, so that permission checks and bridge calls read
// interleaved, put in the device's place of the Android classes.
struct RecordingAndroid {
    RecordingAndroidBridge& bridge;
    RecordingPermissions& permissions;
};
RecordingAndroid recordAndroid(DeviceBase& device);

}  // namespace plat
