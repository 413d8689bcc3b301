#pragma once
// The strip of the table's knife-and-fork sets: eight icons, tapped or pulled out to choose.
#include "interaction/KeloListView.h"

class DressUpList1View : public KeloListView {
public:
    static constexpr const char* kSceneFile = "8_list1.csb";
    static constexpr const char* kIconPrefix = "7/2/daocha_ui";

    static DressUpList1View* create();

    bool onRun() override;

    DressUpList1View() = default;

protected:
    ~DressUpList1View() override = default;
};
