#pragma once
// Serving the dish: the last scene of the cooking game. The table the
// child laid is set again from the game state, with the photograph of the
// noodles on the plate, and the girl sits behind it. A tap on her mouth
// starts the meal; the first bite starts a countdown from 9, every tap on
// the noodles takes a bite out of their picture and marks the bite targets
// ("flag") it covers. All of them bitten before the countdown runs out:
// the dish vanishes in a burst of confetti and the girl is happy;
// otherwise she cries. The dessert is eaten or drunk with one tap, at any
// time. Buttons play the meal again, go back to choosing a noodle, or take
// a picture of the table.
//
// 1.3 s after it opens the scene shows the recommendation panel of the
// promotion code, if that code has said how to build one.
#include <functional>

#include "engine/base/WeakPtr.h"
#include "steps/dessert/SaveFaceView.h"

class ShowGirlView;

class ShowView : public SaveFaceView {
public:
    // The countdown starts here at every meal.
    static constexpr int kStartTime = 9;
    // A bite's size, in pixels of the picture.
    static constexpr float kBiteRadius = 30.0f;
    // The recommendation panel comes this long after the scene is built.
    static constexpr float kPanelDelay = 1.3f;
    // The key of the countdown's timer.
    static constexpr const char* kCountdownKey = "show_countdown";

    // Makes the recommendation panel (autoreleased, null on failure).
    using RecommendPanelFactory = std::function<engine::Node*()>;
    // Who builds the recommendation panel. The promotion code sets it to
    // its panel's create(); without one the serving scene shows none.
    static void setRecommendPanelFactory(RecommendPanelFactory factory);

    static ShowView* create();

    bool onRun() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The photograph of the noodles into "mian", handed to the eat manager.
    void addMian();
    // One second of the countdown.
    void onTick();
    // The meal is over (happy or in tears).
    void onEnd();
    // Everything back as it was before the meal.
    void onAgain();

    ShowGirlView* getGirl() const { return girl_.get(); }
    bool getStarted() const { return started_; }
    bool getEnded() const { return ended_; }
    int getTimeLeft() const { return timeLeft_; }
    // A node of the table by '/'-separated path below the UI node, or null.
    engine::Node* content(const std::string& path) { return findDishNode(path); }

    ShowView() = default;

protected:
    ~ShowView() override = default;

private:
    // A new editable copy of the photograph (row 0 at the top), or null.
    engine::Image* newPicture() const;
    // Without a photograph from the dress-up scene, the plate of this
    // scene is photographed with the chosen noodles on it.
    void takeOwnPhotograph();
    // The part of the photograph round what shows of the noodles, as a
    // picture of its own (autoreleased).
    static engine::Image* cropToNoodles(const engine::Image& photo);
    // Shows on picture, the cropped photograph, only the noodles, placed
    // where the whole photograph would show them.
    void fitPicture(engine::Sprite* picture, const engine::Image& photo) const;
    void setTimeText(int value);
    void onBite(engine::Touch* touch);

    engine::WeakPtr<ShowGirlView> girl_;
    bool started_ = false;
    bool ended_ = false;
    int timeLeft_ = kStartTime;
};
