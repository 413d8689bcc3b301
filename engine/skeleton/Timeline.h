#pragma once
// The keys of one animated property, one after the other: each key holds its
// value for `duration` frames and eases from there towards the next key. The
// last key, when it still has a duration and a tween, eases back towards the
// first one, so a looping animation closes smoothly; otherwise it holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/skeleton/TweenEasing.h"

namespace engine {

template <class T>
class Timeline {
public:
    struct Key {
        int64_t start = 0; // frame the key begins on
        int64_t duration = 0;
        TweenEasing easing;
        T value{};
    };

    // Appends a key after the last one.
    void addKey(int64_t duration, TweenEasing easing, T value)
    {
        int64_t start = keys_.empty() ? 0 : keys_.back().start + keys_.back().duration;
        keys_.push_back({start, duration, std::move(easing), std::move(value)});
    }

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& getKeys() const { return keys_; }
    // Frames covered by all keys together.
    int64_t getLength() const { return keys_.empty() ? 0 : keys_.back().start + keys_.back().duration; }

    // Where a frame position falls: the key it is in, the key it blends
    // towards and how far (0 holds `from`). Must not be called on an empty
    // timeline.
    struct Position {
        const Key* from = nullptr;
        const Key* to = nullptr;
        float weight = 0;
    };
    Position locate(double position) const
    {
        // Last key starting at or before the position.
        auto after = std::upper_bound(keys_.begin(), keys_.end(), position,
                                      [](double p, const Key& key) { return p < double(key.start); });
        if (after == keys_.begin())
            return {&keys_.front(), &keys_.front(), 0};
        const Key& key = *(after - 1);
        if (key.easing.isStep() || key.duration <= 0)
            return {&key, &key, 0};
        double progress = (position - double(key.start)) / double(key.duration);
        if (progress >= 1.0)
            return {&key, &key, 0}; // past the end of the last key
        const Key& next = after == keys_.end() ? keys_.front() : *after;
        return {&key, &next, key.easing.apply(float(progress))};
    }

    // The value at a frame position; lerp(a, b, weight) blends two values.
    // Must not be called on an empty timeline.
    template <class Lerp>
    T sample(double position, Lerp lerp) const
    {
        Position at = locate(position);
        if (at.from == at.to)
            return at.from->value;
        return lerp(at.from->value, at.to->value, at.weight);
    }

    // Stretches the keys in time by factor (> 0): key starts are scaled and
    // rounded to whole frames, so the keys still follow on without gaps.
    void scaleTime(double factor)
    {
        int64_t end = 0;
        for (Key& key : keys_) {
            int64_t start = int64_t(std::llround(double(key.start) * factor));
            end = int64_t(std::llround(double(key.start + key.duration) * factor));
            key.start = start;
            key.duration = end - start;
        }
    }

private:
    std::vector<Key> keys_;
};

} // namespace engine
