#pragma once
// The curtain laid over a scene change: a full-screen picture and a title
// that fade in, a wall that takes every touch while the old scene goes and
// the new one is built, and then a tile dissolve that melts it away. It is a
// grid node so that the dissolve can cut its picture into tiles.
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/grid/GridNode.h"

class LoadingView : public engine::GridNode {
public:
    static LoadingView* create();

    // Builds the pictures and the touch wall the first time it enters.
    void onEnter() override;
    // Dissolves in tiles, then removes itself.
    void onClear();

    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kDissolveSeconds = 1.5f;
    static constexpr int kDissolveTiles = 8;
    // Its two pictures: the full-screen background and the title.
    static constexpr const char* kBackgroundPicture = "logo_bj.png";
    static constexpr const char* kTitlePicture = "logo_cn.png";

private:
    void build();

    bool built_ = false;
};
