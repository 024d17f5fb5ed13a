/*
 * Writes each bridge or permission call as one line of text into a log and answers from tables
 * that tests fill. A bridge call is logged first, then looked up by a text key; with no entry it
 * answers with a newly numbered object named after the key. recordAndroid builds both fakes over
 * the bridge's log and hands them to a device, keeping only references for the test.
 */
#include "support/recording_android.h"

#include <cstdio>

namespace plat {
namespace {

// Escapes quotes, backslashes and control characters, so a string argument cannot break its log
// entry over several lines. The casts to unsigned char matter where char is signed: bytes of 0x80
// and up would otherwise be negative, count as below 0x20 and be escaped, while now UTF-8 text
// passes unchanged.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += std::string("\\") + c;
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20) {
            // The longest result, such as \x1f, takes four characters and the terminator.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else out += c;
    }
    return out + "\"";
}

std::string argList(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + describeJavaValue(args[i]);
    return out + ")";
}

}  // namespace

std::string describeJavaValue(const JavaValue& v) {
    // One overload for each kind of value, picked by std::visit. The L suffix keeps a 64-bit 26
    // apart from a 32-bit 26 in the log, and an empty object reference reads the same as no value.
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(const std::string& s) const { return quoted(s); }
        std::string operator()(const JavaObjectRef& o) const {
            return o ? "<" + o->className + "#" + std::to_string(o->id) + ">" : "null";
        }
    };
    return std::visit(Describe{}, v);
}

RecordingAndroidBridge::RecordingAndroidBridge(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

JavaObjectRef RecordingAndroidBridge::newObject(const std::string& cls) {
    // One counter serves all classes, so an id is unique within this bridge and shows the order in
    // which objects were made.
    return std::make_shared<JavaObject>(JavaObject{cls, nextId_++});
}

JavaValue RecordingAndroidBridge::resultOr(const std::map<std::string, JavaValue>& results, const std::string& key,
                                          const std::string& cls) {
    auto it = results.find(key);
    // The object is made only when the key is missing, so configured answers use up no id and
    // later numbers do not shift. A configured answer is not consumed; it serves every later call.
    return it != results.end() ? it->second : JavaValue(newObject(cls));
}

JavaValue RecordingAndroidBridge::getStaticField(const std::string& cls, const std::string& field) {
    log_->push_back("getStatic " + cls + "." + field);
    return resultOr(fields_, cls + "." + field, cls + "." + field);
}

JavaValue RecordingAndroidBridge::callStatic(const std::string& cls, const std::string& method,
                                             std::vector<JavaValue> args) {
    log_->push_back("callStatic " + cls + "." + method + argList(args));
    return resultOr(staticResults_, cls + "." + method, cls + "." + method);
}

JavaObjectRef RecordingAndroidBridge::construct(const std::string& cls, std::vector<JavaValue> args) {
    log_->push_back("construct " + cls + argList(args));
    return newObject(cls);
}

JavaValue RecordingAndroidBridge::call(const JavaObjectRef& obj, const std::string& method,
                                       std::vector<JavaValue> args) {
    log_->push_back("call " + describeJavaValue(obj) + " " + method + argList(args));
    // The key is the method name alone: neither the object nor the arguments affect the answer,
    // and a null object is logged as null and still answered.
    return resultOr(callResults_, method, method);
}

void RecordingAndroidBridge::setStaticField(const std::string& cls, const std::string& field, JavaValue v) {
    fields_[cls + "." + field] = std::move(v);
}

void RecordingAndroidBridge::setStaticResult(const std::string& cls, const std::string& method, JavaValue v) {
    staticResults_[cls + "." + method] = std::move(v);
}

void RecordingAndroidBridge::setCallResult(const std::string& method, JavaValue v) {
    callResults_[method] = std::move(v);
}

RecordingPermissions::RecordingPermissions(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

bool RecordingPermissions::hasPermission(const std::string& permission) {
    log_->push_back("hasPermission " + permission);
    // find, unlike operator[], adds no entry for a permission that was merely asked about; an
    // unknown one counts as refused.
    auto it = granted_.find(permission);
    return it != granted_.end() && it->second;
}

void RecordingPermissions::requestPermission(const std::string& permission) {
    log_->push_back("requestPermission " + permission);
    // The grant is stored before the callback runs, so a handler that checks the permission
    // already sees the new answer. Without grantOnRequest an earlier grant stays as it was.
    if (grantOnRequest) granted_[permission] = true;
    if (onRequest) onRequest(permission);
}

void RecordingPermissions::setGranted(const std::string& permission, bool granted) { granted_[permission] = granted; }

RecordingAndroid recordAndroid(DeviceBase& device) {
    auto bridge = std::make_unique<RecordingAndroidBridge>();
    auto permissions = std::make_unique<RecordingPermissions>(bridge->log());
    // The references are taken before the moves below. Moving a unique_ptr leaves its object in
    // place, so they hold for as long as the fakes themselves live.
    RecordingAndroid fakes{*bridge, *permissions};
    device.setAndroid(std::move(bridge), std::move(permissions));
    return fakes;
}

}  // namespace plat
