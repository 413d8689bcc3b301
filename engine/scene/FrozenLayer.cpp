#include "engine/scene/FrozenLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/DrawCuller.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// FNV-1a over the raw bytes of each value.
class Stamp {
public:
    template <typename T>
    void add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    void add(const std::string& text)
    {
        add(text.size());
        for (char c : text)
            add(c);
    }
    void add(const AffineTransform& t)
    {
        for (float value : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            add(value);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// What a node looks like by itself, where it shows on the window.
void stampOwn(const Node& node, const AffineTransform& toWorld, Stamp& stamp)
{
    stamp.add(&node);
    stamp.add(toWorld);
    stamp.add(node.getDisplayedOpacity());
    const Color3B& colour = node.getDisplayedColor();
    stamp.add(colour.r);
    stamp.add(colour.g);
    stamp.add(colour.b);
    stamp.add(node.getContentSize().width);
    stamp.add(node.getContentSize().height);
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        stamp.add(sprite->getTexture());
        const Rect& rect = sprite->getTextureRect();
        for (float value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
            stamp.add(value);
        stamp.add(sprite->isFlippedX());
        stamp.add(sprite->isFlippedY());
        stamp.add(sprite->getBlendFunc().src);
        stamp.add(sprite->getBlendFunc().dst);
    } else if (const auto* label = dynamic_cast<const Label*>(&node)) {
        stamp.add(label->getString());
        const Color4B& text = label->getTextColor();
        for (uint8_t value : {text.r, text.g, text.b, text.a})
            stamp.add(value);
    } else if (const auto* bitmap = dynamic_cast<const BitmapLabel*>(&node)) {
        stamp.add(bitmap->getString());
        stamp.add(bitmap->getFont());
    }
}

// Roughly what a node's own drawing fills on the window, in pixels: the
// pictures and texts (holders draw nothing), off-screen parts included.
double drawnArea(const Node& node, const AffineTransform& toWorld)
{
    if (node.getDisplayedOpacity() == 0)
        return 0;
    if (!dynamic_cast<const Sprite*>(&node) && !dynamic_cast<const Label*>(&node) &&
        !dynamic_cast<const BitmapLabel*>(&node))
        return 0;
    const Size& size = node.getContentSize();
    return std::abs(double(toWorld.a) * toWorld.d - double(toWorld.b) * toWorld.c) * size.width * size.height;
}

// How a running node may change by itself.
enum class Activity : uint8_t { Still, Acting, Updating };

Activity activityOf(const Node& node, const Scheduler& scheduler)
{
    if (node.isPaused())
        return Activity::Still;
    if (scheduler.isUpdateScheduled(&node))
        return Activity::Updating;
    if (node.getNumberOfRunningActions() > 0)
        return Activity::Acting;
    return Activity::Still;
}

// The subtree as visit() would draw it: hidden subtrees only say so (a
// hidden node's actions change nothing on screen until it shows).
void stampTree(const Node& node, const AffineTransform& parentToWorld, const Scheduler& scheduler, Stamp& stamp,
               Activity& activity, double& area)
{
    stamp.add(node.isVisible());
    if (!node.isVisible()) {
        stamp.add(&node);
        return;
    }
    AffineTransform toWorld = node.getNodeToParentTransform().then(parentToWorld);
    stampOwn(node, toWorld, stamp);
    area += drawnArea(node, toWorld);
    activity = std::max(activity, activityOf(node, scheduler));
    const auto& children = node.getChildren();
    stamp.add(children.size());
    for (const Node* child : children)
        stampTree(*child, toWorld, scheduler, stamp, activity, area);
}

} // namespace

FrozenLayer* FrozenLayer::create()
{
    return createAutoreleased<FrozenLayer>();
}

bool FrozenLayer::collectParts()
{
    parts_.clear();
    std::vector<Node*> line;
    for (Node* n = getParent(); n; n = n->getParent())
        line.push_back(n);
    std::reverse(line.begin(), line.end());
    AffineTransform parentToWorld = AffineTransform::identity();
    for (size_t level = 0; level < line.size(); ++level) {
        Node* ancestor = line[level];
        if (!ancestor->drawsChildrenDirectly()) {
            parts_.clear();
            return false;
        }
        Node* next = level + 1 < line.size() ? line[level + 1] : this;
        AffineTransform toWorld = ancestor->getNodeToParentTransform().then(parentToWorld);
        // Drawing order as in visit(): children below z 0, the node, the rest.
        bool ownDrawn = false;
        for (Node* child : ancestor->getChildren()) {
            if (!ownDrawn && child->getLocalZOrder() >= 0) {
                parts_.push_back({ancestor, true, toWorld});
                ownDrawn = true;
            }
            if (child == next)
                break;
            parts_.push_back({child, false, toWorld});
        }
        parentToWorld = toWorld;
    }
    return true;
}

void FrozenLayer::stampParts()
{
    const Scheduler& scheduler = Director::getInstance().getScheduler();
    stamps_.clear();
    motions_.clear();
    areas_.clear();
    for (const Part& part : parts_) {
        Stamp stamp;
        Activity activity = Activity::Still;
        double area = 0;
        if (part.ownDrawing) {
            // An ancestor's actions (a panel sliding, polling) move the
            // parts below it, which their own stamps show; its own drawing
            // is judged by its stamp alone.
            stamp.add(true);
            stampOwn(*part.node, part.toWorld, stamp);
            area = drawnArea(*part.node, part.toWorld);
        } else {
            stampTree(*part.node, part.toWorld, scheduler, stamp, activity, area);
        }
        stamps_.push_back(stamp.value());
        areas_.push_back(area);
        motions_.push_back(activity == Activity::Updating ? Motion::Updating
                           : activity == Activity::Acting ? Motion::Acting
                                                          : Motion::Still);
    }
}

void FrozenLayer::drawParts(Renderer& renderer, size_t from, size_t to)
{
    for (size_t i = from; i < to && i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        if (part.ownDrawing) {
            if (renderer.hasAreaLedger())
                renderer.setAreaTag(part.node);
            part.node->draw(renderer, part.toWorld);
        } else {
            part.node->visit(renderer, part.toWorld);
        }
    }
}

bool FrozenLayer::isPartOf(const Node* node) const
{
    for (const Part& part : parts_) {
        if (part.ownDrawing ? part.node == node : part.node->isAncestorOf(node))
            return true;
    }
    return false;
}

bool FrozenLayer::preparePicture(Renderer& renderer)
{
    const Size window = renderer.getWindowSize();
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    if (picture_ && picture_->getRenderer() == &renderer && picture_->getPixelsWide() == width &&
        picture_->getPixelsHigh() == height)
        return true;
    picture_ = width > 0 && height > 0 ? Texture::createRenderTarget(renderer, width, height) : nullptr;
    frozen_ = 0;
    if (!picture_) {
        if (!warnedNoPicture_)
            log("FrozenLayer: no picture of %d x %d, drawing live", width, height);
        warnedNoPicture_ = true;
        return false;
    }
    // The picture is copied pixel for pixel onto the window.
    picture_->setFilter(Texture::Filter::Nearest);
    return true;
}

void FrozenLayer::drawPicture(Renderer& renderer)
{
    const Size window = renderer.getWindowSize();
    if (renderer.hasAreaLedger())
        renderer.setAreaTag(this);
    // Rows of a picture run from the top: the window's bottom is v = 1. The
    // picture is opaque everywhere, so a plain copy is what blending gives.
    renderer.drawQuad(picture_.get(), {Vec2{0, 0}, Vec2{window.width, 0}, Vec2{window.width, window.height},
                                       Vec2{0, window.height}},
                      {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}, Color4B{255, 255, 255, 255},
                      BlendFunc::DISABLE);
}

bool FrozenLayer::coversOpaquely(const AffineTransform&, const Rect& area) const
{
    if (!coverNext_ || !picture_)
        return false;
    return area.getMinX() >= 0 && area.getMinY() >= 0 && area.getMaxX() <= float(picture_->getPixelsWide()) &&
           area.getMaxY() <= float(picture_->getPixelsHigh());
}

void FrozenLayer::draw(Renderer& renderer, const AffineTransform&)
{
    // Drawn into some other picture (a screenshot, a snapshot): the parts
    // are drawn there as they are, and the layer adds nothing.
    if (renderer.getCurrentTarget())
        return;
    DrawCuller* culler = DrawCuller::active();
    // As the frame's cover the culler skipped every part: the layer draws
    // them, from its picture or live.
    const bool standingIn = coverNext_ && picture_ && culler && culler->getCover() == this;
    const uint64_t frame = Director::getInstance().getTotalFrames();
    if (frame == lastFrame_ && lastFrame_ != 0) {
        // Drawn twice in a frame: the second time as the first.
        if (standingIn && frozen_ > 0) {
            drawPicture(renderer);
            drawParts(renderer, frozen_, parts_.size());
        } else if (standingIn) {
            drawParts(renderer, 0, parts_.size());
        }
        return;
    }
    lastFrame_ = frame;

    collectParts();
    partCount_ = parts_.size();
    stampParts();
    const size_t n = parts_.size();
    std::vector<int> still(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (i < lastStamps_.size() && stamps_[i] == lastStamps_[i])
            still[i] = stillFrames_[i] + 1;
    auto settled = [&](size_t i) {
        switch (motions_[i]) {
        case Motion::Still: return still[i] >= 1;
        case Motion::Acting: return still[i] >= kActingFrames;
        case Motion::Updating: return false;
        }
        return false;
    };
    // How much of the picture is still true, and how far it may reach now.
    size_t valid = 0;
    if (!refreshRequested_)
        while (valid < frozen_ && valid < n && stamps_[valid] == pictureStamps_[valid] &&
               motions_[valid] != Motion::Updating)
            ++valid;
    const bool stale = valid < frozen_ || refreshRequested_;
    size_t reach = valid;
    while (reach < n && settled(reach))
        ++reach;
    // A picture costs a screen to show: one holding less than that saves
    // nothing, and its first frame would cost a screen more.
    double held = 0;
    for (size_t i = 0; i < reach; ++i)
        held += areas_[i];
    const Size window = renderer.getWindowSize();
    if (held < kWorthScreens * double(window.width) * double(window.height))
        reach = 0;

    showing_ = false;
    if (standingIn) {
        bool ready = reach > 0 && preparePicture(renderer);
        if (ready && (stale || frozen_ == 0)) {
            ready = renderer.beginTarget(picture_.get(), Director::getInstance().getClearColor());
            if (ready) {
                drawParts(renderer, 0, reach);
                renderer.endTarget();
                ++paints_;
            }
        } else if (ready && reach > frozen_) {
            ready = renderer.beginTarget(picture_.get());
            if (ready) {
                drawParts(renderer, frozen_, reach);
                renderer.endTarget();
                ++folds_;
            }
        }
        if (ready) {
            drawPicture(renderer);
            drawParts(renderer, reach, n);
            frozen_ = reach;
            pictureStamps_.assign(stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(reach));
            refreshRequested_ = false;
            showing_ = true;
        } else {
            drawParts(renderer, 0, n);
            frozen_ = 0;
        }
    } else if (stale) {
        // Not shown this frame (the parts drew where they are); what the
        // picture holds is out of date and is drawn again when next shown.
        frozen_ = 0;
    }
    // While something drawn after the layer covers the window (the loading
    // curtain melting away), the picture would not be shown: it is not made
    // before that has gone, so that the two are never held at once.
    const Node* cover = culler ? culler->getCover() : nullptr;
    const bool coveredFromAbove = cover && cover != this && !isPartOf(cover);
    coverNext_ = reach > 0 && !coveredFromAbove && preparePicture(renderer);
    lastStamps_ = stamps_;
    stillFrames_ = std::move(still);
}

void FrozenLayer::onExit()
{
    // Nothing is frozen once the layer has gone: give the picture back.
    picture_.reset();
    frozen_ = 0;
    coverNext_ = false;
    showing_ = false;
    lastStamps_.clear();
    stillFrames_.clear();
    pictureStamps_.clear();
    Node::onExit();
}

} // namespace engine
