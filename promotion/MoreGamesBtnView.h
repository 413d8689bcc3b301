#pragma once
// The more-games button in the button bar: the home screen's button at half
// size, without bubbles or entrance. The bar moves it with its panel.
#include "promotion/MoreGamesView.h"

class MoreGamesBtnView : public MoreGamesView {
public:
    static MoreGamesBtnView* create();

    bool onRun() override;
    // Kept for the language switch; the button has no words to change.
    void changeLanguage();

protected:
    ~MoreGamesBtnView() override = default;
    bool isBarButton() const override { return true; }
};
