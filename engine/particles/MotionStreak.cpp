/*
 * Records where the node has been as a list of ageing points and draws them as a ribbon. While the
 * node is entered, the scheduled update ages the points, drops expired ones from the front and
 * appends new ones at the back. draw reads the same list and builds two vertices per point.
 * Expiry, the size cap and the texture coordinates all rely on points_ staying oldest first.
 */
#include "engine/particles/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Pictures are shared through the renderer's cache; without a renderer
// (nothing is drawn) there is no texture to have.
Texture* textureFromCache(const std::string& name)
{
    Renderer* renderer = Director::getInstance().getRenderer();
    return renderer ? renderer->getTextureCache().addImage(name) : nullptr;
}
constexpr double kTimeEpsilon = 1e-6;

Vec2 perpendicular(const Vec2& v)
{
    return {-v.y, v.x};
}
} // namespace

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& colour,
                                   const std::string& textureFile)
{
    return createAutoreleased<MotionStreak>(fadeTime, minSeg, strokeWidth, colour, textureFile);
}

bool MotionStreak::init(float fadeTime, float minSeg, float strokeWidth, const Color3B& colour,
                        const std::string& textureFile)
{
    // Negated so that NaN is refused too; getPointAlpha divides by this value.
    if (!(fadeTime > 0) || !std::isfinite(fadeTime)) {
        log("MotionStreak: fade time %g is not a positive time", static_cast<double>(fadeTime));
        return false;
    }
    fadeTime_ = fadeTime;
    minSeg_ = std::isfinite(minSeg) ? std::max(0.0f, minSeg) : 0.0f;
    strokeWidth_ = std::isfinite(strokeWidth) ? std::max(0.0f, strokeWidth) : 0.0f;
    setColor(colour);
    if (!textureFile.empty()) {
        texture_ = textureFromCache(textureFile);
        if (!texture_)
            log("MotionStreak: texture %s could not be loaded, drawing a plain ribbon", textureFile.c_str());
    }
    return true;
}

void MotionStreak::reset()
{
    points_.clear();
}

float MotionStreak::getPointAlpha(size_t index) const
{
    if (index >= points_.size())
        return 0;
    return std::clamp(1.0f - points_[index].age / fadeTime_, 0.0f, 1.0f);
}

void MotionStreak::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit()
{
    // The points stay in place; without reset(), a streak entered again elsewhere continues its
    // old trail.
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt)
{
    if (dt < 0)
        return;
    for (Point& p : points_)
        p.age += dt;
    // Oldest first: expired points are always at the front.
    auto firstAlive = std::find_if(points_.begin(), points_.end(),
                                   [this](const Point& p) { return p.age + kTimeEpsilon < fadeTime_; });
    points_.erase(points_.begin(), firstAlive);

    const Vec2& here = getPosition();
    if (points_.empty()) {
        // The first point needs no distance test. A resting streak replaces its last point here
        // when that expires.
        points_.push_back({here, 0});
    } else {
        // Measured from the last laid point, not the last frame: with minSeg 3 and 2 points of
        // motion per frame, every second frame lays one. The test for moved > 0 stops a resting
        // streak with minSeg 0 from stacking duplicates.
        float moved = here.distance(points_.back().position);
        if (moved > 0 && moved >= minSeg_)
            points_.push_back({here, 0});
    }
    if (points_.size() > kMaxPoints)
        points_.erase(points_.begin(), points_.begin() + static_cast<long>(points_.size() - kMaxPoints));
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    size_t n = points_.size();
    if (n < 2 || strokeWidth_ <= 0)
        return;
    // Points live in the parent's space; undo our own transform first.
    AffineTransform parentToWorld = getNodeToParentTransform().inverted().then(nodeToWorld);
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    float half = strokeWidth_ * 0.5f;

    // Members rather than locals, so their capacity is reused from frame to frame.
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(n * 2);
    indices_.reserve((n - 1) * 6);
    Vec2 lastNormal{0, 1};
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = points_[i].position;
        // Direction at a point: the mean of the segments on either side.
        Vec2 before = i > 0 ? (p - points_[i - 1].position).normalized() : Vec2{};
        // An end point has one neighbour, and the zero vector leaves that segment's direction
        // alone. At a corner from right to up, (1,0) + (0,1) gives a normal of about (-0.71,
        // 0.71).
        Vec2 after = i + 1 < n ? (points_[i + 1].position - p).normalized() : Vec2{};
        Vec2 normal = perpendicular(before + after).normalized();
        // A path that turns right back on itself has no mean direction.
        if (normal == Vec2{})
            normal = lastNormal;
        lastNormal = normal;

        auto alpha = static_cast<uint8_t>(std::lround(getPointAlpha(i) * opacity * 255.0f));
        Color4B colour{tint, alpha};
        // Three points get v = 1, 0.5, 0. The early return for n < 2 keeps the divisor above zero.
        float v = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        vertices_.push_back({parentToWorld.apply(p + normal * half), colour, {0, v}});
        vertices_.push_back({parentToWorld.apply(p - normal * half), colour, {1, v}});
    }
    // The strip as triangles: two per segment.
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // Point i owns vertices 2i and 2i+1, so segment 0 becomes triangles 0,1,3 and 0,3,2,
        // sharing the diagonal.
        int a = 2 * i;
        for (int offset : {0, 1, 3, 0, 3, 2})
            indices_.push_back(a + offset);
    }
    renderer.drawTriangles(texture_.get(), vertices_, indices_, blend_);
}

} // namespace engine
