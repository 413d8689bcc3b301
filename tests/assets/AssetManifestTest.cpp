// Every file the game asks for by name (tests/assets/manifest.json) exists
// in the generated assets and holds what the code expects of it. New
// content extends the manifest, not this file.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/assets/AssetChecker.h"
#include "tests/assets/SceneChecker.h"

namespace {

using assettest::AssetChecker;
using assettest::SceneChecker;

// One manifest entry after pattern expansion, carrying expectations for several kinds at once; the
// test body picks the ones that belong to kind. Whatever the manifest leaves out stays at zero,
// false or empty.
struct AssetCase {
    std::string name;  // the game's file name, patterns expanded
    std::string kind;
    AssetChecker::PngExpectations png;
    SceneChecker::Expectations scene;
    double minSeconds = 0;
    double maxSeconds = 0;
    std::string chars;
    int minFrames = 0;
    std::string error;  // set when the manifest itself is broken
};

// GoogleTest finds this through argument-dependent lookup and names the parameter with it; without
// it a failure would print the struct as raw bytes.
void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

// A missing key or a value that is not an array gives an empty list, and elements that are not
// strings are passed over, so callers cannot tell absent from empty.
std::vector<std::string> stringList(const rapidjson::Value& entry, const char* key) {
    std::vector<std::string> out;
    auto it = entry.FindMember(key);
    if (it != entry.MemberEnd() && it->value.IsArray()) {
        for (const auto& v : it->value.GetArray()) {
            if (v.IsString()) {
                out.push_back(v.GetString());
            }
        }
    }
    return out;
}

struct Manifest {
    std::vector<std::string> searchPaths;
    std::vector<AssetCase> cases;
};

// Loaded on the first call and kept for the whole run. GoogleTest asks for the cases while it
// registers tests, before an assertion could report anything, so a load failure travels as a case
// with error set.
const Manifest& manifest() {
    static const Manifest loaded = [] {
        Manifest m;
        std::string text;
        const std::string path = std::string(PANFEAST_SOURCE_DIR) + "/tests/assets/manifest.json";
        rapidjson::Document doc;
        // The order matters: the text is parsed only after it was read, and members are looked up
        // only once the document is known to be an object, which RapidJSON asserts.
        if (!AssetChecker::readFile(path, text) || doc.Parse(text.c_str()).HasParseError() || !doc.IsObject() ||
            !doc.HasMember("files") || !doc["files"].IsArray()) {
            AssetCase broken;
            broken.name = "manifest";
            broken.error = "cannot read " + path + (doc.HasParseError()
                                                        ? std::string(": ") + rapidjson::GetParseError_En(doc.GetParseError())
                                                        : std::string());
            m.cases.push_back(broken);
            return m;
        }
        m.searchPaths = stringList(doc, "searchPaths");
        for (const auto& entry : doc["files"].GetArray()) {
            AssetCase base;
            base.name = entry.HasMember("name") && entry["name"].IsString() ? entry["name"].GetString() : "";
            base.kind = entry.HasMember("kind") && entry["kind"].IsString() ? entry["kind"].GetString() : "";
            // A value of the wrong type counts as absent: a width written as 64.0 is not an int
            // and reads as 0, while real() takes whole numbers too.
            auto integer = [&](const char* key) { return entry.HasMember(key) && entry[key].IsInt() ? entry[key].GetInt() : 0; };
            auto flag = [&](const char* key) { return entry.HasMember(key) && entry[key].IsBool() && entry[key].GetBool(); };
            auto real = [&](const char* key) { return entry.HasMember(key) && entry[key].IsNumber() ? entry[key].GetDouble() : 0.0; };
            base.png.width = integer("width");
            base.png.height = integer("height");
            base.png.opaque = flag("opaque");
            base.png.translucent = flag("translucent");
            base.scene.nodes = stringList(entry, "nodes");
            base.scene.onScreen = stringList(entry, "onScreen");
            base.scene.touchable = stringList(entry, "touchable");
            base.scene.timeline = flag("timeline");
            auto tags = entry.FindMember("tags");
            if (tags != entry.MemberEnd() && tags->value.IsObject()) {
                for (const auto& member : tags->value.GetObject()) {
                    // The entry is created before the value is looked at, so a name whose value is
                    // not an array stays in the map with an empty list, which asks that no such
                    // child exists.
                    std::vector<int>& list = base.scene.tags[member.name.GetString()];
                    if (member.value.IsArray()) {
                        for (const auto& t : member.value.GetArray()) {
                            if (t.IsInt()) {
                                list.push_back(t.GetInt());
                            }
                        }
                    }
                }
            }
            base.minSeconds = real("minSeconds");
            base.maxSeconds = real("maxSeconds");
            base.minFrames = integer("minFrames");
            base.chars = entry.HasMember("chars") && entry["chars"].IsString() ? entry["chars"].GetString() : "";

            // Patterns: "sanhua%d.plist" over from..to, "mainbtn_%s.png" over words.
            const std::size_t d = base.name.find("%d"), s = base.name.find("%s");
            // Only the first placeholder is replaced, and %d wins over %s. The position stays
            // valid because each copy starts again from the unexpanded base name.
            if (d != std::string::npos) {
                const int from = integer("from"), to = integer("to");
                // One failing case is added here, since the loop below then runs zero times and
                // the entry would otherwise vanish from the run unnoticed.
                if (to < from) {
                    base.error = "pattern '" + base.name + "' needs from <= to";
                    m.cases.push_back(base);
                }
                // Both ends count: from 1 to 3 gives sanhua1, sanhua2 and sanhua3, all with the
                // same expectations. With neither bound given, both are 0 and a single case for 0
                // results.
                for (int i = from; i <= to; ++i) {
                    AssetCase c = base;
                    c.name.replace(d, 2, std::to_string(i));
                    m.cases.push_back(c);
                }
            } else if (s != std::string::npos) {
                const auto words = stringList(entry, "words");
                // As with an empty range, a pattern without words must leave a failing case
                // behind, not none.
                if (words.empty()) {
                    base.error = "pattern '" + base.name + "' needs words";
                    m.cases.push_back(base);
                }
                for (const std::string& word : words) {
                    AssetCase c = base;
                    c.name.replace(s, 2, word);
                    m.cases.push_back(c);
                }
            } else {
                m.cases.push_back(base);
            }
        }
        return m;
    }();
    return loaded;
}

AssetChecker checker() { return AssetChecker(PANFEAST_ASSET_DIR, manifest().searchPaths); }

class AssetManifestTest : public testing::TestWithParam<AssetCase> {};

TEST_P(AssetManifestTest, ExistsAndHoldsWhatTheGameExpects) {
    const AssetCase& c = GetParam();
    // Tested first, because a broken case has no usable file to look up and would fail with a
    // misleading message.
    ASSERT_TRUE(c.error.empty()) << c.error;
    const AssetChecker files = checker();
    const std::string path = files.resolve(c.name);
    ASSERT_FALSE(path.empty()) << "'" << c.name << "' is not under " << PANFEAST_ASSET_DIR
                               << " nor in its search-path folders";
    // A new kind in the manifest needs a branch here; a missing kind is the empty string and ends
    // in the failing branch too.
    if (c.kind == "png") {
        EXPECT_TRUE(files.png(path, c.png));
    } else if (c.kind == "scene") {
        EXPECT_TRUE(SceneChecker(files).check(path, c.scene));
    } else if (c.kind == "particle") {
        EXPECT_TRUE(files.particle(path));
    } else if (c.kind == "mp3") {
        EXPECT_TRUE(files.mp3(path, c.minSeconds, c.maxSeconds));
    } else if (c.kind == "font") {
        EXPECT_TRUE(files.font(path, c.chars));
    } else if (c.kind == "skeleton") {
        EXPECT_TRUE(files.skeleton(path, c.minFrames));
    } else if (c.kind == "language") {
        EXPECT_TRUE(files.language(path));
    } else {
        FAIL() << "the manifest gives '" << c.name << "' the unknown kind '" << c.kind << "'";
    }
}

std::string caseName(const testing::TestParamInfo<AssetCase>& info) {
    std::string name;
    for (char ch : info.param.name) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, which is
        // undefined behaviour.
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Manifest, AssetManifestTest, testing::ValuesIn(manifest().cases), caseName);

// The language manager swaps whole tables, so every language must answer
// for the same keys.
TEST(LanguageFiles, AllLanguagesHaveTheSameKeys) {
    const AssetChecker files = checker();
    // Keyed by file name, so a language listed twice in the manifest counts once.
    std::map<std::string, std::vector<std::string>> keys;
    for (const AssetCase& c : manifest().cases) {
        if (c.kind != "language") {
            continue;
        }
        const std::string path = files.resolve(c.name);
        ASSERT_FALSE(path.empty()) << c.name;
        ASSERT_TRUE(files.language(path, &keys[c.name]));
    }
    // This must stop the test on failure, since reading the first element of an empty map below
    // would be undefined.
    ASSERT_EQ(keys.size(), 12u) << "the game has twelve languages";
    // The first name in sort order is the yardstick. Vectors compare element by element, so the
    // order of the keys counts as well as their presence.
    const auto& first = keys.begin()->second;
    for (const auto& [name, ids] : keys) {
        EXPECT_EQ(ids, first) << name << " differs from " << keys.begin()->first;
    }
}

} // namespace
