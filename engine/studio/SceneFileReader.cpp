/*
 * Turns scene files into node trees, timelines and picture lists. Text from a file passes through
 * readFile(), which finds it and checks its size before parsing; text already in memory goes
 * straight to the parser. build() then walks the parsed nodes from the root down: makeNode() picks
 * a maker for the kind, applyCommon() sets the shared properties, and the children follow. Tree,
 * timeline and picture list are separate results, so asking for each by file name reads and parses
 * the file each time.
 */
#include "engine/studio/SceneFileReader.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileParser.h"
#include "engine/studio/SceneTimeline.h"

namespace engine {

namespace {

using Type = SceneNodeData::Type;

// A picture that cannot be loaded leaves an empty sprite (no texture, size
// 0 x 0) that still holds its name and children.
Node* makeSprite(const SceneNodeData& data, const std::string& file)
{
    Sprite* sprite = data.file.empty() ? nullptr : Sprite::create(data.file);
    if (!sprite) {
        // A missing "image" member was reported by the parser.
        if (!data.file.empty())
            log("scene file %s: node \"%s\": picture \"%s\" could not be loaded; the sprite stays empty", file.c_str(),
                data.name.c_str(), data.file.c_str());
        // Reached both when no picture is named and when loading failed, so the node keeps its
        // place in the tree.
        sprite = Sprite::create();
    }
    return sprite;
}

TextHAlignment alignmentOf(SceneNodeData::Align align)
{
    switch (align) {
    case SceneNodeData::Align::Left: return TextHAlignment::Left;
    case SceneNodeData::Align::Center: return TextHAlignment::Center;
    case SceneNodeData::Align::Right: return TextHAlignment::Right;
    }
    // Reached only for a value outside the three enumerators, since each case above returns.
    return TextHAlignment::Center;
}

// A system-font label; a font that cannot be found falls back to the
// default font of scene files.
Node* makeText(const SceneNodeData& data, const std::string& file)
{
    // Only the width carries a limit. A wrapWidth of 0, the default, means no wrapping and gives
    // an area of 0 x 0.
    const Size area(data.wrapWidth, 0);
    const TextHAlignment align = alignmentOf(data.align);
    Label* label = nullptr;
    if (!data.file.empty()) {
        label = Label::createWithTTF(data.text, data.file, data.fontSize, area, align);
        if (!label)
            log("scene file %s: node \"%s\": font \"%s\" could not be loaded; using the default font", file.c_str(),
                data.name.c_str(), data.file.c_str());
    }
    // Covers a node that names no font, which is not logged, as well as a font that failed, logged
    // above. Text, size, wrapping and alignment stay as the file gave them.
    if (!label)
        label = Label::createWithTTF(data.text, FontCache::kDefaultBoldFontFile, data.fontSize, area, align);
    if (!label) {
        log("scene file %s: node \"%s\": no font for the text; a plain node stands in", file.c_str(),
            data.name.c_str());
        return Node::create();
    }
    return label;
}

// A bitmap-font label; without its font a plain node stands in.
Node* makeBitmapText(const SceneNodeData& data, const std::string& file)
{
    // The data's fontSize is not passed on: only the text and the font file shape this label.
    BitmapLabel* label = data.file.empty() ? nullptr : BitmapLabel::create(data.text, data.file);
    if (!label) {
        if (!data.file.empty())
            log("scene file %s: node \"%s\": bitmap font \"%s\" could not be loaded; a plain node stands in",
                file.c_str(), data.name.c_str(), data.file.c_str());
        return Node::create();
    }
    // Bitmap labels lay out left aligned and unwrapped only.
    if (data.align != SceneNodeData::Align::Left || data.wrapWidth > 0)
        log("scene file %s: node \"%s\": bitmap text is laid out left aligned without wrapping", file.c_str(),
            data.name.c_str());
    return label;
}

Node* makeParticle(const SceneNodeData& data, const std::string& file)
{
    ParticleSystem* particles = data.file.empty() ? nullptr : ParticleSystem::create(data.file);
    if (!particles) {
        if (!data.file.empty())
            log("scene file %s: node \"%s\": emitter \"%s\" could not be loaded; a plain node stands in", file.c_str(),
                data.name.c_str(), data.file.c_str());
        return Node::create();
    }
    // create() is not told about autoStart, so a false value is applied afterwards by stopping the
    // system.
    if (!data.autoStart)
        particles->stopSystem();
    return particles;
}

// The engine node for one node of the file, sized by its kind.
Node* makeNode(const SceneNodeData& data, const std::string& file)
{
    switch (data.type) {
    case Type::Node: break;
    case Type::Sprite: return makeSprite(data, file);
    case Type::Text: return makeText(data, file);
    case Type::BitmapText: return makeBitmapText(data, file);
    case Type::Particle: return makeParticle(data, file);
    }
    Node* node = Node::create();
    if (node)
        node->setContentSize(data.contentSize);
    return node;
}

void applyCommon(Node& node, const SceneNodeData& data)
{
    node.setName(data.name);
    node.setTag(data.tag);
    node.setAnchorPoint(data.anchor);
    node.setPosition(data.position);
    node.setScaleX(data.scaleX);
    node.setScaleY(data.scaleY);
    node.setRotationSkewX(data.rotationSkewX);
    node.setRotationSkewY(data.rotationSkewY);
    node.setOpacity(data.opacity);
    node.setVisible(data.visible);
    node.setColor(data.color);
    // The root is not added to a parent here, so this is the only place its order is set; children
    // also pass theirs to addChild().
    node.setLocalZOrder(data.zOrder);
}

// The parser bounds the depth, so this recursion is bounded too.
Node* build(const SceneNodeData& data, const std::string& file)
{
    // A null here drops the node with its whole branch, while its siblings still load.
    Node* node = makeNode(data, file);
    if (!node)
        return nullptr;
    applyCommon(*node, data);
    for (const SceneNodeData& childData : data.children)
        if (Node* child = build(childData, file))
            node->addChild(child, childData.zOrder);
    return node;
}

} // namespace

std::unique_ptr<SceneFileData> SceneFileReader::readFile(const std::string& file)
{
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        log("scene file %s: not found", file.c_str());
        return nullptr;
    }
    std::error_code error;
    // The size is checked before reading, so an oversized file is never pulled into memory. The
    // error_code form reports failure through error instead of throwing.
    auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        log("scene file %s: cannot be read (%s)", file.c_str(), error.message().c_str());
        return nullptr;
    }
    // The limit is 16 << 20 = 16,777,216 bytes; a file of exactly that size passes, one byte more
    // is refused.
    if (bytes > SceneFileParser::kMaxFileBytes) {
        log("scene file %s: %ju bytes, more than the %zu a scene file may have", file.c_str(), uintmax_t(bytes),
            SceneFileParser::kMaxFileBytes);
        return nullptr;
    }
    // Reads from the resolved path but gives the parser the caller's name, so all log lines for a
    // file show the same name.
    return SceneFileParser::parse(files.getStringFromFile(path), file);
}

Node* SceneFileReader::createNode(const std::string& file)
{
    std::unique_ptr<SceneFileData> data = readFile(file);
    return data ? createNodeFromData(*data, file) : nullptr;
}

Node* SceneFileReader::createNodeFromText(std::string_view text, const std::string& fileName)
{
    std::unique_ptr<SceneFileData> data = SceneFileParser::parse(text, fileName);
    return data ? createNodeFromData(*data, fileName) : nullptr;
}

// Nothing here checks depth, so data not made by the parser must keep within kMaxDepth itself.
// fileName serves only the log; picture and font names are not resolved against it.
Node* SceneFileReader::createNodeFromData(const SceneFileData& data, const std::string& fileName)
{
    Node* root = build(data.root, fileName);
    if (!root)
        log("scene file %s: the root node could not be made", fileName.c_str());
    return root;
}

namespace {
// Visits a node before its children, which gives the file's order. The set answers whether a name
// is new, while the vector keeps the order the set would lose.
void collectPictures(const SceneNodeData& node, std::vector<std::string>& out, std::unordered_set<std::string>& seen)
{
    // The type is tested first because file may also name a font or emitter. insert().second is
    // true only for a new name: sprites a.png, b.png, a.png give a.png, b.png.
    if (node.type == SceneNodeData::Type::Sprite && !node.file.empty() && seen.insert(node.file).second)
        out.push_back(node.file);
    // A bitmap text draws with its font's page pictures.
    if (node.type == SceneNodeData::Type::BitmapText && !node.file.empty())
        if (BitmapFont* font = BitmapFont::getOrLoad(node.file))
            for (const std::string& page : font->getPageFiles())
                if (seen.insert(page).second)
                    out.push_back(page);
    for (const SceneNodeData& child : node.children)
        collectPictures(child, out, seen);
}
} // namespace

std::vector<std::string> SceneFileReader::listPictures(const SceneFileData& data)
{
    std::vector<std::string> pictures;
    std::unordered_set<std::string> seen;
    collectPictures(data.root, pictures, seen);
    // Timeline pictures come after the tree's and share its set: if a sprite uses a.png and the
    // keys name a.png and c.png, only c.png is added.
    if (data.timeline)
        for (const TimelineTrackData& track : data.timeline->tracks)
            if (track.property == TimelineTrackData::Property::Image)
                for (const TimelineTrackData::Keyframe& key : track.keyframes)
                    if (!key.image.empty() && seen.insert(key.image).second)
                        pictures.push_back(key.image);
    return pictures;
}

std::vector<std::string> SceneFileReader::listPictures(const std::string& file)
{
    std::unique_ptr<SceneFileData> data = readFile(file);
    // An empty list can also mean a file without pictures; only the log tells the two apart.
    return data ? listPictures(*data) : std::vector<std::string>{};
}

SceneTimeline* SceneFileReader::createTimeline(const std::string& file)
{
    std::unique_ptr<SceneFileData> data = readFile(file);
    // The timeline pointer may be null when the file has no animation, and it is handed on
    // unchecked, so create() must accept null.
    return data ? SceneTimeline::create(data->timeline, file) : nullptr;
}

SceneTimeline* SceneFileReader::createTimelineFromText(std::string_view text, const std::string& fileName)
{
    std::unique_ptr<SceneFileData> data = SceneFileParser::parse(text, fileName);
    return data ? SceneTimeline::create(data->timeline, fileName) : nullptr;
}

} // namespace engine
