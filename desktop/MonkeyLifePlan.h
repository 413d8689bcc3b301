#pragma once
// How one monkey life begins, drawn from the life's own seed so that the
// life can be played again alone: the data folder it starts from (always
// empty, with or without the privacy consent already given) and, for a
// share of the lives, a head start: the game played by the built-in
// self-play (the child who does the right thing) up to a later scene, where
// the monkey takes over. Without head starts the long cooking steps before
// the sauce end nearly every life before the last scenes are reached.
#include <cstdint>
#include <optional>

namespace desktop {

struct MonkeyLifePlan {
    // The scenes a head start can lead to.
    static constexpr int kFirstHeadStartScene = 9;
    static constexpr int kLastHeadStartScene = 13;
    // Of a hundred lives, how many get a head start.
    static constexpr int kHeadStartPercent = 40;

    // The privacy consent is stored before the game starts (a phone that
    // has run the game before), else the game asks for it.
    bool consentGiven = false;
    // The scene the self-play leads to before the monkey takes over.
    std::optional<int> headStartScene;
    // The seed of the self-play's choices (the topping, the seasoning).
    uint64_t dishSeed = 0;

    static MonkeyLifePlan fromSeed(uint64_t lifeSeed);
};

} // namespace desktop
