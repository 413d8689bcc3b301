#pragma once
// A fading ribbon behind something that moves: the drag trail of a dragged
// item. The streak follows its own position; each frame, once the position
// has moved at least the minimum segment away from the last point, a new
// point is laid down there. Every point fades out over the fade time and is
// dropped when that has passed, so the ribbon is as long as the last
// fadeTime seconds of motion. It is drawn as one triangle strip of the
// stroke width, tinted by the streak's colour and opacity, with the texture
// stretched across the stroke (x) and along the ribbon from its newest
// point (y = 0) to its oldest (y = 1).
//
// Points are kept in the parent's coordinates, so moving the streak draws a
// trail instead of dragging the whole ribbon along.
#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

class MotionStreak : public Node {
public:
    // Fewer points than this make no ribbon; more are dropped oldest first
    // (a fade time of minutes would otherwise grow without end).
    static constexpr size_t kMaxPoints = 4096;

    // fadeTime in seconds, minSeg and strokeWidth in points; an empty or
    // unloadable texture name draws a plain coloured ribbon (with a log
    // line for an unloadable one). Null only when fadeTime is not positive.
    static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& colour,
                                const std::string& textureFile);

    using Node::init;
    bool init(float fadeTime, float minSeg, float strokeWidth, const Color3B& colour, const std::string& textureFile);

    // Forgets every point; the ribbon starts afresh from where it is now.
    void reset();
    size_t getPointCount() const { return points_.size(); }
    // Point i in the parent's coordinates, 0 the oldest.
    Vec2 getPoint(size_t index) const { return index < points_.size() ? points_[index].position : Vec2{}; }
    // Opacity factor of point i now, 1 when just laid down, 0 when expired.
    float getPointAlpha(size_t index) const;

    float getFadeTime() const { return fadeTime_; }
    float getMinSegment() const { return minSeg_; }
    float getStrokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float width) { strokeWidth_ = width > 0 ? width : 0; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    bool addsLight() const override { return !blend_.mixes(); }

    void onEnter() override;
    void onExit() override;
    // Ages points and lays down a new one when the streak has moved enough.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    MotionStreak() = default;

protected:
    ~MotionStreak() override = default;

private:
    struct Point {
        Vec2 position;
        float age = 0;
    };

    float fadeTime_ = 1;
    float minSeg_ = 1;
    float strokeWidth_ = 1;
    BlendFunc blend_ = BlendFunc::NORMAL;
    RefPtr<Texture> texture_;
    std::vector<Point> points_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
