#include "desktop/MonkeyTargetFinder.h"

#include "engine/base/Rect.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace desktop {

namespace {
// A node whose box covers this share of the window is taken for a backdrop.
constexpr float kBackdropShare = 0.6f;
// The button bar's more-games button: a tap opens the app wall, which ends
// the monkey's progress for a while. Its pictures count as one target, as
// any other button's would, not one per picture.
constexpr const char* kMoreGames = "bar_more_games";

void collect(engine::Node* node, const engine::Size& window, std::vector<engine::Vec2>& out)
{
    if (!node->isVisible())
        return;
    if (node->getName() == kMoreGames) {
        std::vector<engine::Vec2> inside;
        for (engine::Node* child : node->getChildren())
            collect(child, window, inside);
        if (!inside.empty())
            out.push_back(inside.front());
        return;
    }
    const bool looksTouchable = dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::MenuItem*>(node);
    const engine::Size& size = node->getContentSize();
    if (looksTouchable && size.width > 0 && size.height > 0) {
        engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
        engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        const bool inside = centre.x >= 0 && centre.y >= 0 && centre.x < window.width && centre.y < window.height;
        const bool backdrop = box.size.width * box.size.height >= kBackdropShare * window.width * window.height;
        if (inside && !backdrop)
            out.push_back(centre);
    }
    for (engine::Node* child : node->getChildren())
        collect(child, window, out);
}
} // namespace

std::vector<engine::Vec2> MonkeyTargetFinder::find(engine::Node* root, const engine::Size& window)
{
    std::vector<engine::Vec2> targets;
    if (root)
        collect(root, window, targets);
    return targets;
}

} // namespace desktop
