#pragma once
// Holds the achievement counter, one of the progress records that survive a
// restart. It has no behaviour of its own: KeloLocalManager loads the
// counter at start-up and writes it back with every save.
class AchievementManager {
public:
    static AchievementManager* getInstance();
    // For test teardown and shutdown only.
    static void destroyInstance();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    int getAchievementNum() const { return achievementNum_; }
    void setAchievementNum(int value) { achievementNum_ = value; }

private:
    AchievementManager() = default;
    ~AchievementManager() = default;

    int achievementNum_ = 0;

    static AchievementManager* instance_;
};
