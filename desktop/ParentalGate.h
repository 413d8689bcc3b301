#pragma once
// The grown-up check the desktop host puts in front of every link out of
// the game, as children's-app stores require: a small sum ("7 + 5 = ?")
// with four answers to pick from. The right answer lets the link through;
// a wrong answer, a tap outside the panel or the back key closes the check
// and nothing opens.
//
// The gate is pure logic over rectangles in window points (y up), plus the
// drawing of itself as a small tree of HostPanels that the host puts in its
// overlay. Sums come from the random source the host hands in, never from
// the game's own (which scripted runs keep in step).
#include <random>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace desktop {

class ParentalGate {
public:
    enum class Outcome {
        // Still open: the tap went nowhere that decides.
        Open,
        // The right answer: open the link.
        Passed,
        // A wrong answer, a tap outside, or back: open nothing.
        Refused,
    };

    static constexpr size_t kAnswerCount = 4;

    ParentalGate(std::string link, const engine::Size& window, std::mt19937& random);

    const std::string& getLink() const { return link_; }
    // "7 + 5 = ?"
    const std::string& getQuestion() const { return question_; }
    int getCorrectAnswer() const { return first_ + second_; }
    // The numbers on the buttons, left to right; one of them is right.
    const std::vector<int>& getAnswers() const { return answers_; }
    engine::Rect getAnswerRect(size_t index) const { return answerRects_.at(index); }
    const engine::Rect& getPanelRect() const { return panelRect_; }

    // A finger that went down at down and up at up. An answer counts when
    // both are on the same button; outside the panel, when both are outside.
    Outcome tap(const engine::Vec2& down, const engine::Vec2& up) const;

    // The drawing: a dimmed window with the panel on it.
    engine::Node* getNode() const { return node_.get(); }

private:
    // The button under the point, or -1.
    int answerAt(const engine::Vec2& point) const;
    void build(const engine::Size& window);

    std::string link_;
    int first_ = 0;
    int second_ = 0;
    std::string question_;
    std::vector<int> answers_;
    std::vector<engine::Rect> answerRects_;
    engine::Rect panelRect_;
    engine::RefPtr<engine::Node> node_;
};

} // namespace desktop
