#include "desktop/MonkeyGestureFinder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Rect.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloUIView.h"
#include "interaction/KeloDropView.h"
#include "interaction/KeloListIconView.h"
#include "interaction/KeloListView.h"
#include "interaction/KeloToolView.h"

namespace desktop {

namespace {

using Gesture = MonkeyGestureFinder::Gesture;

// The button bar's next button.
constexpr const char* kNextName = "bar_next";
// A step's own button that moves on once the child is done (the dessert's).
constexpr const char* kSureName = "sure";
// Shelf children that are neither tapped nor dragged.
bool isShelfDecoration(const std::string& name)
{
    return name == "yingzi" || name == "noclick" || name == "bg";
}
// A node whose box covers this share of the window is a backdrop.
constexpr float kBackdropShare = 0.6f;
// Checkpoints of a rub line: at most this opacity, at least this many.
constexpr int kCheckpointOpacity = 1;
constexpr size_t kMinCheckpoints = 3;
// A checkpoint's box is at most this share of its line's.
constexpr float kCheckpointShare = 0.1f;
// Once the working point of a dragged tool is known, it is offered this
// many times more beside the five candidates: 16 strokes in 20 use it.
constexpr size_t kKnownPointShare = 15;

engine::Rect worldBox(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 centreOf(const engine::Rect& box)
{
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

bool inside(const engine::Vec2& p, const engine::Size& window)
{
    return p.x >= 0 && p.y >= 0 && p.x < window.width && p.y < window.height;
}

bool contains(const engine::Rect& box, const engine::Vec2& p)
{
    return p.x >= box.origin.x && p.y >= box.origin.y && p.x <= box.origin.x + box.size.width &&
           p.y <= box.origin.y + box.size.height;
}

// Where a node stands (its anchor), in window points.
engine::Vec2 worldPosition(engine::Node* node)
{
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

bool isShown(engine::Node* node)
{
    for (engine::Node* at = node; at; at = at->getParent())
        if (!at->isVisible())
            return false;
    return true;
}

bool isAncestor(engine::Node* ancestor, engine::Node* node)
{
    for (engine::Node* at = node; at; at = at->getParent())
        if (at == ancestor)
            return true;
    return false;
}

// A guide hand of the effect layer: a direct child of one of the root's
// children (the layers), found by name.
engine::Node* findHand(engine::Node* root, const char* name)
{
    if (!root)
        return nullptr;
    for (engine::Node* layer : root->getChildren())
        if (engine::Node* hand = layer->getChildByName(name))
            if (isShown(hand))
                return hand;
    return nullptr;
}

// A pressable-looking node, as the plain monkey aims at: shown, a sprite
// or menu item with a size, its centre in the window, not a backdrop.
struct Pressable {
    engine::Node* node;
    engine::Rect box;
};

// Everything worth reading in one walk of the shown tree.
struct Walk {
    std::vector<Pressable> pressables;
    std::vector<KeloToolView*> shelves;
    std::vector<KeloListView*> lists;
    std::vector<engine::Node*> rubLines;
    // Shown pictures at opacity 1: spots still to do.
    std::vector<Pressable> spots;
    engine::Node* next = nullptr;
    engine::Node* closePanel = nullptr;
    // The close button of an overlay over the game (the exit dialog, the
    // app wall, the recommendation panel): a life that stays in one of
    // them, or quits through the exit dialog, plays no cooking.
    engine::Node* closeOverlay = nullptr;
    engine::Node* overlay = nullptr;
    // The close button of a dialog a step opens over itself (the dessert's
    // confirmation): the way on.
    engine::Node* closeDialog = nullptr;
    engine::Node* sure = nullptr;
};

// The first shown node named name below node, depth first.
engine::Node* findShown(engine::Node* node, const std::string& name)
{
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible())
            continue;
        if (child->getName() == name)
            return child;
        if (engine::Node* found = findShown(child, name))
            return found;
    }
    return nullptr;
}

// Overlays by name, with the name of their close button.
constexpr std::pair<const char*, const char*> kOverlays[] = {
    {"tuichu_view", "close"}, {"app_view", "close"}, {"cai_view", "btn_close"}};

// A line of checkpoints, shown or not.
bool isLineShape(engine::Node* node)
{
    const auto& children = node->getChildren();
    if (children.size() < kMinCheckpoints)
        return false;
    const engine::Rect line = worldBox(node);
    const float lineArea = line.size.width * line.size.height;
    // Checkpoints still to pass are at opacity 1, passed ones at 255.
    bool toPass = false;
    for (engine::Node* child : children) {
        if (!dynamic_cast<engine::Sprite*>(child))
            return false;
        // Checkpoints are dots along the line, not layers of a picture.
        const engine::Rect dot = worldBox(child);
        if (dot.size.width * dot.size.height > kCheckpointShare * lineArea)
            return false;
        if (child->getOpacity() == kCheckpointOpacity)
            toPass = true;
        else if (child->getOpacity() != 255)
            return false;
    }
    return toPass;
}

void walk(engine::Node* node, const engine::Size& window, Walk& out, bool onLine = false)
{
    if (!node->isVisible())
        return;
    // A line's checkpoints are rubbed along, neither pressed nor dropped on.
    if (onLine)
        return;
    if (auto* shelf = dynamic_cast<KeloToolView*>(node))
        out.shelves.push_back(shelf);
    if (auto* list = dynamic_cast<KeloListView*>(node))
        out.lists.push_back(list);
    if (auto* bar = dynamic_cast<KeloButtonLayer*>(node)) {
        // Open and still: the close button shown in the gear's place, the
        // gear hidden, neither on the move (a tap while they swap would
        // open the panel again).
        engine::MenuItem* close = bar->getCloseButton();
        engine::MenuItem* gear = bar->getGearButton();
        if (close && isShown(close) && close->isEnabled() && close->getNumberOfRunningActions() == 0 &&
            (!gear || (!gear->isVisible() && gear->getNumberOfRunningActions() == 0)))
            out.closePanel = close;
    }
    for (const auto& [overlay, button] : kOverlays)
        if (node->getName() == overlay)
            if (engine::Node* close = findShown(node, button)) {
                out.closeOverlay = close;
                out.overlay = node;
            }
    if (dynamic_cast<KeloUIView*>(node))
        if (engine::Node* close = findShown(node, "close"))
            out.closeDialog = close;
    if (node->getName() == kSureName && dynamic_cast<engine::Sprite*>(node))
        out.sure = node;
    if (node->getName() == kNextName) {
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (!item || item->isEnabled())
            out.next = node;
    }
    const bool looksPressable = dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::MenuItem*>(node);
    const engine::Size& size = node->getContentSize();
    if (looksPressable && size.width > 0 && size.height > 0 && node->getDisplayedOpacity() > kCheckpointOpacity) {
        const engine::Rect box = worldBox(node);
        const bool backdrop = box.size.width * box.size.height >= kBackdropShare * window.width * window.height;
        if (inside(centreOf(box), window) && !backdrop)
            out.pressables.push_back({node, box});
    }
    const bool line = isLineShape(node);
    if (line && node->getDisplayedOpacity() > 0)
        out.rubLines.push_back(node);
    if (dynamic_cast<engine::Sprite*>(node) && node->getOpacity() == kCheckpointOpacity && size.width > 0 &&
        size.height > 0) {
        const engine::Rect box = worldBox(node);
        if (inside(centreOf(box), window))
            out.spots.push_back({node, box});
    }
    for (engine::Node* child : node->getChildren())
        walk(child, window, out, line);
}

// The smallest shown picture with a size whose box holds p, or null.
void pictureAt(engine::Node* node, const engine::Vec2& p, engine::Node*& best, float& bestArea)
{
    if (!node->isVisible() || node->getName() == KeloHeadManager::kMoveHeadName ||
        node->getName() == KeloHeadManager::kClickHeadName)
        return;
    const engine::Size& size = node->getContentSize();
    if (dynamic_cast<engine::Sprite*>(node) && size.width > 0 && size.height > 0 &&
        node->getDisplayedOpacity() > kCheckpointOpacity) {
        const engine::Rect box = worldBox(node);
        const float area = box.size.width * box.size.height;
        if (contains(box, p) && (!best || area < bestArea)) {
            best = node;
            bestArea = area;
        }
    }
    for (engine::Node* child : node->getChildren())
        pictureAt(child, p, best, bestArea);
}

engine::Node* pictureAt(engine::Node* root, const engine::Vec2& p)
{
    engine::Node* best = nullptr;
    float area = 0;
    if (root)
        pictureAt(root, p, best, area);
    return best;
}

Gesture tap(const engine::Vec2& at, int weight, std::string what)
{
    Gesture gesture;
    gesture.kind = Gesture::Kind::Tap;
    gesture.path = {at};
    gesture.weight = weight;
    gesture.what = std::move(what);
    return gesture;
}

Gesture drag(const engine::Vec2& from, const engine::Vec2& to, int weight, std::string what)
{
    Gesture gesture;
    gesture.kind = Gesture::Kind::Drag;
    gesture.path = {from, to};
    gesture.weight = weight;
    gesture.what = std::move(what);
    return gesture;
}

void addShelf(KeloToolView* shelf, const Walk& seen, const engine::Size& window, std::vector<Gesture>& out)
{
    engine::Node* tools = shelf->getToolNode();
    if (!tools || !isShown(tools))
        return;
    std::vector<engine::Node*> items;
    for (engine::Node* group : tools->getChildren()) {
        if (!group->isVisible())
            continue;
        // Items sit in groups; a shelf without groups holds them directly.
        if (group->getChildren().empty()) {
            items.push_back(group);
            continue;
        }
        for (engine::Node* item : group->getChildren())
            items.push_back(item);
    }
    for (engine::Node* item : items) {
        if (!item->isVisible() || isShelfDecoration(item->getName()) || item->getDisplayedOpacity() == 0)
            continue;
        const engine::Vec2 from = centreOf(worldBox(item));
        if (!inside(from, window))
            continue;
        out.push_back(tap(from, 1, "shelf tap " + item->getName()));
        // Where it goes: the node of its own name outside the shelf (see
        // addNamesakes), or any pressable or spot outside it.
        bool named = false;
        for (const Pressable& target : seen.pressables)
            named = named || (!isAncestor(shelf, target.node) && target.node->getName() == item->getName());
        if (named)
            continue;
        for (const Pressable& target : seen.pressables) {
            if (isAncestor(shelf, target.node))
                continue;
            out.push_back(drag(from, centreOf(target.box), 1, "shelf drag " + item->getName()));
        }
        for (const Pressable& spot : seen.spots)
            if (!isAncestor(shelf, spot.node))
                out.push_back(drag(from, centreOf(spot.box), 1, "shelf drag " + item->getName() + " to a spot"));
    }
}

bool inStrip(engine::Node* node)
{
    for (engine::Node* at = node; at; at = at->getParent())
        if (dynamic_cast<KeloListView*>(at))
            return true;
    return false;
}

// A row of alternatives: pressable pictures of one name side by side (the
// cups of the dessert shelf), each one tapped. Shelves and strips have
// their own gestures.
void addChoices(const Walk& seen, std::vector<Gesture>& out)
{
    for (const Pressable& one : seen.pressables) {
        const std::string& name = one.node->getName();
        engine::Node* parent = one.node->getParent();
        if (name.empty() || !parent || isShelfDecoration(name) || inStrip(one.node))
            continue;
        bool shelf = false;
        for (engine::Node* at = parent; at && !shelf; at = at->getParent())
            shelf = dynamic_cast<KeloToolView*>(at) != nullptr;
        if (shelf)
            continue;
        bool row = false;
        for (const Pressable& other : seen.pressables)
            row = row || (other.node != one.node && other.node->getParent() == parent && other.node->getName() == name);
        if (row)
            out.push_back(tap(centreOf(one.box), 2, "choice " + name));
    }
}

// An ingredient and its outline, or a jug and the water it pours: nodes of
// one name in different places. The brighter goes onto the dimmer (the
// outline waits dimmed, a spot to do at opacity 1); two as bright go
// either way.
void addNamesakes(const Walk& seen, std::vector<Gesture>& out)
{
    std::vector<const Pressable*> targets;
    for (const Pressable& p : seen.pressables)
        targets.push_back(&p);
    for (const Pressable& p : seen.spots)
        targets.push_back(&p);
    for (const Pressable& from : seen.pressables) {
        const std::string& name = from.node->getName();
        // The icons of strips all share a name: they are no pairs.
        if (name.empty() || isShelfDecoration(name) || inStrip(from.node))
            continue;
        for (const Pressable* to : targets) {
            if (to->node == from.node || to->node->getName() != name || inStrip(to->node) ||
                to->node->getParent() == from.node->getParent() || isAncestor(from.node, to->node) ||
                isAncestor(to->node, from.node))
                continue;
            const int fromOpacity = from.node->getDisplayedOpacity();
            const int toOpacity = to->node->getDisplayedOpacity();
            if (fromOpacity < toOpacity)
                continue;
            out.push_back(drag(centreOf(from.box), centreOf(to->box), fromOpacity > toOpacity ? 3 : 1,
                               "namesake " + name));
        }
    }
}

void addList(KeloListView* list, const engine::Size& window, std::vector<Gesture>& out)
{
    engine::Node* ui = list->getUINode();
    engine::Node* area = ui ? ui->getChildByName(KeloListView::kAreaName) : nullptr;
    if (!area || !isShown(area))
        return;
    const engine::Rect shown = worldBox(area);
    const bool vertical = list->getDirection() == LIST_VERTICAL;
    for (const auto& icon : list->getIcons()) {
        if (!icon || !icon->getParent() || !isShown(icon.get()))
            continue;
        const engine::Vec2 at = centreOf(worldBox(icon.get()));
        if (!contains(shown, at) || !inside(at, window))
            continue;
        out.push_back(tap(at, 2, "list tap"));
        // Pulled across the strip, well past the pull distance, and let go.
        const float pull = 3 * KeloListView::kPullDistance;
        engine::Vec2 to = vertical ? engine::Vec2(at.x - pull, at.y) : engine::Vec2(at.x, at.y + pull);
        if (!inside(to, window))
            to = vertical ? engine::Vec2(at.x + pull, at.y) : engine::Vec2(at.x, at.y - pull);
        to.x = std::clamp(to.x, 0.0f, window.width - 1);
        to.y = std::clamp(to.y, 0.0f, window.height - 1);
        out.push_back(drag(at, to, 1, "list pull"));
    }
}

// Where the finger may be held from the point of a dragged picture of this
// half size that passes a checkpoint: that point is its centre or one of
// its corners.
std::vector<engine::Vec2> workingPointOffsets(const engine::Vec2& half)
{
    return {{0, 0}, {half.x, half.y}, {-half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
}

} // namespace

void MonkeyGestureFinder::observe(engine::Node* root, int scene)
{
    if (scene != scene_) {
        scene_ = scene;
        glide_ = Glide();
        haveTool_ = false;
        haveToolEnd_ = false;
        haveDragged_ = false;
        haveWorkingPoint_ = false;
        votes_.fill(0);
        watched_.clear();
    }
    ++framesSinceClose_;
    watchDragged(root);
    engine::Node* hand = findHand(root, KeloHeadManager::kMoveHeadName);
    if (!hand) {
        glide_ = Glide();
        return;
    }
    const engine::Vec2 at = worldPosition(hand);
    if (!glide_.seen || glide_.hand.get() != hand) {
        // A new hand is put where its glide starts, on the tool it shows:
        // the tool is known at once (a touch on it takes the hand away
        // before its glide has been watched, and it is not shown again),
        // where it goes only once the glide has been watched.
        glide_ = Glide();
        glide_.hand = hand;
        glide_.from = glide_.to = at;
        glide_.seen = true;
        haveTool_ = true;
        haveToolEnd_ = false;
        toolAt_ = at;
        tool_ = pictureAt(root, toolAt_);
        return;
    }
    ++glide_.frames;
    // It eases out towards the end and jumps back to the start: the
    // farthest point seen is the end.
    if ((at - glide_.from).length() > (glide_.to - glide_.from).length())
        glide_.to = at;
    if (glide_.frames >= kGlideFramesToTrust) {
        haveToolEnd_ = true;
        toolTo_ = glide_.to;
    }
}

void MonkeyGestureFinder::watchDragged(engine::Node* root)
{
    engine::Node* dragged = root ? findShown(root, KeloDropView::kDropViewName) : nullptr;
    if (!dragged) {
        // Between drags: what was passed meanwhile was not the tool's doing.
        for (Watched& watched : watched_)
            if (engine::Node* checkpoint = watched.checkpoint.get())
                watched.passed = checkpoint->getOpacity() > kCheckpointOpacity;
        return;
    }
    // Its size at rest: it pops up when picked up and shrinks on its way
    // back.
    if (dragged->getNumberOfRunningActions() == 0) {
        const engine::Rect box = worldBox(dragged);
        draggedHalf_ = {box.size.width / 2, box.size.height / 2};
        haveDragged_ = true;
    }
    // The picture sits on the finger: a checkpoint it has just passed
    // says which of its points did it, the one nearest the checkpoint.
    const engine::Rect now = worldBox(dragged);
    const engine::Vec2 nowHalf(now.size.width / 2, now.size.height / 2);
    const engine::Vec2 finger = worldPosition(dragged);
    for (Watched& watched : watched_) {
        engine::Node* checkpoint = watched.checkpoint.get();
        if (!checkpoint || watched.passed)
            continue;
        if (checkpoint->getOpacity() <= kCheckpointOpacity)
            continue;
        watched.passed = true;
        // Each pass is a vote: one seen at the edge of the blade's reach
        // may be nearer a wrong corner of a thin tool, most are not.
        const engine::Vec2 seen = finger - centreOf(worldBox(checkpoint));
        const auto offsets = workingPointOffsets(nowHalf);
        size_t nearest = 0;
        for (size_t i = 1; i < offsets.size(); ++i)
            if ((offsets[i] - seen).length() < (offsets[nearest] - seen).length())
                nearest = i;
        ++votes_[nearest];
        size_t best = 0;
        for (size_t i = 1; i < votes_.size(); ++i)
            if (votes_[i] > votes_[best])
                best = i;
        workingCorner_ = workingPointOffsets({1, 1})[best];
        haveWorkingPoint_ = true;
    }
}

engine::Vec2 MonkeyGestureFinder::workingPointOffset() const
{
    return {workingCorner_.x * draggedHalf_.x, workingCorner_.y * draggedHalf_.y};
}

std::vector<MonkeyGestureFinder::Gesture> MonkeyGestureFinder::find(engine::Node* root, const engine::Size& window)
{
    std::vector<Gesture> out;
    if (!root)
        return out;
    Walk seen;
    walk(root, window, seen);

    // The scene under an overlay takes no touches: close it first. An
    // overlay takes touches only once it has come to rest in its place,
    // and none after its close was pressed (it lingers a moment before it
    // slides away): a tap then would fall through to the button bar under
    // it. So while it moves, or just after its close was offered, wait.
    if (seen.closeOverlay) {
        const engine::Vec2 at = centreOf(worldBox(seen.closeOverlay));
        const bool still = seen.overlay->getPosition() == engine::Vec2(0, 0);
        const bool justClosed = closedOverlay_.get() == seen.overlay && framesSinceClose_ < kOverlayCloseFrames;
        if (still && !justClosed && inside(at, window)) {
            out.push_back(tap(at, 24, "close the overlay"));
            closedOverlay_ = seen.overlay;
            framesSinceClose_ = 0;
        } else {
            Gesture wait;
            wait.kind = Gesture::Kind::Wait;
            wait.path = {at};
            wait.what = "the overlay to settle";
            out.push_back(std::move(wait));
        }
        return out;
    }

    if (engine::Node* hand = findHand(root, KeloHeadManager::kClickHeadName)) {
        const engine::Vec2 at = worldPosition(hand);
        if (inside(at, window))
            out.push_back(tap(at, 12, "hint tap"));
    }
    // The glide a hand shows now, or showed before in this scene (the
    // hand goes as soon as the tool is touched, the job may take more). A
    // remembered tool counts while it is still there to press; the glide
    // once it has been watched.
    const bool showing = glide_.seen && glide_.frames >= kGlideFramesToTrust;
    engine::Node* toolNode = tool_.get();
    const bool tool = haveTool_ && toolNode && isShown(toolNode) && toolNode->getDisplayedOpacity() > kCheckpointOpacity;
    const engine::Rect toolBox = tool ? worldBox(toolNode) : engine::Rect();
    if (tool && haveToolEnd_ && inside(toolAt_, window) && inside(toolTo_, window)) {
        out.push_back(drag(toolAt_, toolTo_, showing ? 12 : 4, "hint drag"));
        Gesture scrub = drag(toolAt_, toolTo_, showing ? 6 : 4, "hint scrub");
        scrub.kind = Gesture::Kind::Scrub;
        out.push_back(std::move(scrub));
    }
    // The tool a hand showed, to every spot still to do.
    if (tool && inside(toolAt_, window))
        for (const Pressable& spot : seen.spots)
            out.push_back(drag(toolAt_, centreOf(spot.box), 2, "hint tool to " + spot.node->getName()));
    if (seen.next) {
        const engine::Vec2 at = centreOf(worldBox(seen.next));
        if (inside(at, window))
            out.push_back(tap(at, 12, "next"));
    }
    if (seen.sure && isShown(seen.sure)) {
        const engine::Vec2 at = centreOf(worldBox(seen.sure));
        if (inside(at, window))
            out.push_back(tap(at, 12, "sure"));
    }
    if (seen.closeDialog) {
        const engine::Vec2 at = centreOf(worldBox(seen.closeDialog));
        if (inside(at, window))
            out.push_back(tap(at, 24, "close the dialog"));
    }
    if (seen.closePanel) {
        const engine::Vec2 at = centreOf(worldBox(seen.closePanel));
        if (inside(at, window))
            out.push_back(tap(at, 24, "fold the panel"));
    }
    addNamesakes(seen, out);
    addChoices(seen, out);
    for (KeloToolView* shelf : seen.shelves)
        addShelf(shelf, seen, window, out);
    for (KeloListView* list : seen.lists)
        addList(list, window, out);

    // A rub needs the tool: the one the latest gliding hand showed. The
    // finger is held so that the picture it drags puts its working point
    // on the checkpoints: the one seen working, mostly, once known; until
    // then its centre or any corner. Before the first drag the picture's
    // size is taken to be the tool's.
    const engine::Vec2 half =
        haveDragged_ ? draggedHalf_ : engine::Vec2(toolBox.size.width / 2, toolBox.size.height / 2);
    std::vector<engine::Vec2> offsets = workingPointOffsets(half);
    if (haveWorkingPoint_)
        offsets.insert(offsets.end(), kKnownPointShare, {workingCorner_.x * half.x, workingCorner_.y * half.y});
    std::vector<Watched> watched;
    for (engine::Node* line : seen.rubLines) {
        if (!tool || !inside(toolAt_, window))
            break;
        Gesture rub;
        rub.kind = Gesture::Kind::Rub;
        rub.weight = 12;
        rub.what = "rub " + line->getName();
        rub.path = {toolAt_};
        for (engine::Node* checkpoint : line->getChildren()) {
            rub.path.push_back(centreOf(worldBox(checkpoint)));
            watched.push_back({checkpoint, checkpoint->getOpacity() > kCheckpointOpacity});
        }
        rub.fingerOffsets = offsets;
        out.push_back(std::move(rub));
    }
    watched_ = std::move(watched);
    return out;
}

} // namespace desktop
