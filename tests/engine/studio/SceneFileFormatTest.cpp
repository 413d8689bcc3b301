// The format's name tables are shared by the reader, the generator and the
// asset checks, so a slip in one (a name listed twice, a value given two
// names) would mislead all three alike.
#include "engine/studio/SceneFileFormat.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/studio/SceneFileParser.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/LogCapture.h"

namespace {

namespace format = engine::scenefile;

template <class E, std::size_t N>
void expectOneNamePerValue(const format::Named<E> (&table)[N], const char* what)
{
    SCOPED_TRACE(what);
    std::set<std::string_view> names;
    std::set<E> values;
    for (const auto& entry : table) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " listed twice";
        EXPECT_TRUE(values.insert(entry.value).second) << entry.name << " shares its value";
        EXPECT_EQ(format::lookUp(table, entry.name), entry.value) << entry.name;
        EXPECT_EQ(format::nameIn(table, entry.value), entry.name);
    }
    // Names are case sensitive; a value outside the table has no name.
    EXPECT_EQ(format::lookUp(table, std::string(table[0].name) + "x"), std::nullopt);
    EXPECT_EQ(format::lookUp(table, ""), std::nullopt);
    EXPECT_EQ(format::nameIn(table, static_cast<E>(N + 7)), "");
}

TEST(SceneFileFormat, EachTableGivesOneNamePerValue)
{
    expectOneNamePerValue(format::kNodeTypes, "node types");
    expectOneNamePerValue(format::kAligns, "alignments");
    expectOneNamePerValue(format::kProperties, "properties");
    expectOneNamePerValue(format::kEases, "eases");
    EXPECT_EQ(format::easeNamed("Linear"), std::nullopt);
    EXPECT_EQ(format::nodeTypeNamed("sprite"), std::nullopt);
}

// One rotation track whose first key carries the ease.
std::unique_ptr<engine::SceneFileData> withEase(const std::string& ease)
{
    return engine::SceneFileParser::parse(
        testsupport::sceneText(R"({"type": "Node", "name": "n"})",
                              R"({"duration": 10, "tracks": [{"target": "n", "property": "rotation", "keyframes": [)"
                              R"({"frame": 0, "value": 0, "ease": ")"
                                  + ease + R"("}, {"frame": 10, "value": 90}]}]})"),
        "ease.csb");
}

TEST(SceneFileFormat, ReaderKnowsEveryEaseOfTheFormatAndOnlyThose)
{
    for (const auto& entry : format::kEases) {
        SCOPED_TRACE(std::string(entry.name));
        testsupport::LogCapture log;
        auto data = withEase(std::string(entry.name));
        ASSERT_TRUE(data && data->timeline && data->timeline->tracks.size() == 1);
        const auto& key = data->timeline->tracks[0].keyframes[0];
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        if (entry.value == format::Ease::Constant) {
            EXPECT_EQ(key.ease, nullptr);
        } else {
            ASSERT_NE(key.ease, nullptr);
            EXPECT_FLOAT_EQ(key.ease(0), 0);
            EXPECT_FLOAT_EQ(key.ease(1), 1);
        }
    }

    // A curve the engine has but the format does not name reads as linear,
    // with one line (not one from the parser and another from the curves).
    testsupport::LogCapture log;
    auto data = withEase("quartIn");
    ASSERT_TRUE(data && data->timeline && data->timeline->tracks.size() == 1);
    EXPECT_EQ(data->timeline->tracks[0].keyframes[0].ease, engine::tween::linear);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("unknown ease \"quartIn\""));
}

} // namespace
