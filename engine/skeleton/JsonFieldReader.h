#pragma once
// Typed reading of one JSON object's members for the skeleton and atlas
// parsers, which take files from outside the program. A member that is
// absent (or null) leaves the value as it was, so defaults are set before
// reading; a member of the wrong kind, out of range or not finite fails with
// a message that says where. Unknown members are never looked at.
// Internal to the skeleton module (it exposes rapidjson).
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace engine {

class JsonFieldReader {
public:
    // Numbers beyond this size are refused; nothing in a skeleton is that big.
    static constexpr double kMaxMagnitude = 1e9;

    // where names the object in messages ("armature 'a' bone 'b'"); error
    // receives the first failure.
    JsonFieldReader(const rapidjson::Value& object, std::string where, std::string& error);

    bool isObject() const { return object_.IsObject(); }
    // Present and not null.
    bool has(const char* key) const;
    // The member itself; null when absent (or null).
    const rapidjson::Value* get(const char* key) const { return find(key); }

    bool readNumber(const char* key, float& out) const;
    // Rounded to the nearest whole number, then checked against [min, max].
    bool readInteger(const char* key, int64_t& out, int64_t min, int64_t max) const;
    bool readInt(const char* key, int& out, int min, int max) const;
    bool readBool(const char* key, bool& out) const;
    bool readString(const char* key, std::string& out) const;
    // Must be present and a non-empty string.
    bool requireString(const char* key, std::string& out) const;
    // out stays null when the member is absent.
    bool getArray(const char* key, const rapidjson::Value*& out) const;
    bool getObject(const char* key, const rapidjson::Value*& out) const;

    // Records "where: message" (unless an earlier failure is recorded) and
    // answers false, so callers can `return reader.fail(...)`.
    bool fail(const std::string& message) const;
    const std::string& where() const { return where_; }

private:
    const rapidjson::Value* find(const char* key) const;

    const rapidjson::Value& object_;
    std::string where_;
    std::string& error_;
};

} // namespace engine
