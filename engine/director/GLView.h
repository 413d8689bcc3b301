#pragma once
// The game's view of the screen: a name, a frame size in points (the window;
// the game sets no design resolution, so a point is a pixel) and the insets
// of the unsafe strips a notch or rounded corners take away.
//
// The program that owns the real window sets the defaults before the game
// starts, so the game's plain GLView::create("panfeastview") gets a view of
// the window's size and notch without knowing about either.
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class GLView : public Ref {
public:
    struct Insets {
        float top = 0;
        float bottom = 0;
        float left = 0;
        float right = 0;
    };

    // Size of the window the default view stands for; 540 x 960 unless the
    // program sets another.
    static void setDefaultFrameSize(const Size& size);
    static Size getDefaultFrameSize();
    static void setDefaultSafeAreaInsets(float top, float bottom, float left, float right);
    static Insets getDefaultSafeAreaInsets();

    // A view with the default frame size and insets. Autoreleased.
    static GLView* create(const std::string& name);
    // A view of the given size, with the default insets. Autoreleased.
    static GLView* createWithFrameSize(const std::string& name, const Size& size);

    GLView() = default;
    bool init(const std::string& name, const Size& frameSize);

    const std::string& getName() const { return name_; }
    const Size& getFrameSize() const { return frameSize_; }
    // The window was resized.
    void setFrameSize(const Size& size) { frameSize_ = size; }
    void setSafeAreaInsets(float top, float bottom, float left, float right);
    const Insets& getSafeAreaInsets() const { return insets_; }
    // The window rectangle minus the insets (origin at the bottom-left).
    Rect getSafeAreaRect() const;

protected:
    ~GLView() override = default;

private:
    std::string name_;
    Size frameSize_;
    Insets insets_;
};

} // namespace engine
