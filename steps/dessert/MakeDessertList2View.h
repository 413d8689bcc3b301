#pragma once
// The strip of the dessert's fruit: eight icons, tapped or pulled out to choose.
#include "interaction/KeloListView.h"

class MakeDessertList2View : public KeloListView {
public:
    static constexpr const char* kSceneFile = "7_list2.csb";
    static constexpr const char* kIconPrefix = "6/2/zhuangshi_ui";

    static MakeDessertList2View* create();

    bool onRun() override;

    MakeDessertList2View() = default;

protected:
    ~MakeDessertList2View() override = default;
};
