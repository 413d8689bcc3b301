#pragma once
// Holds the five step-map markers, progress records that survive a restart.
// Markers are kept in id order (1 to 5) and start closed; the saved state is
// not consulted on loading, every marker is opened (KeloLocalManager).
#include <vector>

// One marker of the step map.
struct MAP_TYPE {
    int id = 0;
    bool open = false;
};

class MapManager {
public:
    static constexpr int kMarkerCount = 5;

    static MapManager* getInstance();
    // For test teardown and shutdown only.
    static void destroyInstance();

    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // The markers in id order; callers change the open flags in place.
    std::vector<MAP_TYPE>& getMapList() { return maps_; }
    const std::vector<MAP_TYPE>& getMapList() const { return maps_; }

private:
    MapManager();
    ~MapManager() = default;

    std::vector<MAP_TYPE> maps_;

    static MapManager* instance_;
};
