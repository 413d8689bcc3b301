#pragma once
// The dessert that goes with the noodles. The child picks a cup, which
// decides the kind: the ice-cream cup (1) or the juice glass (2); then an
// ice-cream or a juice that fits the cup, and a fruit and a straw from the
// two strips along the bottom. Each choice flies from where it was tapped
// onto the preview in the middle, trailing sparkles, and the chosen item on
// the shelf rocks. Once cup, flavour, fruit and straw are there, "sure"
// pops up; it opens the confirmation, which moves on to laying the table.
//
// The choices live in KeloData (DressBeiZi, DressBingJiLing, DressGuoZhi,
// DressShuiGuo, DressXiGuan; 0 is none), reset when the scene opens; the
// preview is always redrawn from them.
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "framework/KeloBaseView.h"

class MakeDessertView : public KeloBaseView {
public:
    static constexpr int kCupIceCream = 1;
    static constexpr int kCupJuice = 2;
    // Ice-creams and juices on the shelf, each.
    static constexpr int kFlavourCount = 4;
    // Each leg of a choice's flight onto the preview.
    static constexpr float kFlightLeg = 0.3f;
    static constexpr const char* kTrailFile = "gensui.plist";

    static MakeDessertView* create();
    // What the preview can show, every choice of every part.
    static std::vector<std::string> getPreviewPictures();

    bool onRun() override;

    // Redraw one part of the preview from the game state; withFly flies
    // the picture in from `from` (a window point) first.
    void addBeiZi(bool withFly, const engine::Vec2& from);
    void addBingJiLing(bool withFly, const engine::Vec2& from);
    void addGuoZhi(bool withFly, const engine::Vec2& from);
    void addShuiGuo(bool withFly, const engine::Vec2& from);
    void addXiGuan(bool withFly, const engine::Vec2& from);
    // The picture path flies from `from` onto node, which stays hidden
    // until it lands; a sparkle trail follows it.
    void addFly(engine::Node* node, std::string path, const engine::Vec2& from);
    // "sure" shows while the dessert is complete.
    void addSure();
    // The chosen cup, ice-cream or juice on the shelf rocks; the rest stand still.
    void onBeiZiShake();
    void onBingJiLingShake();
    void onGuoZhiShake();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A node below the UI node by '/'-separated path ("confim/sure"), or null.
    engine::Node* content(const std::string& path);
    // Whether the game state holds a complete dessert.
    static bool isComplete();

    MakeDessertView() = default;

protected:
    ~MakeDessertView() override = default;

private:
    // Empties the preview container and, when `draw`, puts prefix + value +
    // ".png" in its middle (flown in when withFly); then checks "sure".
    void redraw(const char* container, bool draw, const std::string& prefix, int value, bool withFly,
                const engine::Vec2& from);
    void shake(const char* name, int chosen);
};
