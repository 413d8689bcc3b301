// Node paths come from scripts (and from the monkey's reports): the parser
// must refuse any text cleanly, and a path it accepts must resolve against
// a tree without a fault, giving a node or a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/NodePath.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static engine::RefPtr<engine::Node> root = [] {
        engine::RefPtr<engine::Node> top(engine::Node::create());
        engine::Node* parent = top.get();
        // A chain of nested names with a few siblings each: "a", "b", "a#2"...
        for (int depth = 0; depth < 6; ++depth) {
            engine::Node* next = nullptr;
            for (int i = 0; i < 3; ++i) {
                engine::Node* child = engine::Node::create();
                child->setName(std::string(1, static_cast<char>('a' + (depth + i) % 3)));
                child->setTag(i);
                parent->addChild(child);
                next = child;
            }
            parent = next;
        }
        return top;
    }();

    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<desktop::NodePath> path = desktop::NodePath::parse(text, error);
    if (!path) {
        check(!error.empty());
        return 0;
    }
    check(!path->getSteps().empty());
    for (const desktop::NodePath::Step& step : path->getSteps())
        check(step.index >= 1);
    desktop::NodePath::Resolution found = path->resolve(root.get());
    check(found.node != nullptr || !found.error.empty());
    check(found.node != root.get());
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
