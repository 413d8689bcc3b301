#pragma once
// Builds skeletal-animation views placed on the screen the way scene files
// are: scaled for the 680 x 1024 design and aligned in the window. The
// skeleton's origin is the point placed (the anchor is never moved), so an
// animation meant to be aligned is drawn round the centre of the design.
// Only centre, top centre and bottom centre are placed; every other
// alignment leaves the view at (0, 0) for the caller to place.
#include <string>

#include "app/KeloScreenManager.h"

class DragonBonesView;

class KeloDragonBonesManager {
public:
    // A new view with the animation built (playing playTimes times), scaled
    // and placed; autoreleased, without a parent.
    static DragonBonesView* getActionNodeFromDragonBones(std::string skeFile, std::string texFile, ALIGNTYPE align,
                                                         SCALETYPE scale, int playTimes);
};
