#pragma once
// Looks inside generated content files, through the engine's own readers
// where the game has one, and says what is wrong with them:
// pictures decode, sounds are made of valid MP3 frames, bitmap fonts and
// particle files refer to pages and textures that exist, language files
// have the shape the language manager reads. Names are resolved the way
// the game resolves them: the assets root, then the search-path folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assettest {

class AssetChecker {
public:
    AssetChecker(std::string root, std::vector<std::string> searchPaths);

    // Full path of the file a game file name stands for, or "" when none
    // of the candidate places holds it.
    std::string resolve(const std::string& name) const;
    // The same for a name used inside the file at `from` (page pictures,
    // particle textures): the folder of that file first, then as above.
    std::string resolveBeside(const std::string& from, const std::string& name) const;

    struct PngExpectations {
        int width = 0;   // 0: any
        int height = 0;  // 0: any
        bool opaque = false;
        bool translucent = false;
    };
    // Decodes the whole picture; it must show something (not every pixel
    // fully transparent) and meet the expectations.
    testing::AssertionResult png(const std::string& path, const PngExpectations& expect) const;
    // Reads only the size of a PNG picture; false when it is not one.
    static bool pngSize(const std::string& path, int& width, int& height);

    // Walks every frame from the first to the end of the file.
    testing::AssertionResult mp3(const std::string& path, double minSeconds, double maxSeconds) const;
    // A text .fnt file with its page picture and every char in `chars`.
    testing::AssertionResult font(const std::string& path, const std::string& chars) const;
    // A particle emitter property list with a usable texture.
    testing::AssertionResult particle(const std::string& path) const;
    // A skeletal animation ("..._ske.json") that the engine reads without a
    // complaint, with its atlas ("..._tex.json") beside it: the first
    // armature's first animation lasts at least minFrames, and every picture
    // its skins show is in the atlas, whose image is a picture.
    testing::AssertionResult skeleton(const std::string& path, int minFrames) const;
    // A language file; its ids in file order go to ids when given.
    testing::AssertionResult language(const std::string& path, std::vector<std::string>* ids = nullptr) const;

    static bool readFile(const std::string& path, std::string& bytes);

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
};

} // namespace assettest
