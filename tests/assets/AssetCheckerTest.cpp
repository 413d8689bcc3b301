// The manifest test is only as good as its checks: each broken file below
// must be caught for the reason it is broken, while the same file without
// the fault passes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/particles/ParticleFileFormat.h"
#include "tests/assets/AssetChecker.h"
#include "tests/assets/SceneChecker.h"

namespace {

namespace fs = std::filesystem;
using assettest::AssetChecker;
using assettest::SceneChecker;

// Every pixel gets the same alpha and 200 in each colour channel, so alpha alone decides the
// verdict: 255 gives an opaque picture, 128 a see-through one and 0 one that shows nothing.
std::string pngBytes(int w, int h, unsigned char alpha) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4), 200);
    // Pixels are four bytes in R, G, B, A order, so the alpha bytes sit at 3, 7, 11 and so on.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = alpha;
    }
    // The simplified libpng API needs a zeroed struct with its version set before use; the format
    // must match the four-byte layout of the buffer.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports in size how many bytes the PNG
    // takes. The second call fills a string of that length. A row stride of 0 means tightly packed
    // rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    // The second call sets size to the bytes really written, so the string is trimmed to it and no
    // padding follows the picture.
    out.resize(size);
    return out;
}

// Two MPEG-1 layer III frames, 128 kbit/s at 44.1 kHz (417 bytes each).
std::string mp3Bytes(int frames = 2) {
    // 144 * 128000 / 44100 is 417.96, cut to 417 because the header asks for no padding byte. All
    // after the four header bytes stays zero. Frame n therefore starts at byte 417 * n, which the
    // cases below count on when they damage or cut the stream.
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0x64);
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += frame;
    }
    return out;
}

// Glyphs '0' (48) and '1' (49) lie side by side and fill the width of the page: 8 + 8 = 16. The 16
// x 16 scale matches the page.png that SetUp writes. The cases swap single pieces of this text,
// for example x=12, which makes the second glyph end at 12 + 8 = 20, past the page.
const char* const kFont =
    "info face=\"Test\" size=20\n"
    "common lineHeight=24 base=20 scaleW=16 scaleH=16 pages=1\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=2\n"
    "char id=48 x=0 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
    "char id=49 x=8 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n";

// Writes settings as an emitter file, every key of the format present.
class EmitterKeys {
public:
    // std::to_string prints six decimals, so 0 becomes "0.000000". The cases that replace a number
    // search for exactly that spelling.
    void number(const char* key, float value) { put(key, "<real>" + std::to_string(value) + "</real>"); }
    // The middle argument is dropped: the entry is the same as from the two-argument form, under
    // the first key.
    void number(const char* key, const char*, float value) { number(key, value); }
    void count(const char* key, int value) { put(key, "<integer>" + std::to_string(value) + "</integer>"); }
    void mode(const char* key, engine::EmitterSettings::Mode value) { count(key, static_cast<int>(value)); }
    // One blend function becomes two integer entries, source first, each under its own key.
    void blend(const char* source, const char* destination, const engine::BlendFunc& value) {
        count(source, value.src);
        count(destination, value.dst);
    }
    // The value goes into the XML unescaped, so it must not hold characters such as < or &.
    void text(const char* key, const std::string& value) { put(key, "<string>" + value + "</string>"); }

    // Grows by one entry per call, in the order visitSettings walks the settings; particle() reads
    // it once the walk is over.
    std::string xml;

private:
    // Key and value touch with no white space between them. Cases search for pairs such as
    // "<key>speed</key><string>" style neighbours, so a line break added here would make those
    // searches miss.
    void put(const char* key, const std::string& value) { xml += std::string("<key>") + key + "</key>" + value; }
};

// One particle a second, each living a second.
std::string particle(const std::string& texture) {
    // Apart from the particle count and the texture, the settings keep the engine's defaults, so a
    // case that alters one key leaves a file with just that fault.
    engine::EmitterSettings settings;
    settings.maxParticles = 1;
    settings.textureFileName = texture;
    EmitterKeys keys;
    // visitSettings is a template that calls the methods of EmitterKeys by name. A new kind of
    // setting in the format needs a method of that name here, or the test no longer compiles.
    engine::particlefile::visitSettings(settings, keys);
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + keys.xml + "</dict></plist>";
}

// The pieces are pasted in as they are: rootExtra and timeline must each start with a comma when
// not empty, and child is one JSON object or several joined by commas. The timeline lands beside
// "root", not inside it.
std::string scene(const std::string& rootExtra, const std::string& child, const std::string& timeline = "") {
    return "{\"format\": \"panfeast-scene\", \"version\": 1, \"root\": {\"type\": \"Node\", \"contentSize\": [680, "
           "1024]" +
           rootExtra + ", \"children\": [" + child + "]}" + timeline + "}";
}

// A skeleton of one bone showing the atlas's "dot", its first animation 150
// frames long.
const std::string kSkeleton = R"({"frameRate": 24, "name": "bones", "armature": [{"name": "a",
    "bone": [{"name": "root"}], "slot": [{"name": "s", "parent": "root"}],
    "skin": [{"name": "", "slot": [{"name": "s", "display": [{"name": "dot"}]}]}],
    "animation": [{"name": "roll", "duration": 150}, {"name": "long", "duration": 500}]}]})";

// x = 340 is the middle of the 680-wide root, far from every edge for a 16-pixel picture. The
// off-screen case moves it to 675, where a picture centred on that point would reach 675 + 8 =
// 683.
const std::string kButton = R"({"type": "Sprite", "name": "start", "image": "pic.png", "position": [340, 300]})";

// One row of the table: the file to write, which check to run on it and what the check must say.
// The name matters for skeletons, since SetUp puts bones_tex.json in the folder: "bones_ske.json"
// has its atlas beside it, "other_ske.json" does not.
struct BrokenFile {
    const char* what;
    const char* name;
    // A function rather than a finished string, so the content is built when the case runs and not
    // while the table is set up.
    std::function<std::string()> bytes;
    const char* kind;
    // Otherwise a piece of the message the check must give, not the whole of it.
    const char* expected;  // "" : the file must pass
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenFile. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.what; }

class AssetCheckerTest : public testing::TestWithParam<BrokenFile> {
protected:
    void SetUp() override {
        // CTest runs the cases as parallel processes whose objects often sit
        // at the same address: the process id keeps their folders apart.
        root_ = fs::path(testing::TempDir()) /
                ("asset-checker-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Creates root_ as well. "common" is the search path the test hands to the checker, so a
        // bare "pic.png" in a scene, emitter or atlas is found only through that folder.
        fs::create_directories(root_ / "common");
        write("common/pic.png", pngBytes(16, 16, 255));
        write("common/page.png", pngBytes(16, 16, 128));
        // The atlas every skeleton below is drawn from.
        write("bones_tex.json", R"({"name": "bones", "imagePath": "pic.png", "width": 16, "height": 16,
            "SubTexture": [{"name": "dot", "x": 0, "y": 0, "width": 16, "height": 16}]})");
    }
    void TearDown() override {
        // The error_code form does not throw, so a folder that cannot be removed does not turn
        // into a test failure.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The name is relative to root_ and its folder must exist. The stream is a temporary, closed
    // at the end of the statement, so the bytes are on disk before a checker opens the file.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    fs::path root_;
};

TEST_P(AssetCheckerTest, CatchesTheFault) {
    const BrokenFile& c = GetParam();
    write(c.name, c.bytes());
    const AssetChecker files(root_.string(), {"common"});
    const std::string path = files.resolve(c.name);
    // Stops here if the file is not found, so that a lookup failure is not mistaken for the fault
    // under test.
    ASSERT_FALSE(path.empty());
    const std::string kind = c.kind;
    // A misspelt kind fails either way: a row that must pass sees a failure, and a faulty row does
    // not find its expected text in "unknown kind".
    testing::AssertionResult result = testing::AssertionFailure() << "unknown kind";
    if (kind == "png") {
        // Every picture case demands opacity. The picture with alpha 0 is not opaque either, yet
        // must be reported as fully transparent, so the checker has to give that reason.
        AssetChecker::PngExpectations opaque;
        opaque.opaque = true;
        result = files.png(path, opaque);
    } else if (kind == "mp3") {
        // A frame of 1152 samples at 44.1 kHz lasts about 0.026 s, so the two or three frames used
        // here stay far inside 0 to 10 s and length never decides the result.
        result = files.mp3(path, 0, 10);
    } else if (kind == "font") {
        result = files.font(path, "01");
    } else if (kind == "particle") {
        result = files.particle(path);
    } else if (kind == "language") {
        result = files.language(path);
    } else if (kind == "skeleton") {
        // 143 lies between the 150 frames of the sound skeleton and the 100 of the short one. The
        // second animation's 500 frames must not rescue the short one.
        result = files.skeleton(path, 143);
    } else if (kind == "scene") {
        SceneChecker::Expectations expect;
        expect.nodes = {"start"};
        expect.onScreen = {"start"};
        result = SceneChecker(files).check(path, expect);
    }
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(result) << c.what;
    } else {
        ASSERT_FALSE(result) << c.what;
        // Failing is not enough: the message has to name the intended fault, or a file rejected
        // for some other reason would count as caught.
        EXPECT_NE(std::string(result.message()).find(c.expected), std::string::npos)
            << c.what << ": " << result.message();
    }
}

// Changes the first occurrence only. If from does not occur, find gives npos and replace throws
// std::out_of_range, so a stale pattern fails its case instead of testing the unbroken text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Each kind begins with a row that must pass, the baseline for its faults. The ID3 row gives its
// length, 10 header bytes + 4 of content = 14, because the literal holds zero bytes; it is split
// after \x04 since the hex escape would otherwise swallow "abcd". The cut MP3 keeps 600 of 834
// bytes, leaving 183 of the second frame's 417.
const BrokenFile kCases[] = {
    {"a sound picture", "a.png", [] { return pngBytes(4, 4, 255); }, "png", ""},
    {"a cut-off picture", "a.png", [] { return pngBytes(40, 40, 255).substr(0, 60); }, "png", "not decode"},
    {"an empty picture", "a.png", [] { return pngBytes(4, 4, 0); }, "png", "fully transparent"},
    {"a see-through picture said to be opaque", "a.png", [] { return pngBytes(4, 4, 128); }, "png", "not opaque"},

    {"a sound MP3", "a.mp3", [] { return mp3Bytes(); }, "mp3", ""},
    {"an MP3 with an ID3 tag before its frames", "a.mp3",
     [] { return std::string("ID3\x03\0\0\0\0\0\x04" "abcd", 14) + mp3Bytes(); }, "mp3", ""},
    {"garbage between frames", "a.mp3",
     [] {
         std::string bytes = mp3Bytes(3);
         // Byte 417 is the first of the second frame. A good frame follows at 834, so a reader
         // that skipped ahead to the next sync would miss this.
         bytes[417] = 'x';
         return bytes;
     },
     "mp3", "no frame sync at byte 417"},
    {"an MP3 cut in the middle of a frame", "a.mp3", [] { return mp3Bytes().substr(0, 600); }, "mp3", "cut short"},
    {"a single frame", "a.mp3", [] { return mp3Bytes(1); }, "mp3", "1 frames"},

    {"a sound font", "a.fnt", [] { return std::string(kFont); }, "font", ""},
    {"a glyph outside the page", "a.fnt", [] { return replaced(kFont, "x=8 y=0 width=8", "x=12 y=0 width=8"); },
     "font", "outside its page"},
    {"a missing page", "a.fnt", [] { return replaced(kFont, "page.png", "nopage.png"); }, "font", "missing"},
    {"a page of the wrong size", "a.fnt", [] { return replaced(kFont, "scaleW=16", "scaleW=32"); }, "font",
     "but the font says"},
    {"fewer chars than declared", "a.fnt", [] { return replaced(kFont, "count=2", "count=3"); }, "font",
     "declares 3 chars"},
    {"a char the game needs is missing", "a.fnt", [] { return replaced(kFont, "char id=49", "char id=50"); },
     "font", "lacks the character '1'"},

    {"a sound emitter", "a.plist", [] { return particle("pic.png"); }, "particle", ""},
    {"an emitter whose texture is missing", "a.plist", [] { return particle("gone.png"); }, "particle", "missing"},
    {"an emitter without lifespan", "a.plist",
     [] { return replaced(particle("pic.png"), "<key>particleLifespan</key><real>1", "<key>particleLifespan</key><real>0"); },
     "particle", "nothing will be emitted"},
    {"an emitter that is not XML", "a.plist", [] { return particle("pic.png").substr(0, 80); }, "particle",
     "not a property list"},
    {"an emitter lacking a key", "a.plist",
     [] { return replaced(particle("pic.png"), "<key>speed</key>", "<key>velocity</key>"); }, "particle",
     "'speed' is missing"},
    {"an emitter with a number written as text", "a.plist",
     [] { return replaced(particle("pic.png"), "<key>speed</key><real>0.000000</real>", "<key>speed</key><string>0</string>"); },
     "particle", "'speed' is not a number"},
    {"an emitter the engine has to correct", "a.plist",
     [] { return replaced(particle("pic.png"), "<key>emitterType</key><integer>0", "<key>emitterType</key><integer>7"); },
     "particle", "unknown emitterType"},

    {"a sound language file", "a.xml",
     [] { return std::string("<plist><array><dict><key>id</key><string>start</string><key>info</key><string>Go</string>"
                             "</dict></array></plist>"); },
     "language", ""},
    {"a record without its text", "a.xml",
     [] { return std::string("<plist><array><dict><key>id</key><string>start</string></dict></array></plist>"); },
     "language", "lacks a string id or info"},
    {"a dictionary root instead of an array", "a.xml",
     [] { return std::string("<plist><dict><key>id</key><string>start</string></dict></plist>"); }, "language",
     "not an array"},
    {"one id twice", "a.xml",
     [] {
         // The record is complete, so repeating it leaves the double id as the only fault.
         const std::string record = "<dict><key>id</key><string>a</string><key>info</key><string>A</string></dict>";
         return "<plist><array>" + record + record + "</array></plist>";
     },
     "language", "appears twice"},

    {"a sound skeleton", "bones_ske.json", [] { return kSkeleton; }, "skeleton", ""},
    {"a first animation too short to be stepped through", "bones_ske.json",
     [] { return replaced(kSkeleton, "\"duration\": 150", "\"duration\": 100"); }, "skeleton",
     "has 100 frames, fewer than 143"},
    {"a picture the atlas lacks", "bones_ske.json", [] { return replaced(kSkeleton, "\"dot\"", "\"spot\""); },
     "skeleton", "picture 'spot' is not in the atlas"},
    {"a skeleton without its atlas beside it", "other_ske.json", [] { return kSkeleton; }, "skeleton",
     "no atlas"},
    {"a skeleton that is not JSON", "bones_ske.json", [] { return kSkeleton.substr(0, 50); }, "skeleton",
     "bones_ske.json"},

    {"a sound scene", "a.csb", [] { return scene("", kButton); }, "scene", ""},
    {"a scene that is not JSON", "a.csb", [] { return scene("", kButton).substr(0, 40); }, "scene", "not JSON"},
    {"a root that is not at the corner", "a.csb", [] { return scene(", \"anchor\": [0.5, 0.5]", kButton); },
     "scene", "anchored at (0, 0)"},
    {"a node the code looks up is missing", "a.csb",
     [] { return scene("", replaced(kButton, "\"start\"", "\"begin\"")); }, "scene", "has no node 'start'"},
    {"a picture that was not made", "a.csb", [] { return scene("", replaced(kButton, "pic.png", "gone.png")); },
     "scene", "which is missing"},
    {"a button pushed off the screen", "a.csb", [] { return scene("", replaced(kButton, "[340, 300]", "[675, 300]")); },
     "scene", "outside the design"},
    {"a track aimed at a missing node", "a.csb",
     [] {
         return scene("", kButton,
                      R"(, "timeline": {"duration": 60, "tracks": [{"target": "stop", "property": "rotation",
                         "keyframes": [{"frame": 0, "value": 0}]}]})");
     },
     "scene", "targets a missing node"},
    {"keyframes out of order", "a.csb",
     [] {
         // Frames 30 and 10 both lie within the duration of 60 and the target exists, so only
         // their order is wrong.
         return scene("", kButton,
                      R"(, "timeline": {"duration": 60, "tracks": [{"target": "start", "property": "opacity",
                         "keyframes": [{"frame": 30, "value": 0}, {"frame": 10, "value": 255}]}]})");
     },
     "scene", "out of order"},
    {"a position keyframe holding a number", "a.csb",
     [] {
         return scene("", kButton,
                      R"(, "timeline": {"duration": 60, "tracks": [{"target": "start", "property": "position",
                         "keyframes": [{"frame": 0, "value": 3}]}]})");
     },
     "scene", "no usable value"},
};

// Cases are named by their index in the table, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Faults, AssetCheckerTest, testing::ValuesIn(kCases));

// A child scaled up inside its parent must be measured with that scale:
// at x = 250 it is on screen by itself, at 3 x 250 it is not.
TEST(SceneCheckerBoxes, ParentScaleCarriesChildOffScreen) {
    const fs::path root = fs::path(testing::TempDir()) / ("scene-boxes-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "pic.png", std::ios::binary) << pngBytes(16, 16, 255);
    std::ofstream(root / "a.csb") << scene(
        "", R"({"type": "Node", "name": "group", "scaleX": 3, "children": [
               {"type": "Sprite", "name": "start", "image": "pic.png", "position": [250, 300]}]})");
    // No search paths: the picture lies in the root itself, where names are looked up first.
    const AssetChecker files(root.string(), {});
    SceneChecker::Expectations expect;
    // A nested node is named by the path of node names below the root, joined with slashes.
    expect.onScreen = {"group/start"};
    const auto result = SceneChecker(files).check((root / "a.csb").string(), expect);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("outside the design"), std::string::npos) << result.message();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// A fingertip needs 90 x 90 design units: a 64-pixel picture is too small
// unless its parent scales it up to that.
TEST(SceneCheckerBoxes, TouchableItemsAreAtLeastAFingertipSquare) {
    const fs::path root = fs::path(testing::TempDir()) / ("scene-touch-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "pic.png", std::ios::binary) << pngBytes(64, 64, 255);
    std::ofstream(root / "a.csb") << scene(
        "", R"({"type": "Sprite", "name": "small", "image": "pic.png", "position": [100, 300]},
               {"type": "Node", "name": "group", "scaleX": 1.5, "scaleY": 1.5, "children": [
               {"type": "Sprite", "name": "big", "image": "pic.png", "position": [250, 300]}]})");
    const AssetChecker files(root.string(), {});
    SceneChecker::Expectations expect;
    // "small" is in the scene from the start but not listed yet, so the check must pass: only
    // listed nodes have to be touchable. 64 * 1.5 = 96 clears the limit of 90.
    expect.touchable = {"group/big"};
    EXPECT_TRUE(SceneChecker(files).check((root / "a.csb").string(), expect));
    // The same file is checked again with one more name, so the new failure can come only from
    // "small".
    expect.touchable = {"group/big", "small"};
    const auto result = SceneChecker(files).check((root / "a.csb").string(), expect);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("'small' is 64 x 64, smaller than a fingertip"), std::string::npos)
        << result.message();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Shadows and choice cards are found by tag: a card group whose second card
// repeats the first one's tag (so one kind can never be chosen), or a shadow
// left without a tag, must be caught; the order of the children is free.
TEST(SceneCheckerTags, ChildrenOfOneNameCarryTheExpectedTags) {
    const fs::path root = fs::path(testing::TempDir()) / ("scene-tags-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "pic.png", std::ios::binary) << pngBytes(16, 16, 255);
    const AssetChecker files(root.string(), {});
    // The tag is passed as text so that an empty one can leave the key out altogether; such a node
    // is reported with tag -1. Otherwise it is written as a bare JSON number.
    auto card = [](const std::string& name, const std::string& tag) {
        return R"({"type": "Sprite", "name": ")" + name + R"(", "image": "pic.png", "position": [340, 300])" +
               (tag.empty() ? "" : ", \"tag\": " + tag) + "}";
    };
    struct Case {
        const char* what;
        std::string children;
        std::string expectedPath;
        // The tags wanted from all nodes at expectedPath together, in ascending order. Repeats
        // count: [1, 1] does not satisfy {1, 2}.
        std::vector<int> tags;
        const char* message;  // empty: the check passes
    };
    const Case cases[] = {
        {"tags in another order", R"({"type": "Node", "name": "group", "children": [)" + card("m", "2") + ", " +
                                      card("m", "1") + "]}",
         "group/m", {1, 2}, ""},
        {"a repeated tag", R"({"type": "Node", "name": "group", "children": [)" + card("m", "1") + ", " +
                               card("m", "1") + "]}",
         "group/m", {1, 2}, "carry the tags [1, 1], not [1, 2]"},
        {"a shadow without a tag", card("yingzi", "") + ", " + card("yingzi", "2"), "yingzi", {1, 2},
         "carry the tags [-1, 2]"},
        {"a card missing", R"({"type": "Node", "name": "group", "children": [)" + card("m", "1") + "]}", "group/m",
         {1, 2}, "carry the tags [1], not [1, 2]"},
    };
    for (const Case& c : cases) {
        // Opening the file again empties it, so each round checks only its own scene.
        std::ofstream(root / "a.csb") << scene("", c.children);
        // Made anew in each round, or the tags asked for under "group/m" would still be demanded
        // in the row that has only "yingzi" nodes.
        SceneChecker::Expectations expect;
        expect.tags[c.expectedPath] = c.tags;
        const auto result = SceneChecker(files).check((root / "a.csb").string(), expect);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(result) << c.what;
        } else {
            ASSERT_FALSE(result) << c.what;
            EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << c.what << ": " << result.message();
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

} // namespace
