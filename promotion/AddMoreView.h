#pragma once
// The three app bubbles behind the home screen's more-games button: the
// first shows a new app, the other two two different hot apps, each with its
// name, shortened, beneath. They come out with the scene file's animation
// (play_anim), wobble in turn once all three are filled, and a tapped bubble
// opens its app through the host. Touches more than 75 units from every
// bubble go on to the button.
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/studio/SceneTimeline.h"
#include "framework/KeloBaseView.h"

namespace engine {
class SceneTimeline;
}

struct APP_TYPE;

class AddMoreView : public KeloBaseView {
public:
    static constexpr int kPollTag = 1203;
    static constexpr float kBubbleDiameter = 150;

    static AddMoreView* create();

    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void getHttp();
    int getSuiJiShu();
    void addIcon();
    void addIcon(engine::Node* bubble, APP_TYPE* app);
    void play_anim();
    virtual bool getIsClickNodeCircle(engine::Node* node, const engine::Vec2& point, float diameter);

    // A name as its label shows it (lengths in UTF-8 bytes): whole up to 36
    // bytes; longer, the first min(length, 33 + number of '-') bytes when it
    // has a '-', else the first 36.
    static std::string shortenName(const std::string& name);

    engine::Node* getBubbles() const;
    int getSlotCount() const { return slotCount_; }
    bool isWobbling() const { return wobbling_; }

protected:
    ~AddMoreView() override = default;

private:
    void startFilling();
    void startWobble();
    engine::Node* labelFor(engine::Node* bubble) const;

    engine::WeakPtr<engine::SceneTimeline> timeline_;
    bool touchOpen_ = true;
    bool wobbling_ = false;
    int slotCount_ = 0;
    std::vector<int> pool_;
    std::vector<int> used_;
    int currentIndex_ = -1;
};
