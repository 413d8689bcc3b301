#pragma once
// The shelf of the frying pan: it offers one thing at a time, sliding it
// in from the right with a wobble and a hand pointing at where it goes, and
// notices when the dragged copy reaches its place in the pan. What then
// happens in the pan is the frying view's business (the shelf's parent).
#include <string>

#include "interaction/KeloToolView.h"

class MakeSauceBurnView;

class MakeSauceBurnToolView : public KeloToolView {
public:
    static constexpr const char* kShelfFile = "5_shao_ui.csb";
    static constexpr float kArrivalOffset = 680;
    static constexpr float kArrivalTime = 0.5f;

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

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    // An item of the shelf by name, or null.
    engine::Node* getTool(const std::string& name);
    // The pan node an item is dropped on; null for a name of no item.
    static const char* targetOf(const std::string& item);

protected:
    ~MakeSauceBurnToolView() override = default;

private:
    MakeSauceBurnView* getBurnView();
    void addTool(const std::string& name);
};
