/*
 * Holds one loosely typed value and converts it on request. type_ says which field counts; the
 * as...() methods switch on it and fall back to zero, false or empty. Arrays and dictionaries are
 * owned through pointers, and the code relies on vector_ being set whenever the type is Vector and
 * map_ whenever it is Map. The constructors set type and content together, and copying, moving and
 * reset() keep the two in step. Copies are deep, while a move takes the content and leaves null
 * behind.
 */
#include "engine/files/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <strings.h>

namespace engine {

namespace {

// The const accessors return references, so the empty answer has to be an object that outlives the
// call; one shared static serves every caller.
const ValueVector& emptyVector()
{
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap()
{
    static const ValueMap empty;
    return empty;
}

// Reads a leading decimal number of a string, skipping leading blanks and a
// '+'; false when the string does not start with one.
bool leadingNumber(const std::string& text, double& out)
{
    // from_chars skips neither blanks nor a '+', so both are stepped over by hand.
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, error] = std::from_chars(begin, end, out);
    // Text after the number is ignored, so "7.9px" gives 7.9, unlike in the property list reader,
    // which wants the whole text used. A number too large for a double, such as "1e400", counts as
    // no number.
    return error == std::errc() && ptr != begin;
}

// Converting a double outside the int range, or NaN, is undefined behaviour in C++, so these cases
// are settled before the cast. NaN comes first because it would fail both comparisons. 3e9 gives
// 2147483647 and -7.9 gives -7.
int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string formatDouble(double value)
{
    char buffer[64];
    auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return {};
    return std::string(buffer, ptr);
}

} // namespace

Value::Value(bool value) : type_(Type::Bool), boolValue_(value) {}
Value::Value(int value) : type_(Type::Integer), intValue_(value) {}
Value::Value(double value) : type_(Type::Double), doubleValue_(value) {}
// The float is widened as it stands, so 0.1f later prints as 0.10000000149011612, not 0.1.
Value::Value(float value) : type_(Type::Double), doubleValue_(value) {}
// A null pointer becomes an empty string, not a null Value; building a std::string from null would
// be undefined.
Value::Value(const char* value) : type_(Type::String), stringValue_(value ? value : "") {}
Value::Value(std::string value) : type_(Type::String), stringValue_(std::move(value)) {}
Value::Value(ValueVector value)
    : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(value)))
{
}
Value::Value(ValueMap value) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(value))) {}

Value::Value(const Value& other)
{
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      boolValue_(other.boolValue_),
      intValue_(other.intValue_),
      doubleValue_(other.doubleValue_),
      stringValue_(std::move(other.stringValue_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_))
{
    // Needed for more than tidiness: the moved pointers are null now, and a type still saying
    // Vector or Map would make the accessors dereference them.
    other.reset();
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // The other value may live inside this one (an element of our own
        // array), so copy it out before dropping what we hold.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // Keep our old content alive until the move is done: the other value
        // may be one of our own children.
        Value old;
        // In v = std::move(v.asValueVector()[0]) the other value lies inside our own vector_.
        // Overwriting vector_ directly would destroy it in the middle of the move; held by old, it
        // lasts to the end of this block.
        old.type_ = type_;
        old.vector_ = std::move(vector_);
        old.map_ = std::move(map_);
        type_ = other.type_;
        boolValue_ = other.boolValue_;
        intValue_ = other.intValue_;
        doubleValue_ = other.doubleValue_;
        stringValue_ = std::move(other.stringValue_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        // Must run while old is still alive, since other may be stored in it.
        other.reset();
    }
    return *this;
}

Value::~Value() = default;

void Value::reset()
{
    type_ = Type::Null;
    boolValue_ = false;
    intValue_ = 0;
    doubleValue_ = 0;
    stringValue_.clear();
    vector_.reset();
    map_.reset();
}

// Meant for a freshly constructed object, as in the copy constructor. On a value that already owns
// content, replacing vector_ could destroy other before its map_ is read. The nested values are
// copied through their own copy constructors, level by level.
void Value::copyFrom(const Value& other)
{
    type_ = other.type_;
    boolValue_ = other.boolValue_;
    intValue_ = other.intValue_;
    doubleValue_ = other.doubleValue_;
    stringValue_ = other.stringValue_;
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
}

std::string Value::asString() const
{
    switch (type_) {
    case Type::Bool: return boolValue_ ? "true" : "false";
    case Type::Integer: return std::to_string(intValue_);
    case Type::Double: return formatDouble(doubleValue_);
    case Type::String: return stringValue_;
    default: return {};
    }
}

int Value::asInt() const
{
    switch (type_) {
    case Type::Bool: return boolValue_ ? 1 : 0;
    case Type::Integer: return intValue_;
    case Type::Double: return clampToInt(doubleValue_);
    case Type::String: {
        double number = 0;
        // Going through double lets "7.9" truncate and "99999999999" clamp just as a Double would.
        return leadingNumber(stringValue_, number) ? clampToInt(number) : 0;
    }
    default: return 0;
    }
}

float Value::asFloat() const
{
    return static_cast<float>(asDouble());
}

double Value::asDouble() const
{
    switch (type_) {
    case Type::Bool: return boolValue_ ? 1.0 : 0.0;
    case Type::Integer: return intValue_;
    case Type::Double: return doubleValue_;
    case Type::String: {
        double number = 0;
        return leadingNumber(stringValue_, number) ? number : 0.0;
    }
    default: return 0.0;
    }
}

bool Value::asBool() const
{
    switch (type_) {
    case Type::Bool: return boolValue_;
    case Type::Integer: return intValue_ != 0;
    case Type::Double: return doubleValue_ != 0;
    case Type::String: {
        // The words are tried first, as they do not start with a number. Other words, "on" for
        // example, are false, and "0.0" is false by its number.
        if (strcasecmp(stringValue_.c_str(), "true") == 0 || strcasecmp(stringValue_.c_str(), "yes") == 0)
            return true;
        double number = 0;
        return leadingNumber(stringValue_, number) && number != 0;
    }
    default: return false;
    }
}

const ValueVector& Value::asValueVector() const
{
    return type_ == Type::Vector ? *vector_ : emptyVector();
}

const ValueMap& Value::asValueMap() const
{
    return type_ == Type::Map ? *map_ : emptyMap();
}

// Overload choice follows constness, not use: calling this on a non-const String value, even just
// to read, discards the string and leaves an empty array. Read through a const reference to avoid
// that.
ValueVector& Value::asValueVector()
{
    if (type_ != Type::Vector)
        *this = Value(ValueVector{});
    return *vector_;
}

// Converts in the same way as the array version, so a null Value can be filled as a dictionary
// straight away.
ValueMap& Value::asValueMap()
{
    if (type_ != Type::Map)
        *this = Value(ValueMap{});
    return *map_;
}

// Arrays and dictionaries compare element by element through this same operator. Doubles are
// compared exactly, without tolerance.
bool Value::operator==(const Value& other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return boolValue_ == other.boolValue_;
    case Type::Integer: return intValue_ == other.intValue_;
    case Type::Double: return doubleValue_ == other.doubleValue_;
    case Type::String: return stringValue_ == other.stringValue_;
    case Type::Vector: return *vector_ == *other.vector_;
    case Type::Map: return *map_ == *other.map_;
    }
    return false;
}

} // namespace engine
