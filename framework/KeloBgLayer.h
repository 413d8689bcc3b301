#pragma once
// The bottom root layer: scene backgrounds go here, and it is the one that
// hears the back key. A released back key opens the exit dialog as a child
// of the running scene, above every layer, unless the privacy consent is
// still outstanding or the dialog is already open.
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
}

class KeloBgLayer : public engine::Layer {
public:
    // The name the exit dialog carries while it is open.
    static constexpr const char* kExitDialogName = "tuichu_view";
    // The stored flag that says the player has accepted the privacy policy.
    static constexpr const char* kConsentKey = "yinsi_agree";

    // Makes the exit dialog (autoreleased, null on failure).
    using ExitDialogFactory = std::function<engine::Node*()>;

    static KeloBgLayer* getInstance();
    static void destroyInstance();

    // Who builds the exit dialog. The start-up code sets it to the exit
    // dialog's create(); without one the back key only logs.
    static void setExitDialogFactory(ExitDialogFactory factory);

    // Installs the keyboard listener in the layer's scene-graph place.
    void onEnter() override;
    // Key presses keep the engine's default handling; nothing happens here.
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event);
    // The back key: opens the exit dialog (see above).
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

protected:
    ~KeloBgLayer() override = default;

private:
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
