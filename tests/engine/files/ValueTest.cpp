/*
 * Pins down how a Value converts between kinds, compares, copies, moves and survives being
 * assigned from a part of itself. The conversion test walks a table of values and expected
 * answers; the other tests build small nested values and change them through the mutable container
 * accessors. Each test makes its own values, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/files/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One row: a value and what the accessors must return for it. asFloat has no column because its
// answer is derived from asDouble.
struct Conversion {
    const char* label;
    Value value;
    std::string asString;
    int asInt;
    double asDouble;
    bool asBool;
};

} // namespace

TEST(ValueTest, ConvertsLenientlyBetweenKinds)
{
    // Strings follow two separate rules. As numbers they are read by their leading part, so
    // "7.5abc" gives 7.5 as a double and 7 as an int. As booleans, "TRUE" and "yes" count as true
    // although both read as 0. Containers give an empty string, zero and false even when they hold
    // an element.
    const Conversion cases[] = {
        {"null", Value(), "", 0, 0, false},
        {"true", Value(true), "true", 1, 1, true},
        {"false", Value(false), "false", 0, 0, false},
        {"negative int", Value(-12), "-12", -12, -12, true},
        {"real", Value(7.9), "7.9", 7, 7.9, true},
        {"negative real truncates toward zero", Value(-7.9), "-7.9", -7, -7.9, true},
        {"huge real clamps", Value(1e300), "1e+300", INT_MAX, 1e300, true},
        {"huge negative real clamps", Value(-1e300), "-1e+300", INT_MIN, -1e300, true},
        {"numeric string", Value("12"), "12", 12, 12, true},
        {"blank and sign", Value(" -3"), " -3", -3, -3, true},
        {"leading number only", Value("7.5abc"), "7.5abc", 7, 7.5, true},
        {"plus sign", Value("+4"), "+4", 4, 4, true},
        {"text", Value("abc"), "abc", 0, 0, false},
        {"empty string", Value(""), "", 0, 0, false},
        {"zero string", Value("0"), "0", 0, 0, false},
        {"TRUE any case", Value("TRUE"), "TRUE", 0, 0, true},
        {"yes", Value("yes"), "yes", 0, 0, true},
        {"false string", Value("false"), "false", 0, 0, false},
        {"array", Value(ValueVector{Value(1)}), "", 0, 0, false},
        {"dictionary", Value(ValueMap{{"a", Value(1)}}), "", 0, 0, false},
    };
    for (const auto& c : cases) {
        // Every row fails on the same source lines, so the label is what tells the rows apart.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(ValueTest, ShortestExactTextOfRealsReadsBackTheSameNumber)
{
    for (double number : {0.1, 1.0 / 3.0, 2.5e-8, 123456789.125}) {
        Value text(Value(number).asString());
        // Exact equality on purpose: EXPECT_DOUBLE_EQ would accept a neighbouring double, and text
        // cut a digit short for 1.0 / 3.0 could slip through.
        EXPECT_EQ(text.asDouble(), number) << text.asString();
    }
}

TEST(ValueTest, ContainerAccessorsOfOtherKindsAreEmptyAndMutableOnesConvert)
{
    const Value number(5);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());

    Value value(5);
    // Being non-const, value is turned from the integer into a map before "k" is inserted.
    value.asValueMap()["k"] = Value("v");
    EXPECT_EQ(value.getType(), Value::Type::Map);
    EXPECT_EQ(value.asValueMap().at("k").asString(), "v");
    // The conversion drops the old content: the size of 1 below counts only the pushed true,
    // nothing from the map.
    value.asValueVector().push_back(Value(true));
    EXPECT_EQ(value.getType(), Value::Type::Vector);
    ASSERT_EQ(value.asValueVector().size(), 1u);
}

TEST(ValueTest, CopiesAreDeepAndEqualityComparesKindAndContent)
{
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = original;
    EXPECT_EQ(copy, original);
    // The change is made two levels down, so a copy that shared its inner list would show three
    // elements in the original as well.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3.0));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_FALSE(copy == original);

    // Kind counts before content: these are equal as numbers but differ as integer, real and
    // boolean.
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_FALSE(Value(1) == Value(true));
    EXPECT_TRUE(Value() == Value());
    EXPECT_TRUE(Value("a") == Value(std::string("a")));

    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_TRUE(copy.isNull()); // NOLINT(bugprone-use-after-move): moved-from is null by contract
}

TEST(ValueTest, AssigningAValueItsOwnChildKeepsTheChild)
{
    // The child lives inside the value being overwritten; a naive
    // assignment frees it before reading it.
    Value tree(ValueVector{Value(ValueMap{{"name", Value("inner")}}), Value(2)});
    tree = tree.asValueVector()[0];
    EXPECT_EQ(tree.asValueMap().at("name").asString(), "inner");

    Value nested(ValueVector{Value(ValueVector{Value("deep")})});
    const Value& child = nested.asValueVector()[0];
    // std::move on a const reference would select copy assignment; the cast forces the move path,
    // with the source still owned by the value being overwritten.
    nested = std::move(const_cast<Value&>(child));
    ASSERT_EQ(nested.asValueVector().size(), 1u);
    EXPECT_EQ(nested.asValueVector()[0].asString(), "deep");
}
