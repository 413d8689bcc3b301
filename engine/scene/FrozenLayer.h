#pragma once
// Draws everything that comes before it in the drawing order as one still
// picture, made once and shown again every frame instead of the nodes it
// holds. A modal panel puts one right after its dimmer: the scene it
// freezes behind itself is then one window-sized quad a frame instead of
// all of its pictures.
//
// What comes before the layer is cut into parts along the layer's line of
// ancestors: at each ancestor, its children drawn before the next one on
// the line (each a whole subtree) and its own drawing, in drawing order.
// The picture holds the longest run of parts from the first that hold
// still; the parts after that run are drawn live by the layer, over the
// picture, in their own order. While the layer shows its picture it covers
// the window opaquely, so the frame's draw culler skips the parts it holds
// (and the layer draws them itself when it has to).
//
// A part holds still when its stamp (each node's place on screen, opacity,
// tint, visibility, children, picture and text) stayed the same since the
// frame before; a part where some visible, running node plays an action
// must stay the same for kActingFrames frames first, and one where such a
// node updates every frame (particles, skeletons, scroll views) is always
// drawn live, since its look can change without any of that showing. A
// part of the picture that changes makes the layer draw the picture afresh
// in that frame; parts that settle later are drawn onto it as they are.
// Only the changes a stamp shows are seen: code that draws into a texture
// in place while a layer holds it calls refresh().
//
// The picture is only made when the still run of parts fills more than
// kWorthScreens screens: showing it costs one.
//
// The layer draws in window space: its own place, scale, colour and
// opacity do not apply (it is usually inside a panel that slides). The
// picture is let go when the layer leaves the scene. Touches and hit tests
// do not see the layer; the nodes it freezes keep running and taking
// touches as before. Ancestors that draw their children into a picture of
// their own or through a clip (drawsChildrenDirectly() false) cannot be
// split into parts: under such an ancestor the layer does nothing.
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class FrozenLayer : public Node {
public:
    // Frames a part with a running action must look the same before it
    // joins the picture: a picture redrawn for every step of a slow
    // animation would cost more than drawing it live.
    static constexpr int kActingFrames = 30;
    // Screens of pictures (roughly) the still parts must fill before they
    // are worth a picture, which costs one screen a frame to show.
    static constexpr double kWorthScreens = 1.25;

    static FrozenLayer* create();

    // Draws the picture afresh in the next frame it is shown.
    void refresh() { refreshRequested_ = true; }

    // How many parts come before the layer now, and how many of them the
    // picture holds (0: everything before it draws live).
    size_t getPartCount() const { return partCount_; }
    size_t getFrozenPartCount() const { return frozen_; }
    // Whether the picture stood in for the frozen parts in the last frame
    // drawn.
    bool isShowingPicture() const { return showing_; }
    // Times the picture was drawn from nothing, and times parts were drawn
    // onto it.
    uint64_t getPaintCount() const { return paints_; }
    uint64_t getFoldCount() const { return folds_; }
    // The window-sized picture; null before the first freeze and after the
    // layer has left the scene.
    Texture* getPicture() const { return picture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    bool coversOpaquely(const AffineTransform& nodeToWorld, const Rect& area) const override;
    void onExit() override;

    FrozenLayer() = default;

protected:
    ~FrozenLayer() override = default;

private:
    // One part of what comes before the layer: a whole subtree drawn from
    // its parent's world transform, or one ancestor's own drawing.
    struct Part {
        Node* node = nullptr;
        bool ownDrawing = false;
        // The parent's world transform for a subtree, the node's own for
        // its own drawing.
        AffineTransform toWorld;
    };
    enum class Motion : uint8_t { Still, Acting, Updating };

    // False (nothing collected) under an ancestor that cannot be split.
    bool collectParts();
    void stampParts();
    void drawParts(Renderer& renderer, size_t from, size_t to);
    // Whether node is drawn among the parts (before the layer).
    bool isPartOf(const Node* node) const;
    bool preparePicture(Renderer& renderer);
    void drawPicture(Renderer& renderer);

    std::vector<Part> parts_;
    std::vector<uint64_t> stamps_;
    std::vector<Motion> motions_;
    std::vector<double> areas_;
    std::vector<uint64_t> lastStamps_;
    std::vector<int> stillFrames_;
    std::vector<uint64_t> pictureStamps_;
    RefPtr<Texture> picture_;
    size_t partCount_ = 0;
    size_t frozen_ = 0;
    bool coverNext_ = false;
    bool showing_ = false;
    bool refreshRequested_ = false;
    bool warnedNoPicture_ = false;
    uint64_t lastFrame_ = 0;
    uint64_t paints_ = 0;
    uint64_t folds_ = 0;
};

} // namespace engine
