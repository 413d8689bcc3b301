/*
 * Turns the JSON text of a texture atlas into a TextureAtlasData, all or nothing: the first fault
 * ends the parse with one log line and a null result. The string overload only forwards to the one
 * taking a pointer and a size, which reads the picture's own fields and then hands each SubTexture
 * entry to readRegion. The field readers are all given the same error string, and that string is
 * what gets logged. Regions are appended in file order while the index records each one's position
 * under its name.
 */
#include "engine/skeleton/TextureAtlasParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/skeleton/JsonFieldReader.h"

namespace engine {

namespace {

bool readRegion(const rapidjson::Value& item, TextureAtlasData::Region& region, std::string& error)
{
    JsonFieldReader r(item, "SubTexture", error);
    if (!r.isObject())
        return r.fail("an entry is not an object");
    if (!r.requireString("name", region.name))
        return false;
    // The name is known from here on, so a second reader puts it into the messages about the
    // remaining fields.
    JsonFieldReader named(item, "SubTexture '" + region.name + "'", error);
    for (const char* key : {"x", "y", "width", "height"})
        if (!named.has(key))
            return named.fail(std::string("\"") + key + "\" is missing");
    // -1 marks a frame size the file leaves out. The checks below ask has() to tell it from a
    // negative number in the file, then replace it: a region 40 wide without frameWidth gets a
    // frameWidth of 40, while a written 0 stays 0.
    region.frameWidth = -1;
    region.frameHeight = -1;
    if (!named.readNumber("x", region.x) || !named.readNumber("y", region.y) ||
        !named.readNumber("width", region.width) || !named.readNumber("height", region.height) ||
        !named.readNumber("frameX", region.frameX) || !named.readNumber("frameY", region.frameY) ||
        !named.readNumber("frameWidth", region.frameWidth) || !named.readNumber("frameHeight", region.frameHeight) ||
        !named.readBool("rotated", region.rotated))
        return false;
    if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0)
        return named.fail("negative position or size");
    if (named.has("frameWidth") && region.frameWidth < 0)
        return named.fail("negative frame size");
    if (named.has("frameHeight") && region.frameHeight < 0)
        return named.fail("negative frame size");
    if (region.frameWidth < 0)
        region.frameWidth = region.width;
    if (region.frameHeight < 0)
        region.frameHeight = region.height;
    return true;
}

} // namespace

std::shared_ptr<TextureAtlasData> TextureAtlasParser::parse(const char* data, std::size_t size,
                                                            const std::string& source)
{
    const char* name = source.empty() ? "<bytes>" : source.c_str();
    rapidjson::Document document;
    // Null data is parsed as empty text, which ends as a parse error. The iterative flag keeps
    // deep nesting off the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(data ? data : "", data ? size : 0);
    if (document.HasParseError()) {
        log("texture atlas: %s: not JSON (%s at byte %zu)", name, rapidjson::GetParseError_En(document.GetParseError()),
            document.GetErrorOffset());
        return nullptr;
    }
    std::string error;
    auto atlas = std::make_shared<TextureAtlasData>();
    JsonFieldReader root(document, "", error);
    const rapidjson::Value* regions = nullptr;
    bool ok = root.isObject() || root.fail("the top level is not an object");
    ok = ok && root.readString("name", atlas->name) && root.requireString("imagePath", atlas->imagePath) &&
         root.readNumber("width", atlas->width) && root.readNumber("height", atlas->height) &&
         root.readNumber("scale", atlas->scale) && root.getArray("SubTexture", regions);
    if (ok && (atlas->width < 0 || atlas->height < 0))
        ok = root.fail("negative image size");
    // Written as a negated comparison so that a NaN would be refused as well.
    if (ok && !(atlas->scale > 0))
        ok = root.fail("\"scale\" must be above 0");
    if (ok && regions) {
        for (const rapidjson::Value& item : regions->GetArray()) {
            TextureAtlasData::Region region;
            if (!readRegion(item, region, error)) {
                ok = false;
                break;
            }
            // The index takes the position the region is about to get, so this must run before the
            // push_back. emplace leaves an existing entry alone and reports false, which is how a
            // repeated name is found.
            if (!atlas->index.emplace(region.name, atlas->regions.size()).second) {
                ok = root.fail("a second SubTexture named '" + region.name + "'");
                break;
            }
            atlas->regions.push_back(std::move(region));
        }
    }
    if (!ok) {
        log("texture atlas: %s: %s", name, error.c_str());
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<TextureAtlasData> TextureAtlasParser::parse(const std::string& text, const std::string& source)
{
    return parse(text.data(), text.size(), source);
}

} // namespace engine
