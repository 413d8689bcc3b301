/*
 * Checks the layering rules in two ways: single texts handed to the checker under an invented
 * path, and a small source tree in a temporary folder that the checker walks itself. Nearly all of
 * it shares one fixture manifest, so changing a module's dependencies there shifts what the tables
 * below may expect. The table tests compare complete report lines, wording included, while the
 * tree tests look at file and line or at the error text. In the tree tests run() has to come
 * first, since it fills the violations and the file count that are read afterwards.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/layering/LayerManifest.h"
#include "tools/layering/LayeringChecker.h"

using layering::LayeringChecker;
using layering::LayerManifest;

namespace fs = std::filesystem;

namespace {

// A small engine: base <- render <- core (scene, actions) <- studio, with
// one internal header in render and one format header in studio.
const char* const kManifest = R"(
module base folders base deps
module render folders render deps base
module core folders scene actions deps base render
module studio folders studio deps base core
game app steps
shell desktop
server servers
tools tools
format engine/*/*Format.h
)";

LayerManifest fixtureManifest()
{
    std::string error;
    auto manifest = LayerManifest::parse(kManifest, error);
    // The ASSERT macros return without a value and so do not compile in a function that returns
    // one. The failure is recorded here instead, and the next line hands back an empty manifest
    // rather than dereferencing nothing.
    EXPECT_TRUE(manifest) << error;
    return manifest ? *manifest : LayerManifest();
}

// Runs one text through a new checker and returns its reports as printed. Nothing carries over
// from one table row to the next.
std::vector<std::string> check(const std::string& path, const std::string& text)
{
    // The root need not exist, because the text is passed in and the path is judged by its folders
    // alone. From engine/scene/Node.cpp, "../../steps/Step.h" leads to steps/Step.h and so counts
    // as game code.
    LayeringChecker checker("/nonexistent", fixtureManifest());
    checker.checkFile(path, text);
    std::vector<std::string> found;
    for (const auto& violation : checker.getViolations())
        found.push_back(violation.describe());
    return found;
}

struct BadInclude {
    const char* what;
    // Relative to the root; its folders decide which rules apply, so engine/scene/Node.cpp is held
    // to what module core may include.
    const char* file;
    const char* text;
    const char* expected; // the whole report line
};

const BadInclude kBadIncludes[] = {
    {"engine to game", "engine/scene/Node.cpp", "#include \"app/App.h\"\n",
     "engine/scene/Node.cpp:1: #include \"app/App.h\": engine code never includes game, desktop, tools or test "
     "code"},
    {"engine to game by a relative path", "engine/scene/Node.cpp", "#include \"../../steps/Step.h\"\n",
     "engine/scene/Node.cpp:1: #include \"../../steps/Step.h\": engine code never includes game, desktop, tools "
     "or test code"},
    {"engine to desktop", "engine/render/Renderer.h", "#pragma once\n#include \"desktop/Host.h\"\n",
     "engine/render/Renderer.h:2: #include \"desktop/Host.h\": engine code never includes game, desktop, tools or "
     "test code"},
    {"engine to tools", "engine/base/Vec2.h", "#include <tools/gen/Gen.h>\n",
     "engine/base/Vec2.h:1: #include <tools/gen/Gen.h>: engine code never includes game, desktop, tools or test "
     "code"},
    {"undeclared module", "engine/render/Texture.cpp",
     "// Textures.\n#include \"engine/base/Vec2.h\"\n#include \"engine/scene/Node.h\"\n",
     "engine/render/Texture.cpp:3: #include \"engine/scene/Node.h\": engine module render does not link "
     "pf_engine_core: an engine module includes only itself and the modules in its DEPS"},
    {"a dependency's dependency is not declared", "engine/studio/Reader.cpp", "#include \"engine/render/Image.h\"\n",
     "engine/studio/Reader.cpp:1: #include \"engine/render/Image.h\": engine module studio does not link "
     "pf_engine_render: an engine module includes only itself and the modules in its DEPS"},
    {"folder of no module", "engine/base/Log.cpp", "#include \"engine/newthing/Thing.h\"\n",
     "engine/base/Log.cpp:1: #include \"engine/newthing/Thing.h\": engine module base does not link "
     "engine/newthing/: an engine module includes only itself and the modules in its DEPS"},
    {"detail header from the game", "app/App.cpp", "#include \"engine/render/detail/Gl.h\"\n",
     "app/App.cpp:1: #include \"engine/render/detail/Gl.h\": engine/render/detail/ is internal to engine module "
     "render"},
    {"detail header from a module that links it", "engine/scene/Node.cpp", "#include \"engine/render/detail/Gl.h\"\n",
     "engine/scene/Node.cpp:1: #include \"engine/render/detail/Gl.h\": engine/render/detail/ is internal to engine "
     "module render"},
    {"detail header from the desktop", "desktop/Host.cpp", "#include \"engine/render/detail/Gl.h\"\n",
     "desktop/Host.cpp:1: #include \"engine/render/detail/Gl.h\": engine/render/detail/ is internal to engine "
     "module render"},
    {"game to desktop", "steps/Step.cpp", "#include \"desktop/Host.h\"\n",
     "steps/Step.cpp:1: #include \"desktop/Host.h\": game code includes the engine and the game only"},
    {"game to tools", "app/App.cpp", "#include \"tools/gen/Gen.h\"\n",
     "app/App.cpp:1: #include \"tools/gen/Gen.h\": game code includes the engine and the game only"},
    {"game to tests", "app/App.cpp", "#include \"tests/support/Fixture.h\"\n",
     "app/App.cpp:1: #include \"tests/support/Fixture.h\": game code includes the engine and the game only"},
    {"desktop to tools", "desktop/Host.cpp", "#include \"tools/gen/Gen.h\"\n",
     "desktop/Host.cpp:1: #include \"tools/gen/Gen.h\": desktop code includes the engine, the game, the desktop "
     "and the servers only"},
    {"server to game", "servers/Server.cpp", "#include \"app/App.h\"\n",
     "servers/Server.cpp:1: #include \"app/App.h\": a server includes the engine and the servers only"},
    {"server to desktop", "servers/Server.cpp", "#include \"desktop/Host.h\"\n",
     "servers/Server.cpp:1: #include \"desktop/Host.h\": a server includes the engine and the servers only"},
    {"tools to an engine header that is no format", "tools/gen/Gen.cpp", "#include \"engine/base/Vec2.h\"\n",
     "tools/gen/Gen.cpp:1: #include \"engine/base/Vec2.h\": tools include the tools and the engine's format headers "
     "(engine/*/*Format.h) only"},
    {"tools to the game", "tools/gen/Gen.cpp", "#include \"app/App.h\"\n",
     "tools/gen/Gen.cpp:1: #include \"app/App.h\": tools include the tools and the engine's format headers "
     "(engine/*/*Format.h) only"},
    {"format header pulling in the engine", "engine/studio/SceneFileFormat.h",
     "#pragma once\n#include <cstdint>\n#include \"engine/base/Vec2.h\"\n",
     "engine/studio/SceneFileFormat.h:3: #include \"engine/base/Vec2.h\": a format header includes only other "
     "format headers, so the tools that read it need no engine"},
    {"SDL in a public engine header", "engine/render/Window.h", "#pragma once\n#include <SDL2/SDL_video.h>\n",
     "engine/render/Window.h:2: #include <SDL2/SDL_video.h>: public engine headers keep SDL out: forward-declare "
     "the SDL types, or move the header under the module's detail/"},
    {"file in a folder of no module", "engine/newthing/Thing.cpp", "#include \"engine/base/Vec2.h\"\n",
     "engine/newthing/Thing.cpp: engine/newthing/ belongs to no engine module: name it in a "
     "panfeast_engine_module()"},
};

class BadIncludeTest : public testing::TestWithParam<BadInclude> {};

TEST_P(BadIncludeTest, IsReportedWithFileLineAndRule)
{
    const BadInclude& c = GetParam();
    // Comparing with a list of one also fails when a lawful include in the same text is reported.
    EXPECT_EQ(check(c.file, c.text), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(LayeringCheckerTest, BadIncludeTest, testing::ValuesIn(kBadIncludes),
                         [](const testing::TestParamInfo<BadInclude>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so "engine to game" becomes
                             // "engine_to_game". Two descriptions that differ only in punctuation
                             // or blanks would collide.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             // The cast matters because isalnum() is undefined for negative
                             // values, which a plain char may hold.
                             return name;
                         });

// No expected text here: a good row is one that yields no report at all.
struct GoodInclude {
    const char* what;
    const char* file;
    const char* text;
};

// These are the near neighbours of the bad rows, there to show that a rule does not reach too far.
// SDL is refused in engine/render/Window.h but passes in a source file and under detail/.
// TimelineFormat.h exists nowhere, yet it passes because its path fits the manifest's format
// pattern. The manifest has no entry for tests/, and files there may still include anything.
const GoodInclude kGoodIncludes[] = {
    {"own module", "engine/render/Texture.cpp", "#include \"engine/render/Renderer.h\"\n"},
    {"own module's detail header", "engine/render/detail/Gl.cpp", "#include \"engine/render/detail/Gl.h\"\n"},
    {"detail header from the module's public code", "engine/render/Texture.cpp",
     "#include \"engine/render/detail/Gl.h\"\n"},
    {"sibling folder of the same module", "engine/actions/Move.cpp", "#include \"engine/scene/Node.h\"\n"},
    {"declared dependency", "engine/scene/Node.h", "#include \"engine/render/Renderer.h\"\n"},
    {"SDL in a source file", "engine/render/Renderer.cpp", "#include <SDL2/SDL.h>\n#include <SDL_mixer.h>\n"},
    {"SDL in a detail header", "engine/render/detail/Sdl.h", "#include <SDL2/SDL.h>\n"},
    {"commented out", "engine/scene/Node.cpp",
     "// #include \"app/App.h\"\n/* #include \"app/App.h\"\n   #include \"desktop/Host.h\" */\n"},
    {"game to engine and game", "steps/Step.cpp",
     "#include \"engine/studio/Reader.h\"\n#include \"app/App.h\"\n#include <vector>\n"},
    {"desktop to engine, game and desktop", "desktop/Host.cpp",
     "#include \"engine/base/Vec2.h\"\n#include \"app/App.h\"\n#include \"desktop/Host.h\"\n#include <SDL2/SDL.h>\n"},
    {"desktop to a server", "desktop/Host.cpp", "#include \"servers/Server.h\"\n"},
    {"server to engine and servers", "servers/Server.cpp",
     "#include \"engine/base/Vec2.h\"\n#include \"servers/Server.h\"\n#include <httplib.h>\n"},
    {"tools to tools and a format header", "tools/gen/Gen.cpp",
     "#include \"tools/gen/Canvas.h\"\n#include \"engine/studio/SceneFileFormat.h\"\n#include <cairo.h>\n"},
    {"format header to format header", "engine/studio/SceneFileFormat.h",
     "#pragma once\n#include \"engine/studio/TimelineFormat.h\"\n"},
    {"tests may reach anything", "tests/engine/render/GlTest.cpp",
     "#include \"engine/render/detail/Gl.h\"\n#include \"desktop/Host.h\"\n"},
};

class GoodIncludeTest : public testing::TestWithParam<GoodInclude> {};

TEST_P(GoodIncludeTest, PassesTheCheck)
{
    // On a failure the comparison prints the unwanted reports themselves.
    EXPECT_EQ(check(GetParam().file, GetParam().text), std::vector<std::string>{});
}

// The names are built by the same rule as for the bad rows, so descriptions must stay unique
// within this table too.
INSTANTIATE_TEST_SUITE_P(LayeringCheckerTest, GoodIncludeTest, testing::ValuesIn(kGoodIncludes),
                         [](const testing::TestParamInfo<GoodInclude>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The same rules over a tree on disk, the way the layering test runs.
class LayeringTreeTest : public testing::Test {
protected:
    // Writes a tree without a single violation, anew for every test. Each folder the fixture
    // manifest names gets at least one file, since run() fails when a declared folder is missing.
    void SetUp() override
    {
        write("engine/base/Vec2.h", "#pragma once\n#include <cmath>\n");
        // Quoted includes are looked up next to the file first: this one is
        // ours, not SDL's.
        write("engine/render/SDLGlue.h", "#pragma once\n");
        write("engine/render/Renderer.h", "#pragma once\n#include \"engine/base/Vec2.h\"\n#include \"SDLGlue.h\"\n");
        // The SDL include is allowed here only because the header lies under detail/.
        write("engine/render/detail/Gl.h", "#pragma once\n#include <SDL2/SDL_opengl.h>\n");
        // "detail/Gl.h" is found next to the including file and so means
        // engine/render/detail/Gl.h, which render itself may use.
        write("engine/render/Renderer.cpp", "#include \"engine/render/Renderer.h\"\n#include \"detail/Gl.h\"\n");
        write("engine/scene/Node.h", "#pragma once\n#include \"engine/render/Renderer.h\"\n");
        write("engine/actions/Move.cpp", "#include \"engine/scene/Node.h\"\n");
        write("engine/studio/SceneFileFormat.h", "#pragma once\n#include <cstdint>\n");
        write("engine/studio/Reader.cpp",
              "#include \"engine/studio/SceneFileFormat.h\"\n#include \"engine/scene/Node.h\"\n");
        // Would be an engine-to-game violation if it were read as source. It shows that files are
        // picked by kind, and it stays out of the file count.
        write("engine/studio/CMakeLists.txt", "#include \"app/App.h\" is no C++\n");
        write("app/App.h", "#pragma once\n#include \"engine/scene/Node.h\"\n");
        write("steps/Step.cpp", "#include \"app/App.h\"\n");
        write("desktop/Host.cpp", "#include \"app/App.h\"\n#include \"servers/Server.h\"\n");
        write("servers/Server.h", "#pragma once\n#include \"engine/base/Vec2.h\"\n");
        write("tools/gen/Gen.cpp", "#include \"engine/studio/SceneFileFormat.h\"\n");
    }

    void write(const std::string& path, const std::string& text) const { tree_.write(path, text); }

    // Must stay declared before root_, which is initialised from it: members are built in the
    // order of their declaration.
    testsupport::TempFolder tree_{"pf-layering"};
    const fs::path& root_ = tree_.path();
};

TEST_F(LayeringTreeTest, CleanTreePassesAndEveryFolderIsRead)
{
    LayeringChecker checker(root_, fixtureManifest());
    std::string error;
    ASSERT_TRUE(checker.run(error)) << error;
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(checker.getViolations().empty()) << checker.getViolations().front().describe();
    // SetUp() writes fifteen files, and all but CMakeLists.txt count. A source file added there
    // has to raise this number; without the check, a folder skipped by the walk would look like a
    // folder in order.
    EXPECT_EQ(checker.getFilesRead(), 14);
}

TEST_F(LayeringTreeTest, BadIncludesAnywhereInTheTreeAreAllReported)
{
    // Only the second line breaks a rule; a source file may include its own header.
    write("engine/scene/Node.cpp", "#include \"engine/scene/Node.h\"\n#include \"app/App.h\"\n");
    write("engine/render/Texture.cpp", "#include \"engine/scene/Node.h\"\n");
    write("app/Menu.cpp", "\n#include \"engine/render/detail/Gl.h\"\n");
    write("engine/extra/Extra.h", "#pragma once\n");

    LayeringChecker checker(root_, fixtureManifest());
    std::string error;
    // run() returns true although the tree has violations. Its result only tells whether the tree
    // could be checked, so a caller has to look at getViolations() as well.
    ASSERT_TRUE(checker.run(error)) << error;
    std::vector<std::string> where;
    for (const auto& violation : checker.getViolations())
        where.push_back(violation.file + ":" + std::to_string(violation.line));
    // The comparison depends on order: reports are expected sorted by path, not in the order in
    // which the files were written above.
    EXPECT_EQ(where, (std::vector<std::string>{"app/Menu.cpp:2", "engine/extra/Extra.h:0",
                                               "engine/render/Texture.cpp:1", "engine/scene/Node.cpp:2"}));
}

TEST_F(LayeringTreeTest, MissingFolderIsAnErrorNotAPass)
{
    // A wrong root or a folder renamed without the build knowing must not
    // read as "nothing breaks the layering".
    struct Case {
        const char* manifest;
        const char* error;
    };
    // Each manifest names folders that SetUp() creates plus one that it does not, so the missing
    // one is the only possible cause of the error.
    const Case cases[] = {
        {"module base folders base\nmodule gone folders gone\ngame app\n",
         "engine/gone/ of module gone does not exist"},
        {"module base folders base\ngame app promotion\n", "promotion/ does not exist"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto manifest = LayerManifest::parse(c.manifest, error);
        // Parsing has to succeed, as the parser sees only the text; whether the folders exist
        // comes out in run().
        ASSERT_TRUE(manifest) << error;
        LayeringChecker checker(root_, *manifest);
        EXPECT_FALSE(checker.run(error)) << c.manifest;
        // Only the telling part of the message is compared, so the text around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    std::string error;
    // Here the manifest is the usual one and the root itself is missing; only the failure is
    // checked, not its wording.
    LayeringChecker elsewhere(root_ / "nowhere", fixtureManifest());
    EXPECT_FALSE(elsewhere.run(error));
}

} // namespace
