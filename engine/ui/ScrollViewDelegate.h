#pragma once
// Told when a scroll view's content moves, so an owner can react to
// scrolling (page indicators, lazy loading) without subclassing the view.
// Both calls are optional; the view does not own its delegate.
namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed: a drag, a glide, a fling or a jump.
    virtual void scrollViewDidScroll(ScrollView* view) {}
    // The content's zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

} // namespace engine
