#pragma once
// The dimming backdrop of a dialog: a translucent dark picture stretched
// over the whole window, a child of the dialog's view. It is laid over the
// window as the view's parent sees it, each time it enters the scene: a view
// inside a raised or scaled layer (the game's layer sits above the banner)
// still has the whole window dimmed, and a view that moves itself (a panel
// sliding in) takes its backdrop along.
#include <string>

#include "engine/scene/Sprite.h"

class KeloGrayLayer : public engine::Sprite {
public:
    // Null with a log line when the picture cannot be shown.
    static KeloGrayLayer* create(const std::string& file);

    void onEnter() override;

    // Lays the layer over the window, for its view at rest (at the origin,
    // unscaled) in the view's parent.
    void cover();

protected:
    ~KeloGrayLayer() override = default;
};
