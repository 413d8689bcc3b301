#pragma once
// The more-games button on the home screen: bottom-left, an icon that
// changes every 0.75 s through seven pictures, a sparkle that runs round its
// edge, and the three app bubbles behind it. Hidden for its first second, it
// slides in from the left and lets the bubbles come out. A tap opens the app
// wall. MoreGamesBtnView is the button bar's half-size form of it.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "framework/KeloBaseView.h"

class MoreGamesView : public KeloBaseView {
public:
    static constexpr int kIconCount = 7;
    static constexpr float kIconSeconds = 0.75f;

    static MoreGamesView* create();

    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The icon, the sparkle and (for the home button) the bubbles.
    void addAction();
    engine::Node* getButton();

    // The picture number every button showed last, shared by all of them.
    static int getIconCounter();
    static void setIconCounter(int counter);
    // counter + 1 below 7, else 1.
    static int advanceIconCounter();
    // The picture of icon number (1 to kIconCount).
    static std::string getIconPicture(int number);

protected:
    ~MoreGamesView() override = default;
    // The bar's button has no bubbles and no entrance.
    virtual bool isBarButton() const { return false; }

private:
    // The seven pictures stay loaded while the button shows them in turn,
    // so a scene change's purge does not make each turn decode one again.
    std::vector<engine::RefPtr<engine::Texture>> icons_;
};
