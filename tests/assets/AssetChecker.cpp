/*
 * Checks asset files by decoding or parsing them, and answers with a gtest AssertionResult that
 * names the file and the first fault found. Pictures, property lists, emitters and skeletons go
 * through the engine's own readers, with a LogCapture around them, because what they log supplies
 * the reason or is itself the fault. MP3 frames and .fnt records are walked by hand here. A
 * picture named inside a font, emitter or atlas is looked up beside that file, then under the root
 * and search folders, and goes through the png check in its turn.
 */
#include "tests/assets/AssetChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/files/PropertyListReader.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleFileFormat.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/TextureAtlasParser.h"
#include "tests/support/LogCapture.h"

namespace assettest {

namespace fs = std::filesystem;

namespace {

// The error_code overload answers false for a path that cannot be looked at, where the other one
// would throw.
bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Splits a .fnt line into its record name and key=value pairs; quoted
// values may hold spaces.
std::string parseFntLine(const std::string& line, std::map<std::string, std::string>& fields) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpace();
    std::string record;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        record += line[i++];
    }
    // The line page id=0 file="a b.png" gives the record page and the fields id = 0 and file = a
    // b.png. A word without an equals sign becomes a key with an empty value.
    while (true) {
        skipSpace();
        if (i >= line.size()) {
            break;
        }
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') {
            key += line[i++];
        }
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') {
                    value += line[i++];
                }
                // Steps over the closing quote. An unclosed quote takes the rest of the line and
                // leaves i one past the end, which the tests against size() still take as the end.
                ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                    value += line[i++];
                }
            }
        }
        fields[key] = value;
    }
    return record;
}

// Wants the whole value to be a decimal number: 12px is refused, as strtol stops at the p. A
// missing or empty field leaves out as it was.
bool toInt(const std::map<std::string, std::string>& fields, const std::string& key, long& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtol(it->second.c_str(), &end, 10);
    return end && *end == '\0';
}

} // namespace

AssetChecker::AssetChecker(std::string root, std::vector<std::string> searchPaths)
    : root_(std::move(root)), searchPaths_(std::move(searchPaths)) {}

// Reads the file whole and in binary mode, so offsets and lengths are those on disk. An empty file
// gives true and an empty string; a file that will not open gives false and leaves bytes alone.
bool AssetChecker::readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// The root is tried before the search folders, and those in the order given, so the first match
// wins. An empty answer means not found.
std::string AssetChecker::resolve(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (isFile(fs::path(root_) / name)) {
        return (fs::path(root_) / name).string();
    }
    for (const std::string& folder : searchPaths_) {
        const fs::path candidate = fs::path(root_) / folder / name;
        if (isFile(candidate)) {
            return candidate.string();
        }
    }
    return "";
}

// Names written inside an asset file are looked for next to that file first; resolve is the
// fallback and also answers for an empty name.
std::string AssetChecker::resolveBeside(const std::string& from, const std::string& name) const {
    const fs::path beside = fs::path(from).parent_path() / name;
    if (!name.empty() && isFile(beside)) {
        return beside.string();
    }
    return resolve(name);
}

namespace {

// Decodes a PNG file with the engine's decoder; the reason it gives when
// the file is no picture goes to why.
bool decodePng(const std::string& path, engine::Image& image, std::string& why) {
    std::string bytes;
    if (!AssetChecker::readFile(path, bytes)) {
        why = "cannot be read";
        return false;
    }
    // sizeof counts the literal's closing zero, hence the - 1: 8 bytes are compared. Testing them
    // first turns away other formats, whatever the decoder could make of them.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, sizeof kSignature - 1, kSignature) != 0) {
        why = "is not a PNG";
        return false;
    }
    testsupport::LogCapture log;
    if (!image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        why = "does not decode: " + (log.lines().empty() ? std::string("no reason given") : log.lines().front());
        return false;
    }
    return true;
}

} // namespace

// Leaves width and height untouched when the picture does not decode.
bool AssetChecker::pngSize(const std::string& path, int& width, int& height) {
    engine::Image image;
    std::string why;
    if (!decodePng(path, image, why)) {
        return false;
    }
    width = image.getWidth();
    height = image.getHeight();
    return true;
}

testing::AssertionResult AssetChecker::png(const std::string& path, const PngExpectations& expect) const {
    engine::Image image;
    std::string why;
    if (!decodePng(path, image, why)) {
        return testing::AssertionFailure() << path << " " << why;
    }
    const int w = image.getWidth(), h = image.getHeight();
    // A zero in the expectations leaves that side unchecked.
    if ((expect.width && w != expect.width) || (expect.height && h != expect.height)) {
        return testing::AssertionFailure() << path << " is " << w << "x" << h << ", expected " << expect.width << "x"
                                           << expect.height;
    }
    std::size_t visible = 0, opaque = 0, clear = 0;
    const uint8_t* pixels = image.getData();
    // The walk takes the data as four bytes a pixel with alpha last. A 2 x 2 picture has 16 bytes,
    // with alpha at 3, 7, 11 and 15, and count is 4.
    for (std::size_t i = 3; i < image.getDataLength(); i += 4) {
        visible += pixels[i] > 0;
        opaque += pixels[i] == 255;
        clear += pixels[i] == 0;
    }
    const std::size_t count = image.getDataLength() / 4;
    if (visible == 0) {
        return testing::AssertionFailure() << path << " is fully transparent";
    }
    if (expect.opaque && opaque != count) {
        return testing::AssertionFailure() << path << " has " << (count - opaque) << " pixels that are not opaque";
    }
    // Each pixel must have an alpha from 1 to 254: one fully opaque or fully clear pixel is enough
    // to fail.
    if (expect.translucent && (opaque > 0 || clear > 0)) {
        return testing::AssertionFailure() << path << " should be partly transparent everywhere";
    }
    return testing::AssertionSuccess();
}

// Walks the file from frame header to frame header, each frame's length telling where the next
// must start, and adds up the playing time. A maxSeconds of 0 or less sets no upper limit.
testing::AssertionResult AssetChecker::mp3(const std::string& path, double minSeconds, double maxSeconds) const {
    std::string bytes;
    if (!readFile(path, bytes)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t pos = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        // The tag's size is stored in four bytes of 7 bits each and leaves out the 10-byte tag
        // header. Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the first frame is looked for at
        // byte 267.
        const std::size_t tagSize = (std::size_t(b[6] & 0x7f) << 21) | (std::size_t(b[7] & 0x7f) << 14) |
                                    (std::size_t(b[8] & 0x7f) << 7) | std::size_t(b[9] & 0x7f);
        pos = 10 + tagSize;
    }
    // Kilobits a second by the header's 4-bit index. The zeros at both ends belong to indexes 0
    // and 15, which are refused below before the table is read.
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5 layer III
    // Samples a second by version bits and rate index. The row of zeros belongs to version 1,
    // which is refused below, so it never becomes a divisor.
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    long frames = 0;
    double seconds = 0;
    // A header takes four bytes; one to three bytes left over end the loop and are reported as
    // stray.
    while (pos + 4 <= bytes.size()) {
        const unsigned h1 = b[pos + 1], h2 = b[pos + 2];
        // A header starts with eleven set bits. A text tag after the last frame starts with a
        // letter and fails here too.
        if (b[pos] != 0xFF || (h1 & 0xE0) != 0xE0) {
            return testing::AssertionFailure() << path << ": no frame sync at byte " << pos << " (frame " << frames
                                               << ")";
        }
        const unsigned version = (h1 >> 3) & 3, layer = (h1 >> 1) & 3;
        const unsigned bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            return testing::AssertionFailure() << path << ": invalid layer III header at byte " << pos;
        }
        const bool mpeg1 = version == 3;
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int rate = kRates[version][rateIndex];
        // Whole-number division, as the format rounds down. MPEG-1 at 128 kbit/s and 44100 Hz
        // gives 144 * 128000 / 44100 = 417 bytes, 418 with padding.
        const std::size_t length = (mpeg1 ? 144u : 72u) * static_cast<std::size_t>(bitrate) / rate + padding;
        if (pos + length > bytes.size()) {
            return testing::AssertionFailure() << path << ": the last frame is cut short at byte " << pos;
        }
        pos += length;
        ++frames;
        // An MPEG-1 frame holds 1152 samples, about 26 ms at 44100 Hz; the other versions hold
        // 576.
        seconds += (mpeg1 ? 1152.0 : 576.0) / rate;
    }
    if (pos != bytes.size()) {
        return testing::AssertionFailure() << path << ": " << (bytes.size() - pos) << " stray bytes at the end";
    }
    if (frames < 2) {
        return testing::AssertionFailure() << path << " holds " << frames << " frames";
    }
    if (seconds < minSeconds || (maxSeconds > 0 && seconds > maxSeconds)) {
        return testing::AssertionFailure() << path << " lasts " << seconds << " s, expected " << minSeconds << " to "
                                           << maxSeconds;
    }
    return testing::AssertionSuccess();
}

// Reads the .fnt file line by line, then checks what one record says about another, because the
// records may come in any order. Finally each wanted character must be among the ids.
testing::AssertionResult AssetChecker::font(const std::string& path, const std::string& chars) const {
    std::string text;
    if (!readFile(path, text)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    std::istringstream lines(text);
    std::string line;
    // declared starts at -1, which no number of listed chars equals, so a font without a chars
    // record fails the comparison further down.
    long lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, declared = -1;
    bool haveInfo = false, haveCommon = false;
    std::map<long, std::string> pageFiles;
    std::set<long> ids;
    struct Rect {
        long id, x, y, w, h, page;
    };
    std::vector<Rect> rects;
    std::vector<std::pair<long, long>> kernings;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::map<std::string, std::string> f;
        const std::string record = parseFntLine(line, f);
        if (record.empty()) {
            continue;
        }
        auto bad = [&](const std::string& what) {
            return testing::AssertionFailure() << path << " line " << number << ": " << what;
        };
        if (record == "info") {
            haveInfo = true;
        } else if (record == "common") {
            haveCommon = toInt(f, "lineHeight", lineHeight) && toInt(f, "base", base) && toInt(f, "scaleW", scaleW) &&
                         toInt(f, "scaleH", scaleH) && toInt(f, "pages", pages);
            if (!haveCommon || lineHeight <= 0 || base <= 0 || base > lineHeight) {
                return bad("bad common record");
            }
        } else if (record == "page") {
            long id = 0;
            // Indexing the map adds an empty string for a missing key, so an absent and an empty
            // file name fail alike.
            if (!toInt(f, "id", id) || f["file"].empty()) {
                return bad("bad page record");
            }
            // A repeated page id overwrites the first, so two records with id 0 count as one page
            // below.
            pageFiles[id] = f["file"];
        } else if (record == "chars") {
            if (!toInt(f, "count", declared)) {
                return bad("bad chars record");
            }
        } else if (record == "char") {
            Rect r{};
            long xoffset = 0, yoffset = 0, xadvance = 0;
            if (!toInt(f, "id", r.id) || !toInt(f, "x", r.x) || !toInt(f, "y", r.y) || !toInt(f, "width", r.w) ||
                !toInt(f, "height", r.h) || !toInt(f, "xoffset", xoffset) || !toInt(f, "yoffset", yoffset) ||
                !toInt(f, "xadvance", xadvance) || !toInt(f, "page", r.page)) {
                return bad("bad char record");
            }
            if (!ids.insert(r.id).second) {
                return bad("char " + std::to_string(r.id) + " listed twice");
            }
            if (xadvance <= 0 && r.id != 0) {
                return bad("char " + std::to_string(r.id) + " does not advance");
            }
            rects.push_back(r);
        } else if (record == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!toInt(f, "first", first) || !toInt(f, "second", second) || !toInt(f, "amount", amount)) {
                return bad("bad kerning record");
            }
            // Kept for later, since a kerning line may stand before the chars it names.
            kernings.emplace_back(first, second);
        }
    }
    if (!haveInfo || !haveCommon) {
        return testing::AssertionFailure() << path << " lacks its info or common record";
    }
    if (pages < 1 || static_cast<long>(pageFiles.size()) != pages) {
        return testing::AssertionFailure() << path << " declares " << pages << " pages and lists " << pageFiles.size();
    }
    if (declared != static_cast<long>(rects.size())) {
        return testing::AssertionFailure() << path << " declares " << declared << " chars and lists " << rects.size();
    }
    for (const auto& [id, file] : pageFiles) {
        const std::string page = resolveBeside(path, file);
        int w = 0, h = 0;
        if (page.empty() || !pngSize(page, w, h)) {
            return testing::AssertionFailure() << path << ": page '" << file << "' is missing or not a PNG";
        }
        if (w != scaleW || h != scaleH) {
            return testing::AssertionFailure() << path << ": page '" << file << "' is " << w << "x" << h
                                               << " but the font says " << scaleW << "x" << scaleH;
        }
        auto result = png(page, {});
        if (!result) {
            return result;
        }
    }
    for (const Rect& r : rects) {
        // A char may touch the page's edge: on a page 512 wide, x 500 with width 12 passes and 13
        // does not. A width or height of 0 passes too, as a space may have one.
        if (!pageFiles.count(r.page) || r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > scaleW ||
            r.y + r.h > scaleH) {
            return testing::AssertionFailure() << path << ": char " << r.id << " lies outside its page";
        }
    }
    for (const auto& [first, second] : kernings) {
        if (!ids.count(first) || !ids.count(second)) {
            return testing::AssertionFailure() << path << ": kerning of a char the font lacks";
        }
    }
    // unsigned char keeps bytes from 128 up positive. Each byte is looked up as an id of its own,
    // so a multi-byte UTF-8 character is not matched as one.
    for (unsigned char c : chars) {
        if (!ids.count(c)) {
            return testing::AssertionFailure() << path << " lacks the character '" << c << "'";
        }
    }
    return testing::AssertionSuccess();
}

namespace {

// Reads a property list with the engine's reader; a file it refuses gives
// its reason.
testing::AssertionResult readPlist(const std::string& path, engine::Value& out) {
    std::string bytes;
    if (!AssetChecker::readFile(path, bytes)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    testsupport::LogCapture log;
    // A null value is how the parser's refusal shows here; its first log line, if there is one,
    // gives the reason.
    out = engine::PropertyListReader::parse(bytes, path);
    if (out.isNull()) {
        return testing::AssertionFailure() << path << " is not a property list: "
                                           << (log.lines().empty() ? std::string("empty") : log.lines().front());
    }
    return testing::AssertionSuccess();
}

// Finds the first key of the format an emitter dictionary lacks, or holds
// as the wrong kind of value (a number written as text reads, but no editor
// writes it so).
class KeyCheck {
public:
    // Keeps a reference, so the dictionary has to outlive the check.
    explicit KeyCheck(const engine::ValueMap& dict) : dict_(dict) {}

    // visitSettings calls these methods with the keys and their settings. The setting is ignored,
    // because the question is what the dictionary holds under the key.
    template <class Field>
    void number(const char* key, const Field&) { numeric(key); }
    // Either spelling will do.
    template <class Field>
    void number(const char* key, const char* other, const Field&) { numeric(dict_.count(other) ? other : key); }
    template <class Field>
    void count(const char* key, const Field&) { numeric(key); }
    template <class Field>
    void mode(const char* key, const Field&) { numeric(key); }
    template <class Field>
    void blend(const char* source, const char* destination, const Field&) {
        // A blend setting is spread over two keys, and both have to be there.
        numeric(source);
        numeric(destination);
    }
    template <class Field>
    void text(const char* key, const Field&) { look(key, {engine::Value::Type::String}, "a string"); }

    std::string fault;

private:
    void numeric(const char* key) {
        look(key, {engine::Value::Type::Integer, engine::Value::Type::Double}, "a number");
    }
    void look(const char* key, std::initializer_list<engine::Value::Type> types, const char* what) {
        // The visitor goes on after a fault, so this keeps the first one from being overwritten.
        if (!fault.empty()) {
            return;
        }
        auto it = dict_.find(key);
        if (it == dict_.end()) {
            fault = "'" + std::string(key) + "' is missing";
        } else if (std::find(types.begin(), types.end(), it->second.getType()) == types.end()) {
            fault = "'" + std::string(key) + "' is not " + what;
        }
    }
    const engine::ValueMap& dict_;
};

} // namespace

// Checks in turn that the file is a dictionary, that its keys are complete, that the engine takes
// the values without a remark, and that the emitter would show something. The order matters:
// readFrom and the value checks run once the key check has passed, so a default cannot stand in
// for a missing key.
testing::AssertionResult AssetChecker::particle(const std::string& path) const {
    engine::Value plist;
    if (auto read = readPlist(path, plist); !read) {
        return read;
    }
    if (plist.getType() != engine::Value::Type::Map) {
        return testing::AssertionFailure() << path << ": the root of the property list is not a dictionary";
    }
    const engine::ValueMap& dict = plist.asValueMap();
    // Every setting is written out, so no editor or reader falls back on a
    // default of its own.
    KeyCheck keys(dict);
    const engine::EmitterSettings defaults;
    engine::particlefile::visitSettings(defaults, keys);
    if (!keys.fault.empty()) {
        return testing::AssertionFailure() << path << ": " << keys.fault;
    }
    // The engine takes every value as written: a value it has to correct is
    // logged.
    engine::EmitterConfig config;
    {
        testsupport::LogCapture log;
        config.readFrom(dict, path);
        if (!log.lines().empty()) {
            return testing::AssertionFailure() << log.lines().front();
        }
    }
    if (config.maxParticles < 1 || config.life <= 0) {
        return testing::AssertionFailure() << path << " emits nothing (maxParticles or lifespan)";
    }
    if (config.duration != engine::EmitterConfig::kEndless && config.duration <= 0) {
        return testing::AssertionFailure() << path << ": duration must be -1 or positive";
    }
    for (const engine::Color4F& colour : {config.startColor, config.endColor}) {
        for (float channel : {colour.r, colour.g, colour.b, colour.a}) {
            if (channel < 0 || channel > 1) {
                return testing::AssertionFailure() << path << ": a colour channel lies outside 0..1";
            }
        }
    }
    // Just the start colour needs alpha; an end alpha of 0 is a normal fade-out and passes.
    if (config.startColor.a <= 0) {
        return testing::AssertionFailure() << path << ": particles start invisible";
    }
    if (config.textureFileName.empty()) {
        return testing::AssertionFailure() << path << " names no texture";
    }
    const std::string picture = resolveBeside(path, config.textureFileName);
    if (picture.empty()) {
        return testing::AssertionFailure() << path << ": texture '" << config.textureFileName << "' is missing";
    }
    return png(picture, {});
}

// Expects an array of dictionaries, each with a string id and info, and no id twice. ids may be
// null; it is written only when the whole file passes, in the file's order.
testing::AssertionResult AssetChecker::language(const std::string& path, std::vector<std::string>* ids) const {
    engine::Value plist;
    if (auto read = readPlist(path, plist); !read) {
        return read;
    }
    if (plist.getType() != engine::Value::Type::Vector) {
        return testing::AssertionFailure() << path << ": the root of the property list is not an array";
    }
    std::set<std::string> seen;
    std::vector<std::string> order;
    int index = 0;
    for (const engine::Value& record : plist.asValueVector()) {
        if (record.getType() != engine::Value::Type::Map) {
            return testing::AssertionFailure() << path << ": record " << index << " is not a dictionary";
        }
        // Gives an empty string for a missing key and for a value that is not a string, so the one
        // test for empty covers both along with empty text.
        auto text = [&](const char* key) {
            auto it = record.asValueMap().find(key);
            return it != record.asValueMap().end() && it->second.getType() == engine::Value::Type::String
                       ? it->second.asString()
                       : std::string();
        };
        if (text("id").empty() || text("info").empty()) {
            return testing::AssertionFailure() << path << ": record " << index << " lacks a string id or info";
        }
        if (!seen.insert(text("id")).second) {
            return testing::AssertionFailure() << path << ": id '" << text("id") << "' appears twice";
        }
        order.push_back(text("id"));
        ++index;
    }
    if (order.empty()) {
        return testing::AssertionFailure() << path << " holds no records";
    }
    if (ids) {
        *ids = order;
    }
    return testing::AssertionSuccess();
}

// Follows the chain from the skeleton to the atlas beside it and on to the atlas's image. The
// frame count is asked of the first animation in the first armature.
testing::AssertionResult AssetChecker::skeleton(const std::string& path, int minFrames) const {
    const std::string suffix = "_ske.json";
    // The <= asks for at least one character before the suffix, so the path is more than the bare
    // suffix.
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return testing::AssertionFailure() << path << " is not named like a skeleton (..." << suffix << ")";
    }
    std::string text;
    if (!readFile(path, text)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    // One capture serves both parsers: a line from the skeleton already ends the check at the
    // first test, so a line seen after the atlas parse comes from that.
    testsupport::LogCapture log;
    const auto data = engine::SkeletonParser::parse(text, path);
    if (!data || !log.lines().empty()) {
        return testing::AssertionFailure() << (log.lines().empty() ? path + " does not read" : log.lines().front());
    }
    if (data->armatures.empty() || data->armatures.front().animations.empty()) {
        return testing::AssertionFailure() << path << " has no armature with an animation";
    }
    const engine::ArmatureData& armature = data->armatures.front();
    const engine::AnimationData& first = armature.animations.front();
    if (first.duration < minFrames) {
        return testing::AssertionFailure() << path << ": animation '" << first.name << "' has " << first.duration
                                           << " frames, fewer than " << minFrames;
    }
    // For cat_ske.json the atlas is cat_tex.json in the same folder.
    const std::string atlasPath = path.substr(0, path.size() - suffix.size()) + "_tex.json";
    if (!readFile(atlasPath, text)) {
        return testing::AssertionFailure() << path << ": no atlas " << atlasPath << " beside it";
    }
    const auto atlas = engine::TextureAtlasParser::parse(text, atlasPath);
    if (!atlas || !log.lines().empty()) {
        return testing::AssertionFailure() << (log.lines().empty() ? atlasPath + " does not read" : log.lines().front());
    }
    for (const engine::SkinData& skin : armature.skins) {
        for (const auto& displays : skin.slotDisplays) {
            for (const engine::DisplayData& display : displays) {
                // Each picture a skin shows in a slot has to be a region of the atlas, matched by
                // name.
                if (!atlas->findRegion(display.name)) {
                    return testing::AssertionFailure() << path << ": picture '" << display.name
                                                       << "' is not in the atlas";
                }
            }
        }
    }
    const std::string image = resolveBeside(atlasPath, atlas->imagePath);
    if (image.empty()) {
        return testing::AssertionFailure() << atlasPath << ": image '" << atlas->imagePath << "' is missing";
    }
    return png(image, {});
}

} // namespace assettest
