/*
 * Judges one scene file and answers with a GoogleTest result that carries the first problem found.
 * The text goes through the engine's own parser, then the root is checked, and a walk over the
 * tree tests names and the files nodes use. After that come the caller's wishes: nodes that must
 * exist, tags, boxes on screen and touch sizes, and last the timeline. Nodes are looked up by
 * paths that start below the root and do not name it, and boxes are measured by carrying a node's
 * rectangle up through its parents.
 */
#include "tests/assets/SceneChecker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/base/AffineTransform.h"
#include "engine/studio/SceneFileFormat.h"
#include "engine/studio/SceneFileParser.h"
#include "tests/assets/AssetChecker.h"
#include "tests/support/LogCapture.h"

namespace assettest {

namespace {

using engine::SceneNodeData;
using Type = SceneNodeData::Type;

constexpr float kPi = 3.14159265358979f;

// The first child of each name along a '/'-separated path; the nodes passed
// on the way, root first, go to chain when given.
const SceneNodeData* findPath(const SceneNodeData& root, const std::string& path,
                              std::vector<const SceneNodeData*>* chain = nullptr) {
    // An empty path never enters the loop and gives the root itself, which the tag check relies on
    // for names without a slash.
    const SceneNodeData* node = &root;
    if (chain) {
        chain->push_back(node);
    }
    std::size_t begin = 0;
    // For "panel/icon" the first round takes "panel" and moves begin to 6, the second takes "icon"
    // and sets begin to 10, the length, which ends the loop.
    while (begin < path.size()) {
        const std::size_t slash = path.find('/', begin);
        const std::string step = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        // There is no turning back: if two siblings share a name, only the first one's children
        // are searched, even when the rest of the path exists under the second.
        auto next = std::find_if(node->children.begin(), node->children.end(),
                                 [&](const SceneNodeData& child) { return child.name == step; });
        // A chain that was passed in keeps the nodes reached so far, so callers must drop it when
        // the result is null.
        if (next == node->children.end()) {
            return nullptr;
        }
        node = &*next;
        if (chain) {
            chain->push_back(node);
        }
        begin = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node;
}

// From the node's own space into its parent's, skews included.
engine::AffineTransform toParent(const SceneNodeData& node, float width, float height) {
    // The angles are in degrees. Equal skews make a plain rotation: 90 for both at scale 1 gives a
    // = 0, b = -1, c = 1, d = 0, up to rounding.
    const float kx = node.rotationSkewX * kPi / 180, ky = node.rotationSkewY * kPi / 180;
    engine::AffineTransform local;
    local.a = node.scaleX * std::cos(ky);
    local.b = -node.scaleX * std::sin(ky);
    local.c = node.scaleY * std::sin(kx);
    local.d = node.scaleY * std::cos(kx);
    local.tx = node.position.x;
    local.ty = node.position.y;
    // The anchor point is moved to the origin before scaling and turning, so that these pivot on
    // it. A 100 x 40 node anchored at (0.5, 0.5) is first shifted by (-50, -20).
    return engine::AffineTransform::translation(-node.anchor.x * width, -node.anchor.y * height).then(local);
}

// Sorts its own copy and keeps duplicates, so two lists compare equal as text whatever their
// order: 3, 1, 3 becomes "[1, 3, 3]" and no tags become "[]".
std::string list(std::vector<int> tags) {
    std::sort(tags.begin(), tags.end());
    std::string out;
    for (int t : tags) {
        out += (out.empty() ? "" : ", ") + std::to_string(t);
    }
    return "[" + out + "]";
}

} // namespace

SceneChecker::SceneChecker(const AssetChecker& files) : files_(files) {}

// Even with empty expectations, the root, the names, the files and a timeline that is present are
// still checked.
testing::AssertionResult SceneChecker::check(const std::string& path, const Expectations& expect) const {
    std::string text;
    if (!AssetChecker::readFile(path, text)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    // The engine's reader takes the file whole or says what it had to
    // skip or correct; either way the file is not as the format says.
    std::unique_ptr<engine::SceneFileData> data;
    {
        // The capture lasts only for the parse, while data is declared outside because the later
        // checks need it. Log lines are looked at before the null test, so the reader's own
        // message wins over the general one.
        testsupport::LogCapture log;
        data = engine::SceneFileParser::parse(text, path);
        if (!log.lines().empty()) {
            return testing::AssertionFailure() << log.lines().front();
        }
    }
    if (!data) {
        return testing::AssertionFailure() << path << " is not a scene file";
    }
    const SceneNodeData& root = data->root;
    const float designW = data->designSize.width, designH = data->designSize.height;
    // boxOnRoot leaves the root's own transform out and treats its space as design coordinates, so
    // the root must not be shifted by an anchor.
    if (root.type != Type::Node || root.anchor != engine::Vec2{0, 0}) {
        return testing::AssertionFailure() << path << ": the root must be a Node anchored at (0, 0)";
    }
    if (root.contentSize.width != designW || root.contentSize.height != designH) {
        return testing::AssertionFailure() << path << ": the root's content size must be the design size";
    }

    // Every node: a usable name and the files it uses.
    std::string problem;
    // A std::function, because the lambda has to call itself. The first problem is kept: once it
    // is set, the remaining calls return at once.
    std::function<void(const SceneNodeData&, const std::string&)> walk = [&](const SceneNodeData& node,
                                                                              const std::string& where) {
        if (!problem.empty()) {
            return;
        }
        // findPath splits at slashes, so a node with one in its name could never be reached by a
        // path.
        if (node.name.find('/') != std::string::npos) {
            problem = where + ": a name must not contain '/'";
            return;
        }
        if (engine::scenefile::requiredFileKey(node.type)) {
            const std::string found = files_.resolve(node.file);
            if (found.empty()) {
                problem = where + " uses '" + node.file + "', which is missing";
                return;
            }
            if (node.type == Type::Sprite) {
                // Without expectations, only what png() asks of a picture in general applies;
                // sizes wanted by the manifest belong to its own png cases.
                auto picture = files_.png(found, {});
                if (!picture) {
                    problem = where + ": " + picture.message();
                    return;
                }
            }
        }
        for (const SceneNodeData& child : node.children) {
            walk(child, where + "/" + child.name);
        }
    };
    walk(root, "root");
    if (!problem.empty()) {
        return testing::AssertionFailure() << path << ": " << problem;
    }

    for (const std::string& wanted : expect.nodes) {
        if (!findPath(root, wanted)) {
            return testing::AssertionFailure() << path << " has no node '" << wanted << "'";
        }
    }

    // Items and their shadows, and choice lists, are found by tag.
    for (const auto& [wanted, expectedTags] : expect.tags) {
        // Splits at the last slash: "panel/item" looks for children called "item" under "panel".
        // findPath would stop at the first match, so only the parent comes from it and the
        // children are gathered here.
        const std::size_t slash = wanted.rfind('/');
        const std::string parentPath = slash == std::string::npos ? "" : wanted.substr(0, slash);
        const std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
        const SceneNodeData* parent = findPath(root, parentPath);
        if (!parent) {
            return testing::AssertionFailure() << path << " has no node '" << parentPath << "'";
        }
        std::vector<int> found;
        for (const SceneNodeData& child : parent->children) {
            if (child.name == name) {
                found.push_back(child.tag);
            }
        }
        // Order is free but the count is not: a missing tag or one carried twice fails.
        if (list(found) != list(expectedTags)) {
            return testing::AssertionFailure() << path << ": the nodes '" << wanted << "' carry the tags "
                                               << list(found) << ", not " << list(expectedTags);
        }
    }

    // The box of a node, carried up to the root.
    auto boxOnRoot = [&](const std::string& wanted, engine::Rect& onRoot) -> testing::AssertionResult {
        std::vector<const SceneNodeData*> chain;
        if (!findPath(root, wanted, &chain)) {
            return testing::AssertionFailure() << path << " has no node '" << wanted << "'";
        }
        engine::AffineTransform toRoot;
        engine::Rect box;
        // The test comes before the decrement, so a chain of three visits 2 and then 1, and skips
        // the root at 0.
        for (std::size_t i = chain.size(); i-- > 1;) {
            const SceneNodeData& node = *chain[i];
            // Types other than sprites and plain nodes keep a size of zero, so the screen check
            // sees only the point where they stand.
            float w = 0, h = 0;
            if (node.type == Type::Sprite) {
                int pw = 0, ph = 0;
                AssetChecker::pngSize(files_.resolve(node.file), pw, ph);
                w = static_cast<float>(pw);
                h = static_cast<float>(ph);
            } else if (node.type == Type::Node) {
                w = node.contentSize.width;
                h = node.contentSize.height;
            }
            // Only the wanted node supplies the box; the sizes of its parents serve just to place
            // their anchors.
            if (i == chain.size() - 1) {
                box = engine::Rect(0, 0, w, h);
            }
            // The innermost step goes first. With anchors at zero and no scaling or turning, a
            // node at (10, 0) in a parent at (100, 50) ends up at (110, 50).
            toRoot = toRoot.then(toParent(node, w, h));
        }
        onRoot = toRoot.apply(box);
        return testing::AssertionSuccess();
    };

    // Nodes that must be on screen.
    for (const std::string& wanted : expect.onScreen) {
        engine::Rect onRoot;
        if (testing::AssertionResult found = boxOnRoot(wanted, onRoot); !found) {
            return found;
        }
        // One unit of play on each side keeps float rounding from failing a node flush with the
        // edge: in a design 960 wide, a right edge at 961 passes and 962 fails.
        const float slack = 1;
        if (onRoot.getMinX() < -slack || onRoot.getMinY() < -slack || onRoot.getMaxX() > designW + slack ||
            onRoot.getMaxY() > designH + slack) {
            return testing::AssertionFailure() << path << ": '" << wanted << "' spans (" << onRoot.getMinX() << ", "
                                               << onRoot.getMinY() << ") to (" << onRoot.getMaxX() << ", "
                                               << onRoot.getMaxY() << "), outside the design";
        }
    }

    // What a child drags or taps is at least a fingertip wide and high.
    for (const std::string& wanted : expect.touchable) {
        engine::Rect onRoot;
        if (testing::AssertionResult found = boxOnRoot(wanted, onRoot); !found) {
            return found;
        }
        // Measured after all scales on the way up, so a picture 100 wide under a parent scaled by
        // 0.5 counts as 50.
        if (onRoot.size.width < kFingertip || onRoot.size.height < kFingertip) {
            return testing::AssertionFailure() << path << ": '" << wanted << "' is " << onRoot.size.width << " x "
                                               << onRoot.size.height << ", smaller than a fingertip ("
                                               << kFingertip << " x " << kFingertip << ")";
        }
    }

    // The timeline: what the reader accepts, checked against the tree.
    if (!data->timeline) {
        // A missing timeline is an error only when one was asked for; one that is present is
        // checked below either way.
        return expect.timeline ? testing::AssertionFailure() << path << " has no timeline"
                               : testing::AssertionSuccess();
    }
    const engine::TimelineData& timeline = *data->timeline;
    if (timeline.duration <= 0) {
        return testing::AssertionFailure() << path << ": the timeline needs a positive duration";
    }
    for (const engine::TimelineTrackData& track : timeline.tracks) {
        const std::string where =
            "track " + std::string(engine::scenefile::nameOf(track.property)) + " of '" + track.target + "'";
        // An empty target resolves to the root, so such a track passes this test.
        const SceneNodeData* node = findPath(root, track.target);
        if (!node) {
            return testing::AssertionFailure() << path << ": " << where << " targets a missing node";
        }
        for (const auto& key : track.keyframes) {
            // The last frame itself is allowed: with a duration of 60, a key at 60 passes and one
            // at 61 fails.
            if (key.frame > timeline.duration) {
                return testing::AssertionFailure() << path << ": " << where << " frame " << key.frame
                                                   << " lies past the end";
            }
            // Only image tracks name files, so the keys of other tracks skip this test.
            if (track.property == engine::scenefile::Property::Image &&
                (node->type != Type::Sprite || files_.resolve(key.image).empty())) {
                return testing::AssertionFailure() << path << ": " << where << " frame " << key.frame
                                                   << " shows a picture that is missing or not on a sprite";
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace assettest
