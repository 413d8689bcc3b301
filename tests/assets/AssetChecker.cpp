#include "tests/assets/AssetChecker.h"

#include <png.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assettest {

namespace fs = std::filesystem;

namespace {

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

std::string AssetChecker::resolveBeside(const std::string& from, const std::string& name) const {
    const fs::path beside = fs::path(from).parent_path() / name;
    if (!name.empty() && isFile(beside)) {
        return beside.string();
    }
    return resolve(name);
}

bool AssetChecker::pngSize(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

testing::AssertionResult AssetChecker::png(const std::string& path, const PngExpectations& expect) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return testing::AssertionFailure() << path << " is not a PNG: " << image.message;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return testing::AssertionFailure() << path << " does not decode: " << message;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if ((expect.width && w != expect.width) || (expect.height && h != expect.height)) {
        return testing::AssertionFailure() << path << " is " << w << "x" << h << ", expected " << expect.width << "x"
                                           << expect.height;
    }
    std::size_t visible = 0, opaque = 0, clear = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        visible += pixels[i] > 0;
        opaque += pixels[i] == 255;
        clear += pixels[i] == 0;
    }
    const std::size_t count = pixels.size() / 4;
    if (visible == 0) {
        return testing::AssertionFailure() << path << " is fully transparent";
    }
    if (expect.opaque && opaque != count) {
        return testing::AssertionFailure() << path << " has " << (count - opaque) << " pixels that are not opaque";
    }
    if (expect.translucent && (opaque > 0 || clear > 0)) {
        return testing::AssertionFailure() << path << " should be partly transparent everywhere";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult AssetChecker::mp3(const std::string& path, double minSeconds, double maxSeconds) const {
    std::string bytes;
    if (!readFile(path, bytes)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t pos = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        const std::size_t tagSize = (std::size_t(b[6] & 0x7f) << 21) | (std::size_t(b[7] & 0x7f) << 14) |
                                    (std::size_t(b[8] & 0x7f) << 7) | std::size_t(b[9] & 0x7f);
        pos = 10 + tagSize;
    }
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5 layer III
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    long frames = 0;
    double seconds = 0;
    while (pos + 4 <= bytes.size()) {
        const unsigned h1 = b[pos + 1], h2 = b[pos + 2];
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
        const std::size_t length = (mpeg1 ? 144u : 72u) * static_cast<std::size_t>(bitrate) / rate + padding;
        if (pos + length > bytes.size()) {
            return testing::AssertionFailure() << path << ": the last frame is cut short at byte " << pos;
        }
        pos += length;
        ++frames;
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

testing::AssertionResult AssetChecker::font(const std::string& path, const std::string& chars) const {
    std::string text;
    if (!readFile(path, text)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    std::istringstream lines(text);
    std::string line;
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
            if (!toInt(f, "id", id) || f["file"].empty()) {
                return bad("bad page record");
            }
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
    for (unsigned char c : chars) {
        if (!ids.count(c)) {
            return testing::AssertionFailure() << path << " lacks the character '" << c << "'";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult AssetChecker::particle(const std::string& path) const {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        return testing::AssertionFailure() << path << " is not XML: " << parsed.description();
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        return testing::AssertionFailure() << path << " has no plist dictionary";
    }
    std::map<std::string, std::pair<std::string, std::string>> values;  // key -> (type, text)
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) {
            return testing::AssertionFailure() << path << ": key '" << key.text().get() << "' has no value";
        }
        values[key.text().get()] = {value.name(), value.text().get()};
    }
    auto number = [&](const std::string& key, double& out) {
        auto it = values.find(key);
        if (it == values.end() || (it->second.first != "real" && it->second.first != "integer")) {
            return false;
        }
        char* end = nullptr;
        out = std::strtod(it->second.second.c_str(), &end);
        return end && *end == '\0' && std::isfinite(out);
    };
    static const char* const kNumbers[] = {
        "maxParticles", "duration", "emitterType", "particleLifespan", "particleLifespanVariance", "angle",
        "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
        "tangentialAcceleration", "startParticleSize", "finishParticleSize", "startColorRed", "startColorGreen",
        "startColorBlue", "startColorAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
        "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "rotationStart", "rotationEnd",
        "sourcePositionVariancex", "sourcePositionVariancey"};
    std::map<std::string, double> n;
    for (const char* key : kNumbers) {
        if (!number(key, n[key])) {
            return testing::AssertionFailure() << path << ": '" << key << "' is missing or not a number";
        }
    }
    if (n["maxParticles"] < 1 || n["particleLifespan"] <= 0) {
        return testing::AssertionFailure() << path << " emits nothing (maxParticles or lifespan)";
    }
    if (n["duration"] != -1 && n["duration"] <= 0) {
        return testing::AssertionFailure() << path << ": duration must be -1 or positive";
    }
    if (n["emitterType"] != 0 && n["emitterType"] != 1) {
        return testing::AssertionFailure() << path << ": emitterType must be 0 or 1";
    }
    for (const char* key : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                            "finishColorGreen", "finishColorBlue", "finishColorAlpha"}) {
        if (n[key] < 0 || n[key] > 1) {
            return testing::AssertionFailure() << path << ": '" << key << "' outside 0..1";
        }
    }
    if (n["startColorAlpha"] <= 0) {
        return testing::AssertionFailure() << path << ": particles start invisible";
    }
    const auto texture = values.find("textureFileName");
    if (texture == values.end() || texture->second.second.empty()) {
        return testing::AssertionFailure() << path << " names no texture";
    }
    const std::string picture = resolveBeside(path, texture->second.second);
    if (picture.empty()) {
        return testing::AssertionFailure() << path << ": texture '" << texture->second.second << "' is missing";
    }
    return png(picture, {});
}

testing::AssertionResult AssetChecker::language(const std::string& path, std::vector<std::string>* ids) const {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        return testing::AssertionFailure() << path << " is not XML: " << parsed.description();
    }
    const pugi::xml_node array = doc.child("plist").child("array");
    if (!array) {
        return testing::AssertionFailure() << path << ": the root of the property list is not an array";
    }
    std::set<std::string> seen;
    std::vector<std::string> order;
    int index = 0;
    for (pugi::xml_node record = array.first_child(); record; record = record.next_sibling(), ++index) {
        if (std::string(record.name()) != "dict") {
            return testing::AssertionFailure() << path << ": record " << index << " is not a dictionary";
        }
        std::map<std::string, std::string> strings;
        for (pugi::xml_node key = record.child("key"); key; key = key.next_sibling("key")) {
            const pugi::xml_node value = key.next_sibling();
            if (value && std::string(value.name()) == "string") {
                strings[key.text().get()] = value.text().get();
            }
        }
        if (strings["id"].empty() || strings["info"].empty()) {
            return testing::AssertionFailure() << path << ": record " << index << " lacks a string id or info";
        }
        if (!seen.insert(strings["id"]).second) {
            return testing::AssertionFailure() << path << ": id '" << strings["id"] << "' appears twice";
        }
        order.push_back(strings["id"]);
    }
    if (order.empty()) {
        return testing::AssertionFailure() << path << " holds no records";
    }
    if (ids) {
        *ids = order;
    }
    return testing::AssertionSuccess();
}

} // namespace assettest
