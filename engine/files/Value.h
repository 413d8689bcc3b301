#pragma once
// One value of a property list: nothing, a bool, an int, a double, a string,
// an array of values or a dictionary of values by key. Data files hand the
// game loosely typed values ("12" where a number was meant), so the readers
// convert leniently and answer 0, false or empty for a kind that does not
// convert, instead of failing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    explicit Value(bool value);
    explicit Value(int value);
    explicit Value(double value);
    explicit Value(float value);
    explicit Value(const char* value);
    explicit Value(std::string value);
    explicit Value(ValueVector value);
    explicit Value(ValueMap value);
    Value(const Value& other);
    // Leaves the moved-from value null.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // A string as is, a number in its shortest exact form, a bool as
    // "true"/"false"; "" for null, arrays and dictionaries.
    std::string asString() const;
    // Numbers truncate toward zero and clamp to the int range; strings are
    // read as a leading decimal number ("12", " -3", "7.9" -> 7).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Non-zero numbers are true; strings "true"/"yes" (any case) or a
    // non-zero number are true.
    bool asBool() const;
    // The array or dictionary itself; an empty one for any other kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; turns the value into an empty array or dictionary
    // first when it holds another kind.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Same kind and same content (1 and 1.0 differ).
    bool operator==(const Value& other) const;

private:
    void reset();
    void copyFrom(const Value& other);

    Type type_ = Type::Null;
    bool boolValue_ = false;
    int intValue_ = 0;
    double doubleValue_ = 0;
    std::string stringValue_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

} // namespace engine
