#pragma once
// The game's loop under SDL's Android activity: SDL calls SDL_main on a
// thread of its own once the activity is up, with the arguments the
// activity's getArguments() returns: the content folder, then the data
// folder. The loop turns SDL's finger, back-key and life-cycle events into
// the game's and steps the game by the wall clock, as the desktop's window
// does.
class SdlMain {
public:
    // Returns when SDL ends the app; 2 for missing arguments, 1 when the
    // game cannot start.
    static int run(int argc, char** argv);
};
