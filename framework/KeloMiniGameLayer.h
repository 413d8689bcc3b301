#pragma once
// A full-screen slot between the overlays and the effects, kept for mini
// games. Nothing is placed in it today, so it stays empty and transparent;
// scene changes never clear it.
#include "engine/scene/Layer.h"

class KeloMiniGameLayer : public engine::Layer {
public:
    static KeloMiniGameLayer* getInstance();
    static void destroyInstance();

protected:
    ~KeloMiniGameLayer() override = default;
};
