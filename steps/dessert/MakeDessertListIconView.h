#pragma once
// An icon of the dessert's straw or fruit strip: choosing it stores its
// number as the straw (style 1) or the fruit (style 2) and flies the choice
// from the icon's place in the strip onto the dessert.
#include "interaction/KeloListIconView.h"

class MakeDessertListIconView : public KeloListIconView {
public:
    static constexpr int kStyleXiGuan = 1;
    static constexpr int kStyleShuiGuo = 2;

    static MakeDessertListIconView* create();

    void onClick() override;

    MakeDessertListIconView() = default;

protected:
    ~MakeDessertListIconView() override = default;
};
