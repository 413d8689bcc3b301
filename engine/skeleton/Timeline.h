#pragma once
// The keys of one animated property, one after the other: each key holds its
// value for `duration` frames and eases from there towards the next key. The
// last key, when it still has a duration and a tween, eases back towards the
// first one, so a looping animation closes smoothly; otherwise it holds.
#include <algorithm>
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

    // The value at a frame position; lerp(a, b, weight) blends two values.
    // Must not be called on an empty timeline.
    template <class Lerp>
    T sample(double position, Lerp lerp) const
    {
        // Last key starting at or before the position.
        auto after = std::upper_bound(keys_.begin(), keys_.end(), position,
                                      [](double p, const Key& key) { return p < double(key.start); });
        if (after == keys_.begin())
            return keys_.front().value;
        const Key& key = *(after - 1);
        if (key.easing.isStep() || key.duration <= 0)
            return key.value;
        double progress = (position - double(key.start)) / double(key.duration);
        if (progress >= 1.0)
            return key.value; // past the end of the last key
        const T& next = after == keys_.end() ? keys_.front().value : after->value;
        return lerp(key.value, next, key.easing.apply(float(progress)));
    }

private:
    std::vector<Key> keys_;
};

} // namespace engine
