/*
 * Feeds script text to ScriptParser and checks the commands or the problem that comes back. A good
 * script gives one ScriptCommand for each line that holds a command, with its kind, arguments and
 * line number. A bad line gives an error text with its line number and no commands at all, not
 * even the good ones before it. The last tests run the built-in autoplay script through the same
 * parser and check that its seed picks the tag numbers in its paths.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "desktop/AutoplayScript.h"
#include "desktop/ScriptParser.h"

namespace {

using desktop::ScriptCommand;
using desktop::ScriptParser;
using Kind = ScriptCommand::Kind;

// Parses a script of one line that is expected to be good. Problems are reported with EXPECT, so
// the test goes on, and an empty command is returned rather than reading past the end of an empty
// list.
ScriptCommand parseOne(const std::string& line)
{
    ScriptParser::Result result = ScriptParser::parse(line);
    EXPECT_TRUE(result.ok()) << line << " -> line " << result.errorLine << ": " << result.error;
    EXPECT_EQ(result.commands.size(), 1u) << line;
    return result.commands.empty() ? ScriptCommand() : result.commands[0];
}

TEST(ScriptParserTest, EveryCommandInItsGoodForms)
{
    // Only the kind is checked here; the arguments have their own test below. Rows with the same
    // kind show its optional parts, such as a move with an offset, a time, both or neither.
    const struct {
        const char* line;
        Kind kind;
    } cases[] = {
        {"wait 1", Kind::Wait},
        {"wait 0", Kind::Wait},
        {"wait 0.25", Kind::Wait},
        {"tap wan/mianfen", Kind::Tap},
        {"tap \"name with spaces\"", Kind::Tap},
        {"press item#2", Kind::Press},
        {"release", Kind::Release},
        {"drag a b", Kind::Drag},
        {"drag a>x b[tag=4] 1.5", Kind::Drag},
        {"move a", Kind::Move},
        {"move a 0.3", Kind::Move},
        {"move a 75 -75", Kind::Move},
        {"move a/b -7.5 20 0.4", Kind::Move},
        {"snap pan-done", Kind::Snap},
        {"touch down 10 20", Kind::TouchDown},
        {"touch move -5.5 1920", Kind::TouchMove},
        {"touch up 0 0", Kind::TouchUp},
        {"key back", Kind::KeyBack},
        {"host bannerSuccess", Kind::Host},
        {"host bannerClose", Kind::Host},
        {"host interstitialSuccess", Kind::Host},
        {"host interstitialClose", Kind::Host},
        {"host appList \"com.a,com.b\"", Kind::Host},
        {"expect scene 3", Kind::ExpectScene},
        {"expect visible a", Kind::ExpectVisible},
        {"expect hidden a/b", Kind::ExpectHidden},
        {"expect exists a", Kind::ExpectExists},
        {"expect missing a", Kind::ExpectMissing},
        {"expect opacity a 0", Kind::ExpectOpacity},
        {"expect opacity a 255", Kind::ExpectOpacity},
        {"expect tag a -1", Kind::ExpectTag},
        {"expect text time/time \"9\"", Kind::ExpectText},
        {"expect text time/time 9", Kind::ExpectText},
        {"expect setting music true", Kind::ExpectSetting},
        {"expect setting level -3", Kind::ExpectSetting},
        {"expect setting language \"en\"", Kind::ExpectSetting},
        {"expect hostcall showBanner", Kind::ExpectHostCall},
        {"expect hostcall showBanner 0", Kind::ExpectHostCall},
        {"expect sound click_btn.mp3", Kind::ExpectSound},
        {"expect sound click_btn.mp3 2", Kind::ExpectSound},
        {"shot out/first.png", Kind::Shot},
        {"dump scene.json", Kind::Dump},
    };
    // The trace names the row, since a failure inside parseOne() would otherwise show just the
    // helper's own line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseOne(c.line).kind, c.kind);
    }
}

TEST(ScriptParserTest, ArgumentsAreReadIntoTheCommand)
{
    ScriptCommand drag = parseOne("drag a b");
    // The time was left out, so the parser has to fill in its default and the runner need not know
    // that it was missing.
    EXPECT_DOUBLE_EQ(drag.seconds, ScriptParser::kDefaultDragSeconds);
    ASSERT_EQ(drag.paths.size(), 2u);
    EXPECT_EQ(drag.paths[1].getText(), "b");
    EXPECT_DOUBLE_EQ(parseOne("drag a b 1.25").seconds, 1.25);
    // A move without time is a single move; an offset comes before the time.
    EXPECT_DOUBLE_EQ(parseOne("move a").seconds, 0);
    EXPECT_DOUBLE_EQ(parseOne("move a 0.3").seconds, 0.3);
    ScriptCommand move = parseOne("move a 75 -7.5 0.4");
    // Four arguments are path, DX, DY and SECONDS, and the single number after the path in the row
    // above is a time. The count of arguments decides which is meant.
    EXPECT_EQ(move.point, engine::Vec2(75, -7.5f));
    EXPECT_DOUBLE_EQ(move.seconds, 0.4);

    ScriptCommand touch = parseOne("touch move -5.5 1920");
    EXPECT_FLOAT_EQ(touch.point.x, -5.5f);
    EXPECT_FLOAT_EQ(touch.point.y, 1920.0f);

    // No count and a count of 0 are different checks: the first asks for at least one play, the
    // second for none. So the count is optional and not a plain number with 0 as its default.
    EXPECT_FALSE(parseOne("expect sound a.mp3").count.has_value());
    EXPECT_EQ(parseOne("expect sound a.mp3 0").count, 0);
    EXPECT_EQ(parseOne("expect hostcall onExit 3").count, 3);

    // Within quotes, backslash-quote gives a quote and a double backslash gives one backslash.
    // Without the C++ escapes the script reads: host appList "a \"b\" c\\d".
    ScriptCommand appList = parseOne("host appList \"a \\\"b\\\" c\\\\d\"");
    EXPECT_EQ(appList.name, "appList");
    EXPECT_EQ(appList.text, "a \"b\" c\\d");
    // An empty quoted text is a real argument. It differs from leaving the text out, which is
    // refused further down.
    EXPECT_EQ(parseOne("host appList \"\"").text, "");
}

TEST(ScriptParserTest, SettingValuesKeepTheirType)
{
    // Each row gives the type and the value in all three fields. The fields that do not belong to
    // the type must keep their defaults: false, 0 and empty text.
    const struct {
        const char* line;
        ScriptCommand::ValueType type;
        bool flag;
        long long number;
        const char* text;
    } cases[] = {
        {"expect setting k true", ScriptCommand::ValueType::Bool, true, 0, ""},
        {"expect setting k false", ScriptCommand::ValueType::Bool, false, 0, ""},
        {"expect setting k 42", ScriptCommand::ValueType::Integer, false, 42, ""},
        {"expect setting k -7", ScriptCommand::ValueType::Integer, false, -7, ""},
        // Quoted, "true" is text and not the bool.
        {"expect setting k \"true\"", ScriptCommand::ValueType::Text, false, 0, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand command = parseOne(c.line);
        EXPECT_EQ(command.name, "k");
        EXPECT_EQ(command.valueType, c.type);
        EXPECT_EQ(command.flag, c.flag);
        EXPECT_EQ(command.number, c.number);
        EXPECT_EQ(command.text, c.text);
    }
}

TEST(ScriptParserTest, CommentsBlankLinesAndLineEndings)
{
    // The script opens with a UTF-8 byte order mark, mixes both kinds of line ending and has no
    // line break at its end. The mark must be skipped, or the first # would not stand at the start
    // of its line.
    const std::string script = "\xEF\xBB\xBF# a comment line\r\n"
                               "\r\n"
                               "   \t  \n"
                               "tap item#2   # the second item\r\n"
                               "\texpect text label \"# not a comment\"";
    ScriptParser::Result result = ScriptParser::parse(script);
    ASSERT_TRUE(result.ok()) << result.errorLine << ": " << result.error;
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].line, 4);
    EXPECT_EQ(result.commands[0].paths[0].getText(), "item#2");
    EXPECT_EQ(result.commands[1].line, 5);
    // A # between quotes belongs to the text, while the one after "item#2" and its spaces starts a
    // comment.
    EXPECT_EQ(result.commands[1].text, "# not a comment");
}

TEST(ScriptParserTest, AHashInsideAWordIsNoComment)
{
    // "0.5#x" is one word, and it is not a number.
    ScriptParser::Result result = ScriptParser::parse("wait 0.5#x\n");
    // Were the # taken for the start of a comment, this would be a good "wait 0.5" and the parse
    // would succeed.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errorLine, 1);
}

TEST(ScriptParserTest, ProblemsNameTheirLineAndStopTheWholeScript)
{
    // The line is a std::string and not a plain pointer because some rows are put together from
    // 400 digits. Quoted words in a message are the script's own words, so a reader sees which
    // argument was refused.
    const struct {
        std::string line;
        const char* message;  // a part of the problem's text
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"\"wait\" 1", "cannot be quoted"},
        {"wait", "expected SECONDS, found 0 arguments"},
        {"wait 1 2", "found 2 arguments"},
        {"wait abc", "\"abc\" is not a number of seconds"},
        {"wait -1", "\"-1\" is not a number of seconds"},
        {"wait 1e3", "not a number"},
        {"wait .5", "not a number"},
        {"wait 5.", "not a number"},
        {"wait +1", "not a number"},
        {"wait 3601", "longer than the limit"},
        // Beyond a double's range: refused for its size, not read as 0.
        {"wait " + std::string(400, '9'), "longer than the limit of 3600"},
        {"wait 0" + std::string(400, '9') + ".5", "longer than the limit of 3600"},
        {"touch down " + std::string(400, '9') + " 100", "far outside any window"},
        {"touch move 1 -" + std::string(400, '9'), "far outside any window"},
        {"tap", "expected PATH"},
        {"tap a//b", "a name is missing"},
        {"tap a/", "a name is missing at the end"},
        {"tap a#0", "not a match number"},
        {"tap a[tag=x]", "not a filter"},
        {"release now", "expected no arguments"},
        {"drag a", "expected PATH PATH [SECONDS]"},
        {"drag a b slow", "not a number of seconds"},
        {"move", "expected PATH [DX DY] [SECONDS]"},
        {"move a 1 2 3 4", "found 5 arguments"},
        {"move a x 2", "\"x\" is not a coordinate"},
        {"move a 1 2 soon", "not a number of seconds"},
        {"snap", "expected WHAT"},
        {"snap a/b", "not a plain name"},
        {"touch", "expected down, move or up, found nothing"},
        {"touch left 1 2", "found \"left\""},
        {"touch down 1", "expected X Y"},
        {"touch down x 2", "\"x\" is not a coordinate"},
        {"touch up 1 2 3", "found 3 arguments"},
        {"key home", "key back"},
        {"key", "key back"},
        {"host", "expected a callback name"},
        {"host bannerOpen", "unknown callback \"bannerOpen\""},
        {"host bannerSuccess now", "expected no arguments"},
        {"host appList", "expected \"TEXT\""},
        {"expect", "expected what to check"},
        {"expect colour a 1", "unknown check \"colour\""},
        {"expect scene", "expected N"},
        {"expect scene two", "not a whole number"},
        {"expect scene 1.5", "not a whole number"},
        {"expect visible", "expected PATH"},
        {"expect opacity a", "expected PATH N"},
        {"expect opacity a 256", "outside 0..255"},
        {"expect opacity a -1", "outside 0..255"},
        {"expect tag a 99999999999", "outside"},
        {"expect text a", "expected PATH \"TEXT\""},
        {"expect setting k", "expected KEY VALUE"},
        {"expect setting k yes", "not true, false, a whole number or a quoted text"},
        {"expect setting k 1.5", "not true, false"},
        {"expect hostcall", "expected NAME [COUNT]"},
        {"expect hostcall a -1", "outside"},
        {"expect sound a.mp3 x", "not a whole number"},
        {"shot", "expected FILE"},
        {"dump \"\"", "the file name is empty"},
        {"expect text a \"open", "unterminated string"},
        {"expect text a \"bad \\n escape\"", "unknown escape \\n"},
        {"expect text a \"x\"y", "a space must follow a closing quote"},
        {"tap ab\"c\"", "a quote inside a word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line comes third, after good ones: nothing is kept.
        ScriptParser::Result result = ScriptParser::parse("wait 1\n# fine so far\n" + c.line + "\nwait 2\n");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorLine, 3);
        // Only a part of the message is compared, so the wording around it may change without
        // touching this table.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

TEST(ScriptParserTest, TheBuiltInAutoplayScriptParsesWithAndWithoutTheConsentStep)
{
    // The two forms of the script differ in the consent step, so both have to be parsed to cover
    // every line that can be played.
    for (bool consentPending : {true, false}) {
        ScriptParser::Result result = ScriptParser::parse(desktop::autoplayScript(consentPending));
        EXPECT_TRUE(result.ok()) << "line " << result.errorLine << ": " << result.error;
        EXPECT_FALSE(result.commands.empty());
    }
}

TEST(ScriptParserTest, TheSeedChoosesTheAutoplaysToppingAndSeasoningAndEveryChoiceComesUp)
{
    std::set<std::string> toppings, seasonings;
    // The same seed gives the same script, so the result of this loop does not vary from run to
    // run. Forty seeds leave ample room for each of the three choices to turn up.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        std::string script = desktop::autoplayScript(false, seed);
        EXPECT_EQ(script, desktop::autoplayScript(false, seed)) << "the same seed plays the same";
        ASSERT_TRUE(ScriptParser::parse(script).ok()) << seed;
        // The matches point into the script's text, so that text must stay unchanged until the tag
        // numbers are copied into the sets.
        std::smatch topping, seasoning;
        // The first group holds the digits of the tag: from "cai[tag=2]" it takes "2".
        ASSERT_TRUE(std::regex_search(script, topping, std::regex(R"(cai\[tag=(\d+)\])"))) << seed;
        ASSERT_TRUE(std::regex_search(script, seasoning, std::regex(R"(tiaoliao_2\[tag=(\d+)\])"))) << seed;
        toppings.insert(topping[1]);
        seasonings.insert(seasoning[1]);
    }
    // Comparing whole sets checks two things at once: no choice is left out, and no tag outside 1
    // to 3 is ever picked by these seeds.
    EXPECT_EQ(toppings, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(seasonings, (std::set<std::string>{"1", "2", "3"}));
}

} // namespace
