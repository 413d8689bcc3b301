#pragma once
// The game's managers live for the whole process, created on first use. Tests
// (and an orderly shutdown) need them gone so the next start sees fresh
// state: this is the one place that destroys every one of them. A new
// manager adds its destroyInstance() call here.
class GameSingletons {
public:
    // Destroys every game singleton, then every engine singleton
    // (engine::EngineSingletons); each is built again on its next use. The
    // game's go first, since managers may still hold engine objects.
    static void destroyAll();
};
