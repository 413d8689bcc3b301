/*
 * Holds the process-wide default frame size and insets and gives them to new views. Both factories
 * pass through init(), which rejects an empty size and copies the insets, so changing the defaults
 * later leaves existing views as they are.
 */
#include "engine/director/GLView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
Size g_defaultFrameSize{540, 960};
GLView::Insets g_defaultInsets;
} // namespace

void GLView::setDefaultFrameSize(const Size& size)
{
    g_defaultFrameSize = size;
}

Size GLView::getDefaultFrameSize()
{
    return g_defaultFrameSize;
}

void GLView::setDefaultSafeAreaInsets(float top, float bottom, float left, float right)
{
    g_defaultInsets = {top, bottom, left, right};
}

GLView::Insets GLView::getDefaultSafeAreaInsets()
{
    return g_defaultInsets;
}

GLView* GLView::create(const std::string& name)
{
    return createAutoreleased<GLView>(name, g_defaultFrameSize);
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& size)
{
    return createAutoreleased<GLView>(name, size);
}

bool GLView::init(const std::string& name, const Size& frameSize)
{
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        engine::log("GLView: frame size %gx%g is empty", frameSize.width, frameSize.height);
        return false;
    }
    name_ = name;
    frameSize_ = frameSize;
    insets_ = g_defaultInsets;
    return true;
}

void GLView::setSafeAreaInsets(float top, float bottom, float left, float right)
{
    // Negative insets count as zero, so the safe area cannot reach outside the window.
    insets_ = {std::max(0.0f, top), std::max(0.0f, bottom), std::max(0.0f, left), std::max(0.0f, right)};
}

Rect GLView::getSafeAreaRect() const
{
    // Insets larger than the frame give a zero extent rather than a negative one. A 540 x 960
    // frame with top 40 and bottom 20 yields origin (0, 20) and size 540 x 900.
    float width = std::max(0.0f, frameSize_.width - insets_.left - insets_.right);
    float height = std::max(0.0f, frameSize_.height - insets_.top - insets_.bottom);
    return {insets_.left, insets_.bottom, width, height};
}

} // namespace engine
