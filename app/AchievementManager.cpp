/*
 * Makes the counter's holder on first use; after destroyInstance, the next getInstance starts
 * again from zero.
 */
#include "app/AchievementManager.h"

AchievementManager* AchievementManager::instance_ = nullptr;

AchievementManager* AchievementManager::getInstance()
{
    if (!instance_)
        instance_ = new AchievementManager();
    return instance_;
}

void AchievementManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}
