#pragma once
// Asks for a rating now and then: every third arrival at the noodle choice
// lays the rating dialog over the game, until the player has once agreed to
// rate ("has_pingfen", kept for good). The count lives in memory only, so
// every start of the app begins again at 0.
class PingFenManager {
public:
    static PingFenManager* getInstance();
    // Forgets the singleton. Test teardown and shutdown only.
    static void destroyInstance();

    // Counts an arrival at the noodle choice; on every third one, unless the
    // player has rated, adds the dialog to the effect layer. True when the
    // dialog was due (also when it could not be built).
    bool check_add_pingfen();

    int getCount() const { return count; }

    // The stored setting that remembers a confirmed rating.
    static constexpr const char* kRatedKey = "has_pingfen";

private:
    PingFenManager() = default;

    int count = 0;
};
