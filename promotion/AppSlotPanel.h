#pragma once
// A panel of app slots filled from one of AppManager's lists: what the exit
// dialog and the recommendation panel share. It waits for its list (asking
// every 0.1 s under the poll tag), then draws apps at random without
// repetition and fills its slots one after another, waiting at a slot
// until that app's icon has arrived. A tapped slot opens its app, found by
// the name the slot was given. It slides in from the left and out to the
// right.
//
// What differs is given by the panel: its list, how it asks for an icon and
// how long it waits before looking again, how many apps it shows at most,
// whether a slot shows while its icon is still on the way, and what the
// spinners do. The base of the panel itself (SUIView for the exit dialog,
// which takes touches at a fixed priority, KeloBaseView for the
// recommendation panel) is the template's parameter; both are made in
// AppSlotPanel.cpp.
#include <climits>
#include <functional>
#include <vector>

namespace engine {
class Node;
} // namespace engine

class AppManager;
struct APP_TYPE;

template <class Base>
class AppSlotPanel : public Base {
public:
    // How a panel fills its slots.
    struct Rules {
        // The tag of the repeating action that waits for the list.
        int pollTag = 0;
        // The list and its flag.
        std::vector<APP_TYPE>& (AppManager::*apps)() = nullptr;
        bool (AppManager::*received)() const = nullptr;
        // Asks for the icon of the app at an index of the list.
        void (AppManager::*requestIcon)(int index) = nullptr;
        // Seconds between looks at a slot whose icon is on its way.
        float iconRetrySeconds = 0.1f;
        // Apps shown at most; the slots run out first when fewer.
        int maxApps = INT_MAX;
        // A slot shows its name while its icon is on its way.
        bool showsSlotWhileWaiting = false;
    };

    // Once the list has arrived: stop waiting and start filling.
    void getHttp();
    // A random index of the list not shown yet; -1 when none is left.
    int getSuiJiShu();
    // Fills the next slot with a drawn app.
    void addIcon();
    // Shows app in slot once its icon is there, then goes on to the next.
    void addIcon(engine::Node* slot, APP_TYPE* app);

    // The slot container; its children are the slots, in order.
    virtual engine::Node* getSlots() const = 0;
    int getSlotCount() const { return slotCount_; }
    const std::vector<int>& getUsed() const { return used_; }

protected:
    explicit AppSlotPanel(const Rules& rules) : rules_(rules) {}
    ~AppSlotPanel() override = default;

    // Fills at once when the list is there, otherwise waits for it.
    void startFillingOrWait();
    // Called once the list is there, before the filling starts.
    virtual void onListArrived() {}
    // A slot got its icon / waits for it.
    virtual void onIconShown(engine::Node* slot) {}
    virtual void onIconAwaited(engine::Node* slot) {}

    // From one window width to the left to its place, with a back-out ease.
    void slideIn();
    // Refuses touches from now on, slides one window width to the right
    // with a back-in ease, runs then (if any) and removes the panel.
    void slideOut(const std::function<void()>& then);
    // Opens the first app of the list named like slot; false when none is.
    bool openAppOf(engine::Node* slot);

    bool isTouchOpen() const { return touchOpen_; }
    std::vector<APP_TYPE>& apps() const;

private:
    void startFilling();

    Rules rules_;
    bool touchOpen_ = true;
    int slotCount_ = 0;
    std::vector<int> pool_;
    std::vector<int> used_;
    int currentIndex_ = -1;
};
