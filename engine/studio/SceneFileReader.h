#pragma once
// Loads the screens laid out in scene files: builds the node tree a file
// describes (plain nodes, sprites, system-font and bitmap-font labels,
// particle emitters, with their names, tags and every node property) and
// makes the timeline that plays the file's stored animation on that tree.
//
// Files are found like every other file of the game (FileUtils). A missing
// or unreadable file, or one that is no scene file, gives null and a log
// line; faults inside a file are logged and loaded as well as they can be
// (see SceneFileParser). A sprite whose picture cannot be loaded stays an
// empty sprite, a particle node whose emitter file is missing is a plain
// node: either way the rest of the file loads and the node keeps its name,
// so code that looks it up finds it.
//
// The loaded root is autoreleased and not started: its timeline plays only
// when asked for (createTimeline, run on the root, gotoFrameAndPlay).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/studio/SceneFileData.h"

namespace engine {

class Node;
class SceneTimeline;

class SceneFileReader {
public:
    // The root of the file's tree; null when the file cannot be loaded.
    static Node* createNode(const std::string& file);
    // The same from a file's text already in memory.
    static Node* createNodeFromText(std::string_view text, const std::string& fileName);
    static Node* createNodeFromData(const SceneFileData& data, const std::string& fileName);

    // The file's timeline, not yet running; a file without one gives an
    // empty timeline (no frames). Null when the file cannot be loaded.
    static SceneTimeline* createTimeline(const std::string& file);
    static SceneTimeline* createTimelineFromText(std::string_view text, const std::string& fileName);

    // The pictures the file's sprites, its bitmap texts' fonts (their
    // pages) and its timeline's picture keys name,
    // each once, in the file's order: what createNode() and the timeline
    // would load, found without building a node or loading a picture.
    // Empty (logged) when the file cannot be loaded.
    static std::vector<std::string> listPictures(const std::string& file);
    static std::vector<std::string> listPictures(const SceneFileData& data);

    // Reads and parses a file; null (logged) when it cannot be loaded.
    static std::unique_ptr<SceneFileData> readFile(const std::string& file);
};

} // namespace engine
