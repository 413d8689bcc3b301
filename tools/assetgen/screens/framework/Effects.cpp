/*
 * Draws small pictures in code, writes one particle emitter file for each entry of a table, and
 * builds a bitmap font, all through the same AssetWriter. The table's names tie the parts
 * together: a burst's name gives both its emitter file and the texture that file refers to. The
 * emitter step asks the writer for each texture and reports a failure when there is none, so the
 * particle pictures have to be saved before it runs. The font step stands apart and needs none of
 * the pictures.
 */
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
void screenStar(AssetWriter& out)
{
    // The glow's alpha falls to 0 exactly at the circle's radius of 31, so no rim shows and one
    // pixel stays free at each side of the canvas.
    Canvas c(64, 64);
    c.circle(32, 32, 31);
    c.fill(
        Paint::radial(32, 32, 0, 32, 32, 31,
                      {{0, Rgba::hex(0xFFF6B0, 0.75)}, {0.5, Rgba::hex(0xFFE066, 0.3)}, {1, Rgba::hex(0xFFE066, 0)}}));
    // The star sits 2 pixels below the glow's centre. Even with the full outline width it reaches
    // down to 34 + 25 + 3 = 62 at most, inside the 64 pixel canvas.
    c.star(32, 34, 25, 11.5, 5, 0, 0.3);
    c.shape(Paint::radial(29, 28, 2, 32, 34, 26,
                          {{0, Rgba::hex(0xFFFBD6)}, {0.45, Rgba::hex(0xFFD93B)}, {1, Rgba::hex(0xFF9A1A)}}),
            Rgba::hex(0x8A3F00), 3);
    c.gloss(28, 26, 8, 5, 0.8);
    c.save(out, "common/xingxing.png");
}

// The drag trail's texture: white, soft across the stroke (the trail is
// tinted by the engine), constant along it.
void streak(AssetWriter& out)
{
    // With a corner radius of 0 the first and last rows are as full as those between. The gradient
    // changes with x alone, and its stops mirror each other round 0.5, so both edges of the trail
    // fade alike.
    Canvas c(32, 32);
    c.roundedRect(0, 0, 32, 32, 0);
    c.fill(Paint::linear(0, 0, 32, 0,
                         {{0, Rgba{1, 1, 1, 0}},
                          {0.2, Rgba{1, 1, 1, 0.3}},
                          {0.5, Rgba{1, 1, 1, 1}},
                          {0.8, Rgba{1, 1, 1, 0.3}},
                          {1, Rgba{1, 1, 1, 0}}}));
    c.save(out, "common/streak.png");
}

// Particle pictures are white (with a little shading) so that the emitter
// colours tint them.
void particleTextures(AssetWriter& out)
{
    {
        // Only the alpha varies here and the colour stays pure white, so the tint keeps its hue
        // from the core to the halo. The four tips reach 15.5 of the 16 pixels available.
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
        // The shading runs over the strip's own width, from x = 1 to 15, and is neutral grey, so a
        // tint gets darker to one side without changing hue.
        c.fill(Paint::linear(1, 0, 15, 0,
                             {{0, Rgba::hex(0xFFFFFF)}, {0.55, Rgba::hex(0xF4F4F4)}, {1, Rgba::hex(0xC8C8C8)}}));
        c.save(out, "particle/sanhua1.png");
    }
    {
        Canvas c(24, 24);
        c.circle(12, 12, 11);
        // The light's centre lies up and left of the dot's centre, at (9, 8) against (12, 12),
        // which makes the flat circle look like a ball.
        c.fill(Paint::radial(9, 8, 1, 12, 12, 11,
                             {{0, Rgba::hex(0xFFFFFF)}, {0.7, Rgba::hex(0xF0F0F0)}, {1, Rgba::hex(0xBDBDBD)}}));
        c.save(out, "particle/sanhua2.png");
    }
    {
        Canvas c(28, 28);
        c.star(14, 15, 13, 6, 5, 0, 0.2);
        c.fill(Paint::radial(12, 12, 1, 14, 15, 13,
                             {{0, Rgba::hex(0xFFFFFF)}, {0.7, Rgba::hex(0xF2F2F2)}, {1, Rgba::hex(0xC4C4C4)}}));
        c.save(out, "particle/sanhua3.png");
    }
}

// The bursts of particles the game throws. Each one's emitter file is
// particle/<name>.plist, its texture <name>.png beside it (drawn above).
struct Burst {
    // Has to match a picture that particleTextures saves as particle/<name>.png; otherwise the
    // burst is reported as failed and gets no emitter file.
    const char* name;
    // About `count` particles thrown out over `seconds`.
    int count;
    double seconds;
    engine::EmitterSettings settings;
};

// The designated initialisers must follow the order in which EmitterSettings declares its members,
// or the table won't compile; members left out keep their defaults. In each entry a colour's mean
// plus its variance stays at or below 1: the red of sanhua1 is 0.75 with 0.25 either way, so it
// runs from 0.5 to 1.
const Burst kBursts[] = {
    // A quick puff of twinkling stars round a button that was tapped or
    // has just appeared.
    {"xiaoxing",
     50,
     0.4,
     {.life = 0.9,
      .lifeVar = 0.3,
      .angle = 90,
      .angleVar = 180,
      .sourcePositionVar = {30, 30},
      .startSize = 34,
      .startSizeVar = 12,
      .endSize = 6,
      .startColor = {1, 0.93, 0.45, 1},
      .startColorVar = {0, 0.07, 0.4, 0},
      .endColor = {1, 1, 1, 0},
      .startSpinVar = 45,
      .endSpin = 180,
      .endSpinVar = 90,
      .gravity = {0, -120},
      .speed = 170,
      .speedVar = 60,
      .blendFunc = engine::BlendFunc::ADDITIVE}},
    // Three confetti bursts for the dress-up and celebration moments:
    // paper strips thrown up, round dots fanning out, stars in a ring.
    {"sanhua1",
     140,
     0.3,
     {.life = 1.8,
      .lifeVar = 0.6,
      .angle = 90,
      .angleVar = 50,
      .sourcePositionVar = {20, 0},
      .startSize = 26,
      .startSizeVar = 8,
      .endSize = 22,
      .startColor = {0.75, 0.55, 0.55, 1},
      .startColorVar = {0.25, 0.45, 0.45, 0},
      .endColor = {0.75, 0.55, 0.55, 0.6},
      .endColorVar = {0.25, 0.45, 0.45, 0},
      .startSpinVar = 180,
      .endSpin = 720,
      .endSpinVar = 360,
      .gravity = {0, -520},
      .speed = 560,
      .speedVar = 180}},
    {"sanhua2",
     120,
     0.25,
     {.life = 2.0,
      .lifeVar = 0.6,
      .angle = 90,
      .angleVar = 80,
      .sourcePositionVar = {20, 0},
      .startSize = 20,
      .startSizeVar = 8,
      .endSize = 14,
      .startColor = {0.7, 0.7, 0.6, 1},
      .startColorVar = {0.3, 0.3, 0.4, 0},
      .endColor = {0.7, 0.7, 0.6, 0.5},
      .endColorVar = {0.3, 0.3, 0.4, 0},
      .startSpinVar = 180,
      .gravity = {0, -420},
      .speed = 460,
      .speedVar = 160}},
    {"sanhua3",
     100,
     0.2,
     {.life = 1.6,
      .lifeVar = 0.4,
      .angle = 90,
      .angleVar = 180,
      .sourcePositionVar = {20, 0},
      .startSize = 30,
      .startSizeVar = 10,
      .endSize = 10,
      .startColor = {1, 0.8, 0.5, 1},
      .startColorVar = {0, 0.2, 0.5, 0},
      .endColor = {1, 1, 1, 0},
      .startSpinVar = 180,
      .endSpin = 360,
      .endSpinVar = 180,
      .gravity = {0, -260},
      .speed = 380,
      .speedVar = 90}},
};

void emitters(AssetWriter& out)
{
    for (const Burst& burst : kBursts) {
        // The table is const, so the texture name is set on the emitter's own copy of the
        // settings.
        ParticleEmitter emitter{burst.name, burst.settings};
        // The name carries no folder because the picture lies beside the plist. For sanhua1 the
        // plist refers to sanhua1.png, while the check below looks for particle/sanhua1.png.
        emitter.settings.textureFileName = std::string(burst.name) + ".png";
        emitter.burst(burst.count, burst.seconds);
        const std::string file = std::string("particle/") + burst.name + ".plist";
        // A missing texture skips just this burst; the loop goes on, so one run can report several
        // missing pictures.
        if (out.resolve("particle/" + emitter.settings.textureFileName).empty()) {
            out.fail(file + ": texture '" + emitter.settings.textureFileName + "' was not generated");
            continue;
        }
        out.write(file, emitter.toPlist());
    }
}

// Covers the printable ASCII characters, 32 to 126, which makes 126 - 32 + 1 = 95 glyphs. A label
// with an accented letter or a Chinese character would find no glyph for it here.
void flyingLabelFont(AssetWriter& out)
{
    std::vector<char32_t> chars;
    for (char32_t c = 32; c <= 126; ++c) {
        chars.push_back(c);
    }
    BitmapFontBuilder::Result font;
    std::string error;
    // The page name handed over here must stay the file name under which the page is saved below,
    // next to the .fnt file.
    if (!BitmapFontBuilder::build(FontLibrary::kBoldFontPath, "DejaVu Sans Bold", "shu.png", chars,
                                  BitmapFontBuilder::Style{}, font, error)) {
        out.fail("shu.fnt: " + error);
        return;
    }
    // Both files are written only after the build has succeeded, so a failure leaves neither a
    // page without its font nor a font without its page.
    out.write("common/shu.png", font.page);
    out.write("common/shu.fnt", font.fnt);
}

} // namespace

void Effects::build(AssetWriter& out, const FontLibrary&)
{
    screenStar(out);
    streak(out);
    particleTextures(out);
    emitters(out);
    flyingLabelFont(out);
}

} // namespace assetgen
