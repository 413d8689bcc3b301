/*
 * Makes the card holder on first use and fills it before anyone sees it.
 */
#include "app/CollectionManager.h"

CollectionManager* CollectionManager::instance_ = nullptr;

CollectionManager* CollectionManager::getInstance()
{
    if (!instance_) {
        instance_ = new CollectionManager();
        instance_->onInitCollect();
    }
    return instance_;
}

void CollectionManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

void CollectionManager::onInitCollect()
{
    // Without this, a second call would leave twenty-four cards.
    cards_.clear();
    for (int id = 1; id <= kCardCount; ++id)
        cards_.push_back({id, false});
}
