// Automation scripts are files a tester hands the program: the parser must
// refuse any bytes cleanly with a line number, and what it accepts must
// hold only what the runner can do (limits kept, paths resolvable, numbers
// finite), resolving its paths against a small tree without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/ScriptParser.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A tree with repeated names and tags for the paths to find their way in.
engine::Node* sampleTree()
{
    static engine::RefPtr<engine::Node> root = [] {
        engine::RefPtr<engine::Node> top(engine::Node::create());
        for (int i = 0; i < 3; ++i) {
            engine::Node* group = engine::Node::create();
            group->setName(i == 1 ? "wan" : "di");
            group->setTag(i);
            for (int j = 0; j < 3; ++j) {
                engine::Node* item = engine::Node::create();
                item->setName(j == 0 ? "agree" : "mianfen");
                item->setTag(j + 5);
                group->addChild(item);
            }
            top->addChild(group);
        }
        return top;
    }();
    return root.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    std::string text(reinterpret_cast<const char*>(data), size);
    desktop::ScriptParser::Result result = desktop::ScriptParser::parse(text);
    if (!result.ok()) {
        check(result.errorLine > 0 && !result.error.empty());
        check(result.commands.empty());
        return 0;
    }
    int lastLine = 0;
    for (const desktop::ScriptCommand& command : result.commands) {
        check(command.line > lastLine);
        lastLine = command.line;
        check(!command.words.empty());
        check(std::isfinite(command.seconds) && command.seconds >= 0 && command.seconds <= 3600);
        check(std::isfinite(command.point.x) && std::isfinite(command.point.y));
        for (const desktop::NodePath& path : command.paths) {
            check(!path.getSteps().empty());
            desktop::NodePath::Resolution found = path.resolve(sampleTree());
            check(found.node != nullptr || !found.error.empty());
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
