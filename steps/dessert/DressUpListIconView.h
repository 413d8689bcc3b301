#pragma once
// An icon of the table's plate or cutlery strip: choosing it stores its
// number as the plate (style 1) or the knife and fork (style 2) and flies a
// copy onto the table, from where the child let go of the pulled-out icon
// or, after a tap, from the icon itself.
#include "interaction/KeloListIconView.h"

class DressUpListIconView : public KeloListIconView {
public:
    static constexpr int kStylePanZi = 1;
    static constexpr int kStyleDaoCha = 2;

    static DressUpListIconView* create();

    void onClick() override;

    DressUpListIconView() = default;

protected:
    ~DressUpListIconView() override = default;
};
