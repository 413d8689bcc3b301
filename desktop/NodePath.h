#pragma once
// A path to a node in the running scene, as scripts write it: names joined
// by '/' (the next name is any descendant of the previous match) or '>' (a
// direct child). Each name may carry a tag filter and a match number:
// "wan/mianfen", "root>bubble[tag=3]", "item#2", "*[tag=7]#2".
//
// Names are looked up breadth first: among the matches of a name, the
// shallowest one wins, and among matches at the same depth the one drawn
// first (the order Node::visit draws: children with a negative z-order
// before their parent, then the parent, then the rest; invisible nodes keep
// their place). "#K" picks the K-th match in that order, counting only the
// nodes that pass the tag filter too. Every step searches below the single
// node the previous step found; there is no backtracking to another match.
//
// Parsing happens when a script is read, so a malformed path is a syntax
// error before anything runs; resolution happens when a command runs.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class NodePath {
public:
    struct Step {
        // Empty means any name ("*").
        std::string name;
        std::optional<int> tag;
        // 1-based.
        int index = 1;
        // True for '>' (a direct child), false for '/' (any descendant).
        bool childOnly = false;
    };

    struct Resolution {
        engine::Node* node = nullptr;
        // Why nothing was found, when node is null.
        std::string error;
    };

    // Null with error set when the text is not a path.
    static std::optional<NodePath> parse(const std::string& text, std::string& error);

    // Searches below root (root itself never matches).
    Resolution resolve(engine::Node* root) const;
    // Every node that the first step matches below root, in lookup order;
    // for tests and for messages.
    static std::vector<engine::Node*> matchesBelow(engine::Node* root, const Step& step);

    const std::string& getText() const { return text_; }
    const std::vector<Step>& getSteps() const { return steps_; }

private:
    std::string text_;
    std::vector<Step> steps_;
};

} // namespace desktop
