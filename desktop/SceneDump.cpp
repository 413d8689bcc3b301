/*
 * Turns a node tree into indented JSON and can store it in a file. write() opens the target and
 * sends it the text from toJson(), which starts the recursion in writeNode() at the root. The
 * root's ancestors are checked once, and from there the visibility is handed down from parent to
 * child.
 */
#include "desktop/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/scene/Node.h"

namespace desktop {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

bool effectivelyVisible(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

void writeString(Writer& writer, const std::string& text)
{
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// parentVisible already covers all the ancestors, so the parent chain isn't walked again for each
// node. A visible child of a hidden parent gets visible true and effectiveVisible false.
void writeNode(Writer& writer, const engine::Node& node, bool parentVisible)
{
    const bool effective = parentVisible && node.isVisible();
    const engine::Size& size = node.getContentSize();
    // The content rectangle starts at the node's own origin; the transform carries it through all
    // the ancestors into world space.
    engine::Rect box = node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));

    writer.StartObject();
    writer.Key("type");
    writeString(writer, SceneDump::typeName(node));
    writer.Key("name");
    writeString(writer, node.getName());
    writer.Key("tag");
    writer.Int(node.getTag());
    writer.Key("box");
    writer.StartObject();
    writer.Key("x");
    writer.Double(box.origin.x);
    writer.Key("y");
    writer.Double(box.origin.y);
    writer.Key("width");
    writer.Double(box.size.width);
    writer.Key("height");
    writer.Double(box.size.height);
    writer.EndObject();
    writer.Key("visible");
    writer.Bool(node.isVisible());
    writer.Key("effectiveVisible");
    writer.Bool(effective);
    writer.Key("opacity");
    writer.Int(node.getOpacity());
    writer.Key("z");
    writer.Int(node.getLocalZOrder());
    writer.Key("children");
    writer.StartArray();
    for (const engine::Node* child : node.getChildren())
        writeNode(writer, *child, effective);
    writer.EndArray();
    writer.EndObject();
}

} // namespace

std::string SceneDump::typeName(const engine::Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "desktop::HostPanel" becomes "HostPanel".
    if (size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

std::string SceneDump::toJson(engine::Node* root)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    // RapidJSON cuts off further digits and doesn't round: 12.3456 is written as 12.345.
    writer.SetMaxDecimalPlaces(3);
    // The root may be part of a larger tree, so hidden ancestors above it still count. A null root
    // gives the document "null".
    if (root)
        writeNode(writer, *root, root->getParent() ? effectivelyVisible(root->getParent()) : true);
    else
        writer.Null();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool SceneDump::write(engine::Node* root, const std::string& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::path target(path);
    // A bare file name has no parent to create. An error in ec isn't reported here; opening the
    // file then fails and sets the message.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << toJson(root);
    // Buffered text may reach the disk only on closing, so the stream is checked after close() to
    // catch a late write error.
    out.close();
    if (!out) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

} // namespace desktop
