#include "tools/assetgen/screens/framework/Effects.h"

#include <vector>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/BitmapFontBuilder.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/ParticleEmitter.h"

namespace assetgen {

namespace {

// The twinkling star of the home screen: a plump golden star in a glow.
void screenStar(AssetWriter& out) {
    Canvas c(64, 64);
    c.circle(32, 32, 31);
    c.fill(Paint::radial(32, 32, 0, 32, 32, 31,
                         {{0, Rgba::hex(0xFFF6B0, 0.75)}, {0.5, Rgba::hex(0xFFE066, 0.3)}, {1, Rgba::hex(0xFFE066, 0)}}));
    c.star(32, 34, 25, 11.5, 5, 0, 0.3);
    c.shape(Paint::radial(29, 28, 2, 32, 34, 26,
                          {{0, Rgba::hex(0xFFFBD6)}, {0.45, Rgba::hex(0xFFD93B)}, {1, Rgba::hex(0xFF9A1A)}}),
            Rgba::hex(0x8A3F00), 3);
    c.gloss(28, 26, 8, 5, 0.8);
    c.save(out, "common/xingxing.png");
}

// The drag trail's texture: white, soft across the stroke (the trail is
// tinted by the engine), constant along it.
void streak(AssetWriter& out) {
    Canvas c(32, 32);
    c.roundedRect(0, 0, 32, 32, 0);
    c.fill(Paint::linear(0, 0, 32, 0,
                         {{0, Rgba{1, 1, 1, 0}}, {0.2, Rgba{1, 1, 1, 0.3}}, {0.5, Rgba{1, 1, 1, 1}},
                          {0.8, Rgba{1, 1, 1, 0.3}}, {1, Rgba{1, 1, 1, 0}}}));
    c.save(out, "common/streak.png");
}

// Particle pictures are white (with a little shading) so that the emitter
// colours tint them.
void particleTextures(AssetWriter& out) {
    {
        Canvas c(32, 32);
        c.circle(16, 16, 15);
        c.fill(Paint::radial(16, 16, 0, 16, 16, 15, {{0, Rgba{1, 1, 1, 0.7}}, {1, Rgba{1, 1, 1, 0}}}));
        c.star(16, 16, 15.5, 3.5, 4, 0, 0.15);
        c.fill(Paint::radial(16, 16, 0, 16, 16, 15.5, {{0, Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, 0.55}}}));
        c.save(out, "particle/xiaoxing.png");
    }
    {
        Canvas c(16, 26);
        c.roundedRect(1, 1, 14, 24, 3);
        c.fill(Paint::linear(1, 0, 15, 0, {{0, Rgba::hex(0xFFFFFF)}, {0.55, Rgba::hex(0xF4F4F4)}, {1, Rgba::hex(0xC8C8C8)}}));
        c.save(out, "particle/sanhua1.png");
    }
    {
        Canvas c(24, 24);
        c.circle(12, 12, 11);
        c.fill(Paint::radial(9, 8, 1, 12, 12, 11, {{0, Rgba::hex(0xFFFFFF)}, {0.7, Rgba::hex(0xF0F0F0)}, {1, Rgba::hex(0xBDBDBD)}}));
        c.save(out, "particle/sanhua2.png");
    }
    {
        Canvas c(28, 28);
        c.star(14, 15, 13, 6, 5, 0, 0.2);
        c.fill(Paint::radial(12, 12, 1, 14, 15, 13, {{0, Rgba::hex(0xFFFFFF)}, {0.7, Rgba::hex(0xF2F2F2)}, {1, Rgba::hex(0xC4C4C4)}}));
        c.save(out, "particle/sanhua3.png");
    }
}

bool writeEmitter(AssetWriter& out, const std::string& name, const ParticleEmitter& e) {
    const std::string folder = name.substr(0, name.rfind('/') + 1);
    if (out.resolve(folder + e.textureFileName).empty()) {
        out.fail(name + ": texture '" + e.textureFileName + "' was not generated");
        return false;
    }
    return out.write(name, e.toPlist());
}

void emitters(AssetWriter& out) {
    // A quick puff of twinkling stars round a button that was tapped or
    // has just appeared.
    ParticleEmitter stars;
    stars.configName = "xiaoxing";
    stars.textureFileName = "xiaoxing.png";
    stars.lifespan = 0.9;
    stars.burst(50, 0.4);
    stars.lifespanVariance = 0.3;
    stars.angle = 90;
    stars.angleVariance = 180;
    stars.speed = 170;
    stars.speedVariance = 60;
    stars.gravityY = -120;
    stars.sourceVarianceX = 30;
    stars.sourceVarianceY = 30;
    stars.startSize = 34;
    stars.startSizeVariance = 12;
    stars.finishSize = 6;
    stars.rotationStart = 0;
    stars.rotationStartVariance = 45;
    stars.rotationEnd = 180;
    stars.rotationEndVariance = 90;
    stars.startColor = Rgba{1, 0.93, 0.45, 1};
    stars.startColorVariance = Rgba{0, 0.07, 0.4, 0};
    stars.finishColor = Rgba{1, 1, 1, 0};
    stars.blendSource = ParticleEmitter::kSrcAlpha;
    stars.blendDestination = ParticleEmitter::kOne;
    writeEmitter(out, "particle/xiaoxing.plist", stars);

    // Three confetti bursts for the dress-up and celebration moments:
    // paper strips thrown up, round dots fanning out, stars in a ring.
    ParticleEmitter strips;
    strips.configName = "sanhua1";
    strips.textureFileName = "sanhua1.png";
    strips.lifespan = 1.8;
    strips.burst(140, 0.3);
    strips.lifespanVariance = 0.6;
    strips.angle = 90;
    strips.angleVariance = 50;
    strips.speed = 560;
    strips.speedVariance = 180;
    strips.gravityY = -520;
    strips.sourceVarianceX = 20;
    strips.startSize = 26;
    strips.startSizeVariance = 8;
    strips.finishSize = 22;
    strips.rotationStart = 0;
    strips.rotationStartVariance = 180;
    strips.rotationEnd = 720;
    strips.rotationEndVariance = 360;
    strips.startColor = Rgba{0.75, 0.55, 0.55, 1};
    strips.startColorVariance = Rgba{0.25, 0.45, 0.45, 0};
    strips.finishColor = Rgba{0.75, 0.55, 0.55, 0.6};
    strips.finishColorVariance = Rgba{0.25, 0.45, 0.45, 0};
    writeEmitter(out, "particle/sanhua1.plist", strips);

    ParticleEmitter dots = strips;
    dots.configName = "sanhua2";
    dots.textureFileName = "sanhua2.png";
    dots.lifespan = 2.0;
    dots.burst(120, 0.25);
    dots.angleVariance = 80;
    dots.speed = 460;
    dots.speedVariance = 160;
    dots.gravityY = -420;
    dots.startSize = 20;
    dots.startSizeVariance = 8;
    dots.finishSize = 14;
    dots.rotationEnd = 0;
    dots.rotationEndVariance = 0;
    dots.startColor = Rgba{0.7, 0.7, 0.6, 1};
    dots.startColorVariance = Rgba{0.3, 0.3, 0.4, 0};
    dots.finishColor = Rgba{0.7, 0.7, 0.6, 0.5};
    dots.finishColorVariance = Rgba{0.3, 0.3, 0.4, 0};
    writeEmitter(out, "particle/sanhua2.plist", dots);

    ParticleEmitter ring = strips;
    ring.configName = "sanhua3";
    ring.textureFileName = "sanhua3.png";
    ring.lifespan = 1.6;
    ring.burst(100, 0.2);
    ring.lifespanVariance = 0.4;
    ring.angle = 90;
    ring.angleVariance = 180;
    ring.speed = 380;
    ring.speedVariance = 90;
    ring.gravityY = -260;
    ring.startSize = 30;
    ring.startSizeVariance = 10;
    ring.finishSize = 10;
    ring.rotationEnd = 360;
    ring.rotationEndVariance = 180;
    ring.startColor = Rgba{1, 0.8, 0.5, 1};
    ring.startColorVariance = Rgba{0, 0.2, 0.5, 0};
    ring.finishColor = Rgba{1, 1, 1, 0};
    ring.finishColorVariance = Rgba{0, 0, 0, 0};
    writeEmitter(out, "particle/sanhua3.plist", ring);
}

void flyingLabelFont(AssetWriter& out) {
    std::vector<char32_t> chars;
    for (char32_t c = 32; c <= 126; ++c) {
        chars.push_back(c);
    }
    BitmapFontBuilder::Result font;
    std::string error;
    if (!BitmapFontBuilder::build(FontLibrary::kBoldFontPath, "DejaVu Sans Bold", "shu.png", chars,
                                  BitmapFontBuilder::Style{}, font, error)) {
        out.fail("shu.fnt: " + error);
        return;
    }
    out.write("common/shu.png", font.page);
    out.write("common/shu.fnt", font.fnt);
}

} // namespace

void Effects::build(AssetWriter& out, const FontLibrary&) {
    screenStar(out);
    streak(out);
    particleTextures(out);
    emitters(out);
    flyingLabelFont(out);
}

} // namespace assetgen
