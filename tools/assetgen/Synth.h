#pragma once
// A tiny synthesiser for the game's sound effects and music: notes with an
// envelope and an optional pitch glide, bells, filtered noise and drum
// hits, mixed into one mono buffer at 44.1 kHz. Soft waveforms and quick
// envelopes keep everything friendly for small ears.
#include <vector>

namespace assetgen {

class Rng;

class Synth {
public:
    static constexpr int kRate = 44100;

    enum class Wave { Sine, Triangle, Square, Saw };

    // Attack, decay and release in seconds; sustain as a level 0..1. The
    // release starts when the note's length is over.
    struct Envelope {
        double attack = 0.005;
        double decay = 0.05;
        double sustain = 0.7;
        double release = 0.08;
    };

    explicit Synth(double seconds);

    // A note from start for length seconds; the pitch glides exponentially
    // from f0 to f1 (equal for a steady pitch).
    void note(double start, double length, double f0, double f1, Wave wave, double gain, const Envelope& envelope);
    // A struck bell: a few inharmonic partials, each dying away.
    void bell(double start, double frequency, double gain, double decaySeconds);
    // Noise through a low-pass filter whose cut-off moves from c0 to c1 Hz.
    void noise(double start, double length, double gain, double c0, double c1, const Envelope& envelope, Rng& rng);
    // Drum hits for the music.
    void kick(double start, double gain);
    void hat(double start, double gain, Rng& rng);

    // For loops: adds everything after loopSeconds onto the beginning and
    // cuts the buffer there, so notes ringing over the end carry on
    // seamlessly when the loop starts again.
    void foldTail(double loopSeconds);
    // Scales the mix so that its loudest sample has magnitude peak.
    void normalize(double peak);
    const std::vector<float>& samples() const { return samples_; }

private:
    void add(long index, double value);
    static double envelopeAt(double t, double length, const Envelope& e);

    std::vector<float> samples_;
};

} // namespace assetgen
