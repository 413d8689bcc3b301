#pragma once
// The button bar: the one root layer that scene changes never clear. A gear
// in the top-left corner unfolds a small panel (home, music on or off, save
// a picture, comment), a next button in the top-right corner is revealed
// with a chime when the child has finished a cooking step, and two timers
// for the advert bridge ride on its "cc_node": the 10-second interstitial
// gate and the 120-second pause after the player closed the banner.
//
// While the panel is open the layer swallows any tap outside its buttons
// and folds the panel with it, so that tap never reaches the scene below.
#include "engine/base/WeakPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
} // namespace engine

class KeloButtonLayer : public engine::Layer {
public:
    // The singleton; null when it could not be built. Built on first use.
    static KeloButtonLayer* getInstance();
    // Forgets the singleton (the root scene owns the layer). Test teardown.
    static void destroyInstance();

    KeloButtonLayer();
    bool init() override;
    // Builds the buttons, places them and folds the panel.
    void onRun();

    void onEnter() override;

    // Panel and buttons; sender is the pressed item, or null from code.
    void onSetOn(engine::Ref* sender);
    void onSetOff(engine::Ref* sender);
    void onHome(engine::Ref* sender);
    void onMusicOff(engine::Ref* sender);
    void onMusicOn(engine::Ref* sender);
    void onNext(engine::Ref* sender);
    void onSave(engine::Ref* sender);
    void onCommon(engine::Ref* sender);

    // Adapts the bar to the scene being built (hidden on logo and home, no
    // next button in the serving scene) and folds the panel.
    void changeScene();
    // Shows or hides the next button; showing it chimes and sparkles once.
    void setNextVisible(bool visible);
    // True at most once per 10 seconds: lets one interstitial through.
    bool getCanBeShowFull();
    // Clears the banner-closed flag 120 seconds from now.
    void setBannerClose();

    // The distance between two panel places, in window points.
    float getStep() const;
    // The height of a notch strip at the top of the window.
    static float getTopInset();

    engine::MenuItem* getGearButton() const { return gear_; }
    engine::MenuItem* getCloseButton() const { return close_; }
    engine::MenuItem* getHomeButton() const { return home_; }
    engine::MenuItem* getMusicOnButton() const { return musicOn_; }
    engine::MenuItem* getMusicOffButton() const { return musicOff_; }
    engine::MenuItem* getNextButton() const { return next_; }
    engine::MenuItem* getSaveButton() const { return save_; }
    engine::MenuItem* getCommentButton() const { return comment_; }
    engine::Menu* getPanelMenu() const { return panel_; }

    static constexpr float kGap = 10;
    static constexpr float kGateSeconds = 10;
    static constexpr float kBannerPauseSeconds = 120;
    static constexpr float kPanelMoveSeconds = 0.3f;

protected:
    ~KeloButtonLayer() override;

private:
    engine::MenuItem* makeButton(const char* file, const char* name, void (KeloButtonLayer::*handler)(engine::Ref*));
    engine::MenuItem* makeSlot(const char* name);
    // The "cc_node" the timers run on, made again should it have gone.
    engine::Node* timerNode();
    static bool isMusicOn();
    static void playClick();

    engine::MenuItem* gear_ = nullptr;
    engine::MenuItem* close_ = nullptr;
    engine::MenuItem* home_ = nullptr;
    engine::MenuItem* musicOn_ = nullptr;
    engine::MenuItem* musicOff_ = nullptr;
    engine::MenuItem* next_ = nullptr;
    engine::MenuItem* save_ = nullptr;
    engine::MenuItem* comment_ = nullptr;
    engine::MenuItem* rowSlot_ = nullptr;
    engine::MenuItem* columnSlot_ = nullptr;
    // The more-games button (a MoreGamesBtnView), riding with the column.
    engine::WeakPtr<engine::Node> moreGames_;
    engine::Menu* panel_ = nullptr;
    engine::WeakPtr<engine::Node> timers_;
    float gap_ = 0;
    bool gateOpen_ = false;
    bool listening_ = false;

    static KeloButtonLayer* instance_;
};
