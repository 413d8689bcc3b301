/*
 * Parses small manifest texts and checks both outcomes: a manifest that answers look-ups, or an
 * empty result with one exact error message. Errors tied to a statement carry its line number.
 * Faults of the table as a whole, such as no module at all or an undeclared dependency, carry
 * none.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/layering/LayerManifest.h"

using layering::LayerManifest;

TEST(LayerManifestTest, ReadsModulesFoldersAndPatterns)
{
    std::string error;
    auto manifest = LayerManifest::parse("# comment\n"
                                         "module base folders base deps\n"
                                         "module core folders scene actions deps base   # trailing\n"
                                         "game app steps\nshell desktop\ntools tools\n"
                                         "format engine/*/*Format.h\nsdl-allowed engine/render/Old.h\n",
                                         error);
    // The look-ups below dereference the manifest, so a failed parse has to end the test here.
    ASSERT_TRUE(manifest) << error;
    // Folders are looked up without their "engine/" prefix, and any folder of a module leads to
    // it: "actions" is the second one of core.
    const auto* core = manifest->findModuleOfFolder("actions");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->name, "core");
    // The word "trailing" after the hash must not turn into a second dependency.
    EXPECT_EQ(core->deps, (std::set<std::string>{"base"}));
    // A folder seen only in an sdl-allowed path belongs to no module.
    EXPECT_EQ(manifest->findModuleOfFolder("render"), nullptr);
    EXPECT_EQ(manifest->getGameFolders(), (std::vector<std::string>{"app", "steps"}));
    EXPECT_TRUE(manifest->isFormatHeader("engine/studio/SceneFileFormat.h"));
    // '*' stays inside one folder.
    EXPECT_FALSE(manifest->isFormatHeader("engine/studio/detail/SceneFileFormat.h"));
    EXPECT_FALSE(manifest->isFormatHeader("engine/studio/SceneFileParser.h"));
    EXPECT_EQ(manifest->getSdlAllowed().count("engine/render/Old.h"), 1u);
}

TEST(LayerManifestTest, RefusesATableItCannotTrust)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "manifest: no engine module declared"},
        {"module base folders base\nmodules core folders scene\n", "manifest line 2: unknown statement \"modules\""},
        {"module\n", "manifest line 1: module without a name"},
        {"module base deps\n", "manifest line 1: module base has no folders"},
        {"module base base\n", "manifest line 1: unexpected word \"base\" after module base"},
        {"module base folders base\nmodule base folders other\n", "manifest line 2: module base declared twice"},
        {"module base folders base\nmodule core folders scene base\n", "manifest line 2: engine/base claimed by two "
                                                                       "modules"},
        {"module core folders scene deps render\n", "manifest: module core depends on undeclared module render"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(LayerManifest::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
