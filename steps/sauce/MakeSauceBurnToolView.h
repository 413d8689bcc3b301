#pragma once
// The shelf of the frying pan: it offers one thing at a time, sliding it
// in from the right with a wobble and a hand pointing at where it goes, and
// notices when the dragged copy reaches its place in the pan. What then
// happens in the pan is the frying view's business (the shelf's parent).
#include <string>

#include "interaction/StoveShelfView.h"

class MakeSauceBurnView;

class MakeSauceBurnToolView : public StoveShelfView {
public:
    static constexpr const char* kShelfFile = "5_shao_ui.csb";

    static MakeSauceBurnToolView* create();

    MakeSauceBurnToolView() = default;

    // Loads the shelf and hides every item on it.
    bool onRun() override;
    void addYou();
    void addYangCong();
    void addXiHongShi();
    void addYan();
    void addJiangYou();
    void addShaoZi();

    // The pan node an item is dropped on; null for a name of no item.
    static const char* targetOf(const std::string& item);

protected:
    ~MakeSauceBurnToolView() override = default;

    const char* targetNameOf(const std::string& item) const override { return targetOf(item); }
    engine::Node* findTarget(const char* name) override;
    void onToolDelivered(const std::string& item) override;

private:
    MakeSauceBurnView* getBurnView();
};
