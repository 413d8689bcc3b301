#include "engine/studio/SceneFileReader.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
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
        log("scene file %s: node \"%s\": picture \"%s\" could not be loaded; the sprite stays empty", file.c_str(),
            data.name.c_str(), data.file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

Node* makeText(const SceneNodeData& data, const std::string& file)
{
    log("TEMP %s %s", file.c_str(), data.name.c_str());
    return Node::create();
}

Node* makeBitmapText(const SceneNodeData& data, const std::string& file)
{
    log("TEMP %s %s", file.c_str(), data.name.c_str());
    return Node::create();
}

Node* makeParticle(const SceneNodeData& data, const std::string& file)
{
    ParticleSystem* particles = data.file.empty() ? nullptr : ParticleSystem::create(data.file);
    if (!particles) {
        log("scene file %s: node \"%s\": emitter \"%s\" could not be loaded; a plain node stands in", file.c_str(),
            data.name.c_str(), data.file.c_str());
        return Node::create();
    }
    if (!data.autoStart)
        particles->stopSystem();
    return particles;
}

// The engine node for one node of the file, sized by its kind.
Node* makeNode(const SceneNodeData& data, const std::string& file)
{
    switch (data.type) {
    case Type::Node:
        break;
    case Type::Sprite:
        return makeSprite(data, file);
    case Type::Text:
        return makeText(data, file);
    case Type::BitmapText:
        return makeBitmapText(data, file);
    case Type::Particle:
        return makeParticle(data, file);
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
    node.setLocalZOrder(data.zOrder);
}

// The parser bounds the depth, so this recursion is bounded too.
Node* build(const SceneNodeData& data, const std::string& file)
{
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
    auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        log("scene file %s: cannot be read (%s)", file.c_str(), error.message().c_str());
        return nullptr;
    }
    if (bytes > SceneFileParser::kMaxFileBytes) {
        log("scene file %s: %ju bytes, more than the %zu a scene file may have", file.c_str(), uintmax_t(bytes),
            SceneFileParser::kMaxFileBytes);
        return nullptr;
    }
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

Node* SceneFileReader::createNodeFromData(const SceneFileData& data, const std::string& fileName)
{
    Node* root = build(data.root, fileName);
    if (!root)
        log("scene file %s: the root node could not be made", fileName.c_str());
    return root;
}

SceneTimeline* SceneFileReader::createTimeline(const std::string& file)
{
    std::unique_ptr<SceneFileData> data = readFile(file);
    return data ? SceneTimeline::create(data->timeline, file) : nullptr;
}

SceneTimeline* SceneFileReader::createTimelineFromText(std::string_view text, const std::string& fileName)
{
    std::unique_ptr<SceneFileData> data = SceneFileParser::parse(text, fileName);
    return data ? SceneTimeline::create(data->timeline, fileName) : nullptr;
}

} // namespace engine
