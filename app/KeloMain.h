#pragma once
// Builds the root scene, the only engine scene of the whole run: the six
// root layers in drawing order, the saved progress read before any view
// exists, and the two hidden banner placeholders at the bottom.

class KeloMain {
public:
    // Adds the search paths, runs the root scene and fills it.
    void onRun();
};
