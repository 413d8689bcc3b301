#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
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

// Slack on "the time has come", as for actions and timers, so N steps of
// 1/60 s reach exactly N/60 s.
constexpr double kTimeEpsilon = 1e-6;

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

Color4F lerp(const Color4F& a, const Color4F& b, float t)
{
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// value + variance * [-1, 1)
float vary(float value, float variance)
{
    return value + variance * Random::getInstance().randomMinus1To1();
}

float varyUnit(float value, float variance)
{
    return std::clamp(vary(value, variance), 0.0f, 1.0f);
}

Color4F varyColour(const Color4F& value, const Color4F& variance)
{
    // Drawn in a fixed order so a seeded run repeats.
    float r = varyUnit(value.r, variance.r);
    float g = varyUnit(value.g, variance.g);
    float b = varyUnit(value.b, variance.b);
    float a = varyUnit(value.a, variance.a);
    return {r, g, b, a};
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where the picture of an emitter file in that folder is: next to the
// file first, as effects are shipped as file + picture, else through the
// search paths. "" (logged) for a name that leads out of the content.
std::string pictureBeside(const std::string& name, const std::string& folder)
{
    if (FileUtils::leavesContentFolders(name)) {
        log("particles: refusing the texture name %s: it leads out of the content folders; drawing plain squares",
            name.c_str());
        return {};
    }
    FileUtils& files = FileUtils::getInstance();
    if (!folder.empty() && files.isFileExist(folder + "/" + name))
        return folder + "/" + name;
    return name;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return createAutoreleased<ParticleSystem>(plistFile);
}

std::string ParticleSystem::getPictureFile(const std::string& plistFile)
{
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("particles: emitter file %s not found", plistFile.c_str());
        return {};
    }
    EmitterConfig config;
    if (!config.readFrom(files.getValueMapFromFile(fullPath), plistFile) || config.textureFileName.empty())
        return {};
    return pictureBeside(config.textureFileName, folderOf(fullPath));
}

bool ParticleSystem::init(const std::string& plistFile)
{
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("particles: emitter file %s not found", plistFile.c_str());
        return false;
    }
    if (!config_.readFrom(files.getValueMapFromFile(fullPath), plistFile))
        return false;
    emissionRate_ = config_.emissionRate();
    loadTexture(folderOf(fullPath));
    resetSystem();
    return true;
}

void ParticleSystem::loadTexture(const std::string& textureFolder)
{
    const std::string& name = config_.textureFileName;
    if (name.empty())
        return;
    std::string path = pictureBeside(name, textureFolder);
    if (path.empty())
        return;
    texture_ = textureFromCache(path);
    if (!texture_)
        log("particles: texture %s could not be loaded, drawing plain squares", name.c_str());
}

// --- Emission ------------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
}

Vec2 ParticleSystem::currentOrigin() const
{
    switch (positionType_) {
    case PositionType::Free: return getNodeToWorldTransform().apply(Vec2{});
    case PositionType::Relative: return getNodeToParentTransform().apply(Vec2{});
    case PositionType::Grouped: break;
    }
    return {};
}

Vec2 ParticleSystem::originInNodeSpace(const Vec2& origin) const
{
    switch (positionType_) {
    case PositionType::Free: return getWorldToNodeTransform().apply(origin);
    case PositionType::Relative: return getNodeToParentTransform().inverted().apply(origin);
    case PositionType::Grouped: break;
    }
    return origin;
}

void ParticleSystem::emitParticle()
{
    const EmitterConfig& c = config_;
    Particle p;
    p.life = std::max(0.0f, vary(c.life, c.lifeVar));
    p.pos = {vary(0, c.sourcePositionVar.x), vary(0, c.sourcePositionVar.y)};
    p.startColour = varyColour(c.startColor, c.startColorVar);
    p.endColour = varyColour(c.endColor, c.endColorVar);
    p.startSize = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    p.endSize = c.endSize == EmitterConfig::kSameAsStart ? p.startSize : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.startSpin = vary(c.startSpin, c.startSpinVar);
    p.endSpin = vary(c.endSpin, c.endSpinVar);
    float angle = radians(vary(c.angle, c.angleVar));
    if (c.mode == EmitterConfig::Mode::Gravity) {
        float speed = vary(c.speed, c.speedVar);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.angle = angle;
        p.startRadius = vary(c.startRadius, c.startRadiusVar);
        p.endRadius = vary(c.endRadius, c.endRadiusVar);
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar);
        // In radius mode the spread of the source does not apply: a
        // particle's place is its angle and radius.
        p.pos = Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.startRadius;
    }
    if (p.life <= 0)
        return;
    p.origin = currentOrigin();
    particles_.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, float dt) const
{
    if (config_.mode == EmitterConfig::Mode::Gravity) {
        // Radial acceleration pushes away from the emission origin,
        // tangential acceleration at right angles to it (counter-clockwise).
        Vec2 radial = p.pos.normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.velocity += acceleration * dt;
        p.pos += p.velocity * dt;
    } else {
        p.angle += radians(p.degreesPerSecond) * dt;
        float radius = lerp(p.startRadius, p.endRadius, std::min(1.0f, p.age / p.life));
        p.pos = Vec2{-std::cos(p.angle), -std::sin(p.angle)} * radius;
    }
}

void ParticleSystem::update(float dt)
{
    if (dt < 0)
        return;
    // Age and move the living; the dead leave, the others keep birth order.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age + kTimeEpsilon >= p.life)
            continue;
        advanceParticle(p, dt);
        if (kept != i)
            particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    if (active_) {
        if (emissionRate_ > 0) {
            // Emission slots that come while the system is full are lost,
            // so a full system does not burst when room appears.
            double interval = 1.0 / emissionRate_;
            emitCounter_ += dt;
            while (emitCounter_ + kTimeEpsilon >= interval) {
                emitCounter_ -= interval;
                if (particles_.size() < static_cast<size_t>(config_.maxParticles))
                    emitParticle();
            }
        }
        elapsed_ += dt;
        if (config_.duration != EmitterConfig::kEndless && elapsed_ + kTimeEpsilon >= config_.duration)
            stopSystem();
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        RefPtr<Node> guard(this);
        unscheduleUpdate();
        removeFromParent();
    }
}

ParticleSystem::ParticleView ParticleSystem::viewOf(const Particle& p, const Vec2& origin)
{
    // Start and end values are blended by the share of life lived.
    float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
    ParticleView view;
    view.position = origin + p.pos;
    view.size = lerp(p.startSize, p.endSize, t);
    view.spin = lerp(p.startSpin, p.endSpin, t);
    view.colour = lerp(p.startColour, p.endColour, t);
    view.age = p.age;
    view.life = p.life;
    return view;
}

ParticleSystem::ParticleView ParticleSystem::getParticle(size_t index) const
{
    if (index >= particles_.size())
        return {};
    const Particle& p = particles_[index];
    return viewOf(p, originInNodeSpace(p.origin));
}

// --- Node --------------------------------------------------------------------------

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (particles_.empty())
        return;
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);

    // Where the position type keeps the origins, mapped back to us once.
    AffineTransform originToNode;
    if (positionType_ == PositionType::Free)
        originToNode = getWorldToNodeTransform();
    else if (positionType_ == PositionType::Relative)
        originToNode = getNodeToParentTransform().inverted();

    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    // Texture rows run from the top: v = 1 is the bottom edge.
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr Vec2 kCorner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

    for (const Particle& p : particles_) {
        ParticleView view = viewOf(p, originToNode.apply(p.origin));
        float half = view.size * 0.5f;
        if (half <= 0)
            continue;
        const Color4F& c = view.colour;
        Color4B colour = Color4F{c.r * tint.r / 255.0f, c.g * tint.g / 255.0f, c.b * tint.b / 255.0f, c.a * opacity}
                             .toColor4B();
        // Spin is clockwise on screen, the rotation below counter-clockwise.
        float spin = -radians(view.spin);
        int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 corner = (kCorner[k] * half).rotated(spin);
            vertices_.push_back({nodeToWorld.apply(view.position + corner), colour, kUv[k]});
        }
        for (int offset : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + offset);
    }
    if (!indices_.empty())
        renderer.drawTriangles(texture_.get(), vertices_, indices_, config_.blendFunc);
}

} // namespace engine
