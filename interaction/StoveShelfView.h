#pragma once
// A shelf beside a pot or a pan that offers one thing at a time: the item
// slides in from the right, wobbles, and a hand glides from it to where it
// goes on the stove. A drag starts as soon as the finger lands; when the
// dragged copy reaches the item's place the item is used up (opacity 0)
// and the stove's own view, the shelf's parent, plays what happens.
//
// The shelf's scene file keeps its items in the group "tool1", every one
// hidden until offered. A deriving shelf says where each item goes, finds
// that place on its stove and plays the arrival; it may dress an offered
// item or its dragged copy.
#include <string>

#include "interaction/KeloToolView.h"

namespace engine {
class Sprite;
}

class StoveShelfView : public KeloToolView {
public:
    // An arriving item starts this far to the right of its place.
    static constexpr float kArrivalOffset = 680;
    static constexpr float kArrivalTime = 0.5f;

    // An item of the shelf by name, or null.
    engine::Node* getTool(const std::string& name);

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

protected:
    ~StoveShelfView() override = default;

    // Loads the shelf and hides every item; drags start on touch. False
    // without the file (the shelf then stays empty).
    bool loadShelf(const char* file);
    // Shows the item and slides it in; it then wobbles and the hand glides
    // to its place.
    void addTool(const std::string& name);

    // The name of the stove's node an item goes to; null for no item.
    virtual const char* targetNameOf(const std::string& item) const = 0;
    // That node of the stove, or null.
    virtual engine::Node* findTarget(const char* name) = 0;
    // The item has reached its place.
    virtual void onToolDelivered(const std::string& item) = 0;
    // The item is about to slide in.
    virtual void onToolOffered(engine::Node* item) {}
    // The drag of the item has made its travelling copy.
    virtual void onDragCopyMade(engine::Node* item, engine::Sprite* copy) {}
};
