/*
 * Finds a node of the scene from a written path such as "menu/button[tag=3]#2". parse turns the
 * text into steps, or fails with a message that quotes the path. resolve then walks the steps from
 * the root: matchesBelow lists the nodes under the current one that fit a step, and the match with
 * the step's number becomes the start of the next step. '/' looks at any depth below, '>' only at
 * direct children.
 */
#include "desktop/NodePath.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/Node.h"

namespace desktop {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '>';
}

// ']' is here although it starts nothing, so that a stray one, as in "a]b", ends the name and is
// then reported as unexpected.
bool endsName(char c)
{
    return isSeparator(c) || c == '[' || c == ']' || c == '#';
}

// A whole decimal integer, optionally negative, that fits an int.
bool parseInt(const std::string& text, int& out)
{
    if (text.empty() || text == "-")
        return false;
    // from_chars stops at the first character it can't use, so "12x" is caught by ptr falling
    // short of end, and a number too big for an int by ec.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The depth counts from the start node, whose children have 1; the order is the number of entries
// listed before this one.
struct Entry {
    engine::Node* node;
    int depth;
    size_t order;
};

// The subtree below start in drawing order, each node with its depth.
void collect(engine::Node* node, int depth, bool isStart, std::vector<Entry>& out)
{
    // Children with a negative z order are drawn behind their parent and so are listed before it.
    // The first loop stops at the first child that isn't negative, which relies on the list being
    // sorted by z order: with -1, 0 and 2, the node itself comes after the first child. The start
    // node is not listed, so a step can't match the node it starts from.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], depth + 1, false, out);
    if (!isStart)
        out.push_back({node, depth, out.size()});
    for (; i < children.size(); ++i)
        collect(children[i], depth + 1, false, out);
}

bool matches(const engine::Node* node, const NodePath::Step& step)
{
    if (!step.name.empty() && node->getName() != step.name)
        return false;
    return !step.tag || node->getTag() == *step.tag;
}

std::string describe(const NodePath::Step& step)
{
    std::string text = step.name.empty() ? "*" : step.name;
    if (step.tag)
        text += "[tag=" + std::to_string(*step.tag) + "]";
    if (step.index != 1)
        text += "#" + std::to_string(step.index);
    return text;
}

} // namespace

std::optional<NodePath> NodePath::parse(const std::string& text, std::string& error)
{
    NodePath path;
    path.text_ = text;
    size_t at = 0;
    bool childOnly = false;
    // A leading '>' ties the first step to the direct children of the root.
    if (at < text.size() && text[at] == '>') {
        childOnly = true;
        ++at;
    }
    for (;;) {
        Step step;
        step.childOnly = childOnly;
        size_t nameStart = at;
        while (at < text.size() && !endsName(text[at]))
            ++at;
        std::string name = text.substr(nameStart, at - nameStart);
        if (name.empty()) {
            error = "path \"" + text + "\": a name is missing" +
                    (at < text.size() ? " before '" + std::string(1, text[at]) + "'" : " at the end");
            return std::nullopt;
        }
        // An empty name stands for any node in matches and describe, which is why a name left out
        // had to be refused above.
        step.name = name == "*" ? std::string() : name;

        bool haveTag = false;
        bool haveIndex = false;
        // The tag filter and the match number may come in either order, each at most once:
        // "a#2[tag=5]" means the same as "a[tag=5]#2", the second of the nodes that have both the
        // name and the tag.
        while (at < text.size() && !isSeparator(text[at])) {
            if (text[at] == '[') {
                size_t close = text.find(']', at);
                if (close == std::string::npos) {
                    error = "path \"" + text + "\": '[' without ']'";
                    return std::nullopt;
                }
                std::string filter = text.substr(at + 1, close - at - 1);
                int tag = 0;
                if (filter.rfind("tag=", 0) != 0 || !parseInt(filter.substr(4), tag)) {
                    error = "path \"" + text + "\": \"[" + filter + "]\" is not a filter (write [tag=N])";
                    return std::nullopt;
                }
                if (haveTag) {
                    error = "path \"" + text + "\": two tag filters on one name";
                    return std::nullopt;
                }
                haveTag = true;
                step.tag = tag;
                at = close + 1;
            } else if (text[at] == '#') {
                size_t numberStart = ++at;
                while (at < text.size() && !endsName(text[at]))
                    ++at;
                std::string number = text.substr(numberStart, at - numberStart);
                int index = 0;
                if (!parseInt(number, index) || index < 1) {
                    error = "path \"" + text + "\": \"#" + number + "\" is not a match number (1, 2, ...)";
                    return std::nullopt;
                }
                if (haveIndex) {
                    error = "path \"" + text + "\": two match numbers on one name";
                    return std::nullopt;
                }
                haveIndex = true;
                step.index = index;
            } else {
                error = "path \"" + text + "\": unexpected '" + std::string(1, text[at]) + "'";
                return std::nullopt;
            }
        }
        path.steps_.push_back(std::move(step));
        if (at == text.size())
            break;
        // The separator belongs to the step after it: in "a>b" it limits b, not a.
        childOnly = text[at] == '>';
        ++at;
        if (at == text.size()) {
            error = "path \"" + text + "\": a name is missing at the end";
            return std::nullopt;
        }
    }
    return path;
}

std::vector<engine::Node*> NodePath::matchesBelow(engine::Node* root, const Step& step)
{
    std::vector<Entry> entries;
    collect(root, 0, true, entries);
    std::vector<Entry> found;
    for (const Entry& entry : entries)
        if ((!step.childOnly || entry.depth == 1) && matches(entry.node, step))
            found.push_back(entry);
    // Nearer nodes come first, and drawing order decides between nodes of the same depth. A
    // grandchild drawn before a matching child is therefore #2, and the child #1.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    std::vector<engine::Node*> nodes;
    nodes.reserve(found.size());
    for (const Entry& entry : found)
        nodes.push_back(entry.node);
    return nodes;
}

NodePath::Resolution NodePath::resolve(engine::Node* root) const
{
    Resolution result;
    if (!root) {
        result.error = "no scene is running";
        return result;
    }
    engine::Node* at = root;
    std::string where;  // the path so far, for messages
    for (const Step& step : steps_) {
        std::vector<engine::Node*> found = matchesBelow(at, step);
        if (found.size() < static_cast<size_t>(step.index)) {
            // The number is taken off the description because the message gives it at its end: for
            // "a#3" with two matches it reads 'only 2 matches for "a" in the running scene, not
            // #3'.
            Step any = step;
            any.index = 1;
            std::string what = "\"" + describe(any) + "\"";
            std::string place = where.empty() ? "the running scene" : "\"" + where + "\"";
            if (found.empty() && step.childOnly)
                result.error = "no child " + what + " of " + place;
            else if (found.empty())
                result.error = "no node " + what + (where.empty() ? " in " : " under ") + place;
            else
                result.error = "only " + std::to_string(found.size()) + (found.size() == 1 ? " match" : " matches") +
                               " for " + what +
                               (where.empty() ? " in " : " under ") + place + ", not #" +
                               std::to_string(step.index);
            return result;
        }
        // The choice is final: "a/b" fails when the first a has no b below it, even if a second a
        // has one. parse refuses numbers below 1, so the subtraction stays in range.
        at = found[static_cast<size_t>(step.index) - 1];
        if (!where.empty() || step.childOnly)
            where += step.childOnly ? ">" : "/";
        where += describe(step);
    }
    result.node = at;
    return result;
}

} // namespace desktop
