/*
 * Builds sound by adding voices, sample by sample, into one buffer whose length is fixed at
 * construction. note() and noise() shape their sound with the shared envelope, while bell() and
 * hat() use exponential decays of their own. Since voices are summed, they can overlap freely and
 * the mix may pass 1. Call foldTail() once the voices are in and normalize() last, because folding
 * adds samples together and can raise the peak.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Rng.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

double waveAt(Synth::Wave wave, double phase)
{
    // Keeps the fraction of the phase, 0 up to 1, so the caller may let the phase grow without
    // end.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Synth::Wave::Sine: return std::sin(kTwoPi * p);
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back; p = 0.25 and p = 0.75 both give 0.
    case Synth::Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Synth::Wave::Square:
        // Rounded square (a few odd harmonics): buzzy but not harsh.
        return (std::sin(kTwoPi * p) + std::sin(3 * kTwoPi * p) / 3 + std::sin(5 * kTwoPi * p) / 5) * 0.9;
    case Synth::Wave::Saw:
        return (std::sin(kTwoPi * p) + std::sin(2 * kTwoPi * p) / 2 + std::sin(3 * kTwoPi * p) / 3 +
                std::sin(4 * kTwoPi * p) / 4) *
               0.6;
    }
    return 0;
}

} // namespace

Synth::Synth(double seconds) : samples_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate), 0.0f) {}

// Samples outside the buffer are dropped, so a voice that starts before 0 or rings past the end is
// cut there instead of growing the buffer.
void Synth::add(long index, double value)
{
    if (index >= 0 && index < static_cast<long>(samples_.size())) {
        samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
    }
}

double Synth::envelopeAt(double t, double length, const Envelope& e)
{
    double level;
    // With an attack or decay of 0 its branch is not entered, which also avoids the division by
    // zero.
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (t > length) {
        // The release falls from the level reached when the note ended, which for a very short
        // note may still be part of the attack. Passing length + 1 keeps the inner call out of
        // this branch, so it recurses just once. Held at 0.7 with a release of 0.08, the level
        // 0.04 s after the end is 0.7 * 0.5 * 0.5 = 0.175.
        const double held = envelopeAt(length, length + 1, e);
        const double r = (t - length) / e.release;
        return r >= 1 ? 0 : held * (1 - r) * (1 - r);
    }
    return level;
}

void Synth::note(double start, double length, double f0, double f1, Wave wave, double gain, const Envelope& envelope)
{
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>((length + envelope.release) * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double glide = length > 0 ? std::min(t / length, 1.0) : 1.0;
        // Equal times give equal pitch ratios: from 140 to 45 Hz the halfway pitch is about 79 Hz,
        // not 92.5. Both frequencies must be above 0. After length the pitch stays at f1 for the
        // release.
        const double frequency = f0 * std::pow(f1 / f0, glide);
        // Summing the phase step by step keeps the wave unbroken while the frequency changes.
        phase += frequency / kRate;
        add(first + i, gain * envelopeAt(t, length, envelope) * waveAt(wave, phase));
    }
}

void Synth::bell(double start, double frequency, double gain, double decaySeconds)
{
    static const double ratios[] = {1.0, 2.0, 3.01, 4.17, 5.43};
    static const double levels[] = {1.0, 0.55, 0.3, 0.18, 0.1};
    const long first = static_cast<long>(start * kRate);
    // After three decay times the lowest partial is down to about 5 percent, and the higher ones,
    // which die faster, are lower still.
    const long count = static_cast<long>(decaySeconds * 3 * kRate);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double sum = 0;
        for (int p = 0; p < 5; ++p) {
            const double decay = std::exp(-t * (1.0 + p * 0.8) / decaySeconds);
            sum += levels[p] * decay * std::sin(kTwoPi * frequency * ratios[p] * t);
        }
        // A ramp of 2 ms from silence softens the strike.
        const double attack = std::min(1.0, t / 0.002);
        add(first + i, gain * attack * sum * 0.5);
    }
}

void Synth::noise(double start, double length, double gain, double c0, double c1, const Envelope& envelope, Rng& rng)
{
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>((length + envelope.release) * kRate);
    double low = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double glide = length > 0 ? std::min(t / length, 1.0) : 1.0;
        const double cutoff = c0 * std::pow(c1 / c0, glide);
        // The share of the gap to the new random value closed in one sample; a 1000 Hz cut-off
        // gives about 0.13. A lower cut-off moves more slowly and sounds duller, and the factor
        // 2.5 below makes up for lost level.
        const double alpha = 1 - std::exp(-kTwoPi * cutoff / kRate);
        low += alpha * (rng.range(-1, 1) - low);
        add(first + i, gain * envelopeAt(t, length, envelope) * low * 2.5);
    }
}

void Synth::kick(double start, double gain)
{
    note(start, 0.12, 140, 45, Wave::Sine, gain, Envelope{0.002, 0.08, 0.3, 0.06});
}

void Synth::hat(double start, double gain, Rng& rng)
{
    // High noise: the difference of noise and its low-passed self.
    const long first = static_cast<long>(start * kRate);
    // At 0.05 s the decay below has reached exp(-3.5), about 3 percent, so the cut is hardly
    // heard.
    const long count = static_cast<long>(0.05 * kRate);
    double low = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.range(-1, 1);
        low += 0.3 * (n - low);
        add(first + i, gain * std::exp(-t * 70) * (n - low));
    }
}

void Synth::foldTail(double loopSeconds)
{
    const std::size_t loop = static_cast<std::size_t>(loopSeconds * kRate);
    if (loop == 0 || loop >= samples_.size()) {
        return;
    }
    for (std::size_t i = loop; i < samples_.size(); ++i) {
        // The remainder wraps a tail longer than the loop round again: with a loop of 100 samples,
        // sample 230 lands on 30.
        samples_[(i - loop) % loop] += samples_[i];
    }
    samples_.resize(loop);
}

void Synth::normalize(double peak)
{
    float loudest = 0;
    for (float s : samples_) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent or empty buffer has no peak to scale by and stays as it is.
    if (loudest <= 0) {
        return;
    }
    const float factor = static_cast<float>(peak / loudest);
    for (float& s : samples_) {
        s *= factor;
    }
}

} // namespace assetgen
