#include "tools/assetgen/screens/framework/SoundEffects.h"

#include <cmath>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using Wave = Synth::Wave;
using Envelope = Synth::Envelope;

double midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Every button: a short, soft "pop".
void click(AssetWriter& out)
{
    Synth s(0.16);
    Rng rng(11);
    s.note(0, 0.03, 1300, 480, Wave::Sine, 0.9, Envelope{0.001, 0.025, 0.2, 0.04});
    s.note(0, 0.02, 2600, 900, Wave::Triangle, 0.25, Envelope{0.001, 0.015, 0.1, 0.02});
    s.noise(0, 0.008, 0.3, 6000, 2000, Envelope{0.0005, 0.004, 0.2, 0.006}, rng);
    s.normalize(0.85);
    Mp3Encoder::save(out, "sound/click_btn.mp3", s);
}

// The next button appearing: two bright bell strokes, "ling-ling".
void lingling(AssetWriter& out)
{
    Synth s(1.4);
    s.bell(0.0, midi(91), 0.8, 0.35);
    s.bell(0.13, midi(96), 0.8, 0.45);
    s.bell(0.13, midi(84), 0.25, 0.5);
    s.normalize(0.8);
    Mp3Encoder::save(out, "sound/lingling.mp3", s);
}

// Picking up an item to drag: a rising, rubbery blip.
void pickUp(AssetWriter& out)
{
    Synth s(0.3);
    s.note(0, 0.1, 380, 920, Wave::Triangle, 0.8, Envelope{0.004, 0.04, 0.6, 0.08});
    s.note(0, 0.1, 760, 1840, Wave::Sine, 0.25, Envelope{0.004, 0.04, 0.5, 0.06});
    s.normalize(0.8);
    Mp3Encoder::save(out, "sound/anniuA.mp3", s);
}

// A choice in the dress-up: a quick cascade of sparkling high bells.
void sparkle(AssetWriter& out)
{
    Synth s(1.5);
    Rng rng(23);
    static const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 9; ++i) {
        const double t = i * 0.06;
        s.bell(t, midi(scale[rng.between(0, 7)]), 0.5 * (1.0 - i * 0.07), 0.18);
    }
    s.noise(0, 0.5, 0.12, 9000, 5000, Envelope{0.05, 0.2, 0.5, 0.3}, rng);
    s.normalize(0.75);
    Mp3Encoder::save(out, "sound/dress.mp3", s);
}

// A finished step: a "ta-da" fanfare with a glittery tail and a little
// crowd cheer underneath.
void cheer(AssetWriter& out)
{
    Synth s(2.4);
    Rng rng(37);
    const Envelope brass{0.01, 0.08, 0.7, 0.12};
    s.note(0.00, 0.10, midi(72), midi(72), Wave::Square, 0.35, brass);
    s.note(0.12, 0.10, midi(76), midi(76), Wave::Square, 0.35, brass);
    s.note(0.24, 0.10, midi(79), midi(79), Wave::Square, 0.35, brass);
    for (int n : {72, 76, 79, 84}) {
        s.note(0.36, 0.8, midi(n), midi(n), Wave::Square, 0.22, Envelope{0.01, 0.2, 0.6, 0.5});
    }
    s.note(0.36, 0.8, midi(48), midi(48), Wave::Triangle, 0.45, Envelope{0.01, 0.2, 0.6, 0.4});
    for (int i = 0; i < 12; ++i) {
        s.bell(0.4 + i * 0.07, midi(96 + (i % 4) * 2), 0.18, 0.15);
    }
    // The cheer: bursts of band-limited noise rising and falling.
    for (int i = 0; i < 14; ++i) {
        const double t = 0.3 + i * 0.11 + rng.range(0, 0.05);
        s.noise(t, 0.12, 0.1, 900, 2400, Envelope{0.03, 0.05, 0.6, 0.15}, rng);
    }
    s.normalize(0.8);
    Mp3Encoder::save(out, "sound/hecai.mp3", s);
}

// The background music: eight seconds at 120 beats a minute in C major,
// C - Am - F - G, a bouncy bass, a little tune and soft drums. Notes that
// ring past the end are folded onto the start so the loop is seamless.
void music(AssetWriter& out)
{
    const double beat = 0.5;
    const double loop = 16 * beat;
    Synth s(loop + 1.0);
    Rng rng(5);

    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {59, 62, 67}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * beat;
        for (int n : chords[bar]) {
            s.note(t0, 4 * beat - 0.1, midi(n), midi(n), Wave::Triangle, 0.06, Envelope{0.15, 0.3, 0.7, 0.3});
        }
        for (int b = 0; b < 8; ++b) {
            const int note = roots[bar] + ((b % 2 == 1) ? 12 : 0);
            s.note(t0 + b * beat / 2, beat / 2 - 0.06, midi(note), midi(note), Wave::Triangle, 0.32,
                   Envelope{0.005, 0.08, 0.5, 0.05});
        }
    }

    // The tune in eighth notes: 0 is a rest, -1 holds the previous note.
    const int tune[32] = {76, 79, 81, 79, 76, -1, 72, 74, //
                          76, -1, 72, 69, 72, -1, -1, 0,  //
                          77, 76, 74, 72, 74, -1, 69, 72, //
                          74, -1, 79, -1, 77, 76, 74, -1};
    for (int i = 0; i < 32; ++i) {
        if (tune[i] <= 0) {
            continue;
        }
        int length = 1;
        while (i + length < 32 && tune[i + length] == -1) {
            ++length;
        }
        const double t = i * beat / 2;
        const double f = midi(tune[i]);
        s.note(t, length * beat / 2 - 0.05, f, f, Wave::Square, 0.13, Envelope{0.01, 0.06, 0.6, 0.08});
        s.note(t, length * beat / 2 - 0.05, f * 2, f * 2, Wave::Sine, 0.04, Envelope{0.01, 0.06, 0.5, 0.08});
    }

    for (int b = 0; b < 16; ++b) {
        const double t = b * beat;
        if (b % 2 == 0) {
            s.kick(t, 0.5);
        } else {
            s.noise(t, 0.06, 0.16, 2500, 1200, Envelope{0.001, 0.04, 0.3, 0.06}, rng);
        }
        s.hat(t + beat / 2, 0.12, rng);
    }

    s.foldTail(loop);
    s.normalize(0.7);
    Mp3Encoder::save(out, "sound/bg.mp3", s);
}

} // namespace

void SoundEffects::build(AssetWriter& out, const FontLibrary&)
{
    click(out);
    lingling(out);
    pickUp(out);
    sparkle(out);
    cheer(out);
    music(out);
}

} // namespace assetgen
