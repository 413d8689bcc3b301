#pragma once
// The strip of the table's plates: eight icons, tapped or pulled out to choose.
#include "interaction/KeloListView.h"

class DressUpList2View : public KeloListView {
public:
    static constexpr const char* kSceneFile = "8_list2.csb";
    static constexpr const char* kIconPrefix = "7/2/pangzi_ui";

    static DressUpList2View* create();

    bool onRun() override;

    DressUpList2View() = default;

protected:
    ~DressUpList2View() override = default;
};
