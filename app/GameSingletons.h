#pragma once
// The game's managers live for the whole process, created on first use. Tests
// (and an orderly shutdown) need them gone so the next start sees fresh
// state: this is the one place that destroys every one of them. A new
// manager adds its destroyInstance() call here.
class GameSingletons {
public:
    // Destroys every game singleton; each is built again on its next use.
    // Call before the engine's own singletons go, since managers may still
    // hold engine objects.
    static void destroyAll();
};
