#pragma once
// The strip of the dessert's straws: eight icons, tapped or pulled out to choose.
#include "interaction/KeloListView.h"

class MakeDessertList1View : public KeloListView {
public:
    static constexpr const char* kSceneFile = "7_list1.csb";
    static constexpr const char* kIconPrefix = "6/2/xiguan_ui";

    static MakeDessertList1View* create();

    bool onRun() override;

    MakeDessertList1View() = default;

protected:
    ~MakeDessertList1View() override = default;
};
