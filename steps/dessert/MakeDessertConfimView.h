#pragma once
// The finished dessert, presented: the screen dims, the ice-cream or the
// juice turns on a halo with a sparkle, and its one button, "close", takes
// the game on to laying the table. It hears every touch first while it is up.
#include "framework/KeloUIView.h"

class MakeDessertConfimView : public KeloUIView {
public:
    // One turn of the halo takes twice this.
    static constexpr float kHalfTurn = 1.0f;
    static constexpr const char* kSceneFile = "7_confim.csb";

    static MakeDessertConfimView* create();

    bool onRun() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A node below "ui" by '/'-separated path, or null.
    engine::Node* content(const std::string& path);

    MakeDessertConfimView() = default;

protected:
    ~MakeDessertConfimView() override = default;
};
