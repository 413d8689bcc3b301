/*
 * Asks a random addition and judges a tap against it. The constructor picks the terms, shuffles
 * the answers and then calls build(), which turns the window size into hit rectangles and a tree
 * of panels to draw. tap() consults the rectangles and not the drawn nodes, so build() has to
 * derive both from the same numbers. Entry i of answers_ belongs to entry i of answerRects_, so
 * answers_ must be final before build() runs.
 */
#include "desktop/ParentalGate.h"

#include <algorithm>

#include "desktop/HostPanel.h"

namespace desktop {

namespace {
// Laid out for a 540 x 960 window and scaled to the real one.
constexpr float kDesignWidth = 540;
constexpr float kDesignHeight = 960;
constexpr float kPanelWidth = 440;
constexpr float kPanelHeight = 340;
constexpr float kButtonWidth = 90;
constexpr float kButtonHeight = 80;
constexpr float kButtonGap = 16;
constexpr float kButtonsBottom = 40;

const engine::Color4B kDim{0, 0, 0, 170};
const engine::Color4B kPanel{250, 244, 232, 255};
const engine::Color4B kButton{74, 144, 217, 255};
const engine::Color4B kInk{40, 40, 48, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
} // namespace

ParentalGate::ParentalGate(std::string link, const engine::Size& window, std::mt19937& random)
    : link_(std::move(link))
{
    // Terms of 3 to 9 keep the sum within 6 to 18, so even the lowest near miss, 6 - 4 = 2, stays
    // positive.
    std::uniform_int_distribution<int> term(3, 9);
    first_ = term(random);
    second_ = term(random);
    question_ = std::to_string(first_) + " + " + std::to_string(second_) + " = ?";

    // The right sum and three near misses, so guessing rarely works.
    const int sum = getCorrectAnswer();
    // No offset is 0 and none repeats, so exactly one button is right. For 7 + 5 the pool is 8 to
    // 11 and 13 to 16, of which three are used.
    std::vector<int> nearMisses;
    for (int offset : {-4, -3, -2, -1, 1, 2, 3, 4})
        nearMisses.push_back(sum + offset);
    std::shuffle(nearMisses.begin(), nearMisses.end(), random);
    answers_.push_back(sum);
    answers_.insert(answers_.end(), nearMisses.begin(), nearMisses.begin() + (kAnswerCount - 1));
    // Without this second shuffle the right sum would stand on the leftmost button.
    std::shuffle(answers_.begin(), answers_.end(), random);

    build(window);
}

void ParentalGate::build(const engine::Size& window)
{
    // The smaller ratio keeps the whole panel inside a window of another shape: 1080 x 960 gives
    // min(2, 1) = 1.
    const float scale = std::min(window.width / kDesignWidth, window.height / kDesignHeight);
    const float panelWidth = kPanelWidth * scale;
    const float panelHeight = kPanelHeight * scale;
    panelRect_ = engine::Rect((window.width - panelWidth) * 0.5f, (window.height - panelHeight) * 0.5f, panelWidth,
                              panelHeight);

    HostPanel* dim = HostPanel::create(engine::Rect(0, 0, window.width, window.height), kDim);
    node_ = dim;
    HostPanel* panel = HostPanel::create(panelRect_, kPanel);
    dim->addChild(panel);

    HostPanel* title = HostPanel::create(engine::Rect(0, panelHeight - 70 * scale, panelWidth, 50 * scale),
                                         engine::Color4B(0, 0, 0, 0));
    title->setText("Ask a grown-up", 28 * scale, kInk);
    panel->addChild(title);
    HostPanel* question = HostPanel::create(engine::Rect(0, panelHeight - 160 * scale, panelWidth, 80 * scale),
                                            engine::Color4B(0, 0, 0, 0));
    question->setText(question_, 44 * scale, kInk);
    panel->addChild(question);

    const float buttonWidth = kButtonWidth * scale;
    const float gap = kButtonGap * scale;
    // At scale 1 this is 4 * 90 + 3 * 16 = 408, which leaves (440 - 408) / 2 = 16 on either side.
    const float rowWidth = buttonWidth * kAnswerCount + gap * (kAnswerCount - 1);
    float x = (panelWidth - rowWidth) * 0.5f;
    for (size_t i = 0; i < answers_.size(); ++i) {
        engine::Rect local(x, kButtonsBottom * scale, buttonWidth, kButtonHeight * scale);
        HostPanel* button = HostPanel::create(local, kButton);
        button->setText(std::to_string(answers_[i]), 36 * scale, kWhite);
        button->setName("answer" + std::to_string(i));
        panel->addChild(button);
        // The button is placed relative to the panel, but taps arrive in window points, so the
        // panel's origin is added here.
        answerRects_.emplace_back(panelRect_.origin.x + local.origin.x, panelRect_.origin.y + local.origin.y,
                                  local.size.width, local.size.height);
        x += buttonWidth + gap;
    }
}

int ParentalGate::answerAt(const engine::Vec2& point) const
{
    for (size_t i = 0; i < answerRects_.size(); ++i)
        if (answerRects_[i].containsPoint(point))
            return static_cast<int>(i);
    return -1;
}

ParentalGate::Outcome ParentalGate::tap(const engine::Vec2& down, const engine::Vec2& up) const
{
    if (!panelRect_.containsPoint(down) && !panelRect_.containsPoint(up))
        return Outcome::Refused;
    int pressed = answerAt(down);
    // Sliding from one button to another, or across the panel's edge, leaves the gate open.
    if (pressed < 0 || pressed != answerAt(up))
        return Outcome::Open;
    return answers_[static_cast<size_t>(pressed)] == getCorrectAnswer() ? Outcome::Passed : Outcome::Refused;
}

} // namespace desktop
