#pragma once
// Bridge to Android classes: static fields and methods, constructors,
// instance methods, and runtime permissions. On machines without Android
// the devices answer as no_android.h says; tests lend them recording fakes.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plat {

struct JavaObject {
    std::string className;
    int id = 0;  // identity given by the bridge
};
using JavaObjectRef = std::shared_ptr<JavaObject>;
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, JavaObjectRef>;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual JavaValue getStaticField(const std::string& cls, const std::string& field) = 0;
    virtual JavaValue callStatic(const std::string& cls, const std::string& method, std::vector<JavaValue> args) = 0;
    virtual JavaObjectRef construct(const std::string& cls, std::vector<JavaValue> args) = 0;
    virtual JavaValue call(const JavaObjectRef& obj, const std::string& method, std::vector<JavaValue> args) = 0;
};

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool hasPermission(const std::string& permission) = 0;
    virtual void requestPermission(const std::string& permission) = 0;
};

}  // namespace plat
