#pragma once
// The Android classes of a machine that has none: every field, call and
// constructor answers null, and no permission is ever granted.
#include "platform/device/android_bridge.h"

namespace plat {

class NoAndroidBridge final : public AndroidBridge {
public:
    JavaValue getStaticField(const std::string&, const std::string&) override { return {}; }
    JavaValue callStatic(const std::string&, const std::string&, std::vector<JavaValue>) override { return {}; }
    JavaObjectRef construct(const std::string&, std::vector<JavaValue>) override { return nullptr; }
    JavaValue call(const JavaObjectRef&, const std::string&, std::vector<JavaValue>) override { return {}; }
};

class NoPermissions final : public Permissions {
public:
    bool hasPermission(const std::string&) override { return false; }
    void requestPermission(const std::string&) override {}
};

}  // namespace plat
