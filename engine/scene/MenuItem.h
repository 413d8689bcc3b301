#pragma once
// A button inside a Menu. The menu decides when it is pressed; the item
// shows that (selected / unselected) and, when the press is completed,
// runs its call-back with itself as the sender. An item without a
// call-back only takes up room (the button bar keeps empty slots that way).
//
// Items are hit in their own content rectangle, so the content size is the
// button's size; picture items set it from their picture.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);

    using Node::init;
    bool init() override;
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the call-back with this item as sender, if the item is enabled.
    // The call-back may remove the item (or the whole menu).
    virtual void activate();
    // The finger went down on the item, or came back onto it.
    virtual void selected();
    // The finger left it, or the press ended.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    // A disabled item is not pressed by the menu and ignores activate().
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Whether a point in world space lies on the item's content (edges
    // included), however the item is scaled or rotated. Never for an item
    // without a size.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    ~MenuItem() override = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace engine
