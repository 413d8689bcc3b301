/*
 * Keeps one marker list, created on first use and dropped by destroyInstance.
 */
#include "app/MapManager.h"

MapManager* MapManager::instance_ = nullptr;

MapManager* MapManager::getInstance()
{
    if (!instance_)
        instance_ = new MapManager();
    return instance_;
}

void MapManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

MapManager::MapManager()
{
    // Marker id n lands at index n - 1.
    for (int id = 1; id <= kMarkerCount; ++id)
        maps_.push_back({id, false});
}
