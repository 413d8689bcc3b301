/*
 * Reads typed members out of one JSON object. Each reader looks its key up through find(), returns
 * true with the output untouched when nothing is there, and otherwise checks the kind and range
 * before storing. Failures go through fail(), which writes to the caller's error string, so
 * several readers sharing that string keep the earliest message. The object and the string are
 * held by reference and must outlive the reader.
 */
#include "engine/skeleton/JsonFieldReader.h"

#include <cmath>

namespace engine {

JsonFieldReader::JsonFieldReader(const rapidjson::Value& object, std::string where, std::string& error)
    : object_(object), where_(std::move(where)), error_(error)
{
}

const rapidjson::Value* JsonFieldReader::find(const char* key) const
{
    // FindMember() may only be called on an object, so any other value is treated as having no
    // members.
    if (!object_.IsObject())
        return nullptr;
    auto member = object_.FindMember(key);
    if (member == object_.MemberEnd() || member->value.IsNull())
        return nullptr;
    return &member->value;
}

bool JsonFieldReader::has(const char* key) const
{
    return find(key) != nullptr;
}

bool JsonFieldReader::fail(const std::string& message) const
{
    // A non-empty string means an earlier failure, which is kept; the answer is false either way.
    if (error_.empty())
        error_ = where_.empty() ? message : where_ + ": " + message;
    return false;
}

bool JsonFieldReader::readNumber(const char* key, float& out) const
{
    const rapidjson::Value* value = find(key);
    if (!value)
        return true;
    if (!value->IsNumber())
        return fail(std::string("\"") + key + "\" is not a number");
    double number = value->GetDouble();
    // Checked as a double, before narrowing to float.
    if (!std::isfinite(number) || std::fabs(number) > kMaxMagnitude)
        return fail(std::string("\"") + key + "\" is out of range");
    out = float(number);
    return true;
}

bool JsonFieldReader::readInteger(const char* key, int64_t& out, int64_t min, int64_t max) const
{
    const rapidjson::Value* value = find(key);
    if (!value)
        return true;
    if (!value->IsNumber())
        return fail(std::string("\"") + key + "\" is not a number");
    // Rounding comes before the range check, so with a max of 255 a value of 255.4 is read as 255,
    // while 255.5 becomes 256 and fails.
    double number = std::round(value->GetDouble());
    if (!std::isfinite(number) || number < double(min) || number > double(max))
        return fail(std::string("\"") + key + "\" is out of range");
    out = int64_t(number);
    return true;
}

bool JsonFieldReader::readInt(const char* key, int& out, int min, int max) const
{
    // Starts from the current value, so an absent member writes the same number back. That default
    // is not checked against min and max.
    int64_t value = out;
    if (!readInteger(key, value, min, max))
        return false;
    out = int(value);
    return true;
}

bool JsonFieldReader::readBool(const char* key, bool& out) const
{
    const rapidjson::Value* value = find(key);
    if (!value)
        return true;
    // Numbers count as booleans too: 0 is false and anything else true.
    if (value->IsBool())
        out = value->GetBool();
    else if (value->IsNumber())
        out = value->GetDouble() != 0;
    else
        return fail(std::string("\"") + key + "\" is not a boolean");
    return true;
}

bool JsonFieldReader::readString(const char* key, std::string& out) const
{
    const rapidjson::Value* value = find(key);
    if (!value)
        return true;
    if (!value->IsString())
        return fail(std::string("\"") + key + "\" is not a string");
    // Copied by length, so a string with an embedded null character is not cut short.
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool JsonFieldReader::requireString(const char* key, std::string& out) const
{
    // Tested first because readString() accepts an absent member. An empty string fails further
    // down, after out has been overwritten.
    if (!has(key))
        return fail(std::string("\"") + key + "\" is missing");
    if (!readString(key, out))
        return false;
    if (out.empty())
        return fail(std::string("\"") + key + "\" is empty");
    return true;
}

bool JsonFieldReader::getArray(const char* key, const rapidjson::Value*& out) const
{
    out = find(key);
    if (out && !out->IsArray()) {
        // Cleared on failure, so a non-null out is always an array, and callers can tell absent
        // (true, null) from wrong kind (false, null).
        out = nullptr;
        return fail(std::string("\"") + key + "\" is not an array");
    }
    return true;
}

bool JsonFieldReader::getObject(const char* key, const rapidjson::Value*& out) const
{
    out = find(key);
    if (out && !out->IsObject()) {
        out = nullptr;
        return fail(std::string("\"") + key + "\" is not an object");
    }
    return true;
}

} // namespace engine
