#pragma once
// The girl at the serving table. She is one looping animation per mood,
// loaded over the whole design so she stands where the table expects her:
// waiting for her food, eating it, happy when it is all gone in time, or
// in tears when the time ran out first. While she eats, her hands hold
// the fork over the table (a front layer the serving view draws on top),
// wound with the kind of noodles in her bowl, and the resting hands of the table scene are hidden.
//
// She belongs to the serving view, her parent, whose nodes she changes.
#include <cstdint>
#include <string>

#include "framework/KeloBaseView.h"

enum GIRL_MOOD : int32_t {
    GIRL_WAITING = 1,
    GIRL_EATING = 2,
    GIRL_HAPPY = 3,
    GIRL_CRYING = 4,
};

class ShowGirlView : public KeloBaseView {
public:
    // The name of the front layer while she eats, a child of the serving view.
    static constexpr const char* kFrontLayerName = "xiao_qian";
    // The sound of chewing, looping while she eats.
    static constexpr const char* kChewLoop = "chidongxi.mp3";

    // The fork in the front layer, and the picture of it holding a kind of
    // noodle (1 to 6; other values are held to that range).
    static constexpr const char* kForkName = "chazi";
    static constexpr int kNoodleKinds = 6;
    static std::string forkPicture(int kind);

    static ShowGirlView* create();

    // Waiting; always starts afresh (the meal begins again).
    void addChan();
    // Eating, happy and crying; each does nothing when she is in it already.
    void addChi();
    void addXiao();
    void addKu();

    GIRL_MOOD getMood() const { return mood_; }

    ShowGirlView() = default;

protected:
    ~ShowGirlView() override = default;

private:
    void changeMood(GIRL_MOOD mood, const char* file);

    GIRL_MOOD mood_ = GIRL_WAITING;
};
