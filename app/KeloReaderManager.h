#pragma once
// Loads a screen laid out in a scene file and fits it to the window: the
// scale mode says how the design size maps onto the window, the alignment
// where the scaled design goes. Views load their backgrounds and working
// content through here, so every screen scales the same way.
//
// Each call returns the loaded root, autoreleased and without a parent; the
// caller adds it. The files are the game's own content and are expected to
// load: a file that does not gives null (the loader logs it) and nothing is
// scaled.
#include <string>

#include "app/KeloScreenManager.h"

namespace engine {
class Node;
}

class KeloReaderManager {
public:
    // Scaled for a design of w x h; ALIGN_CENTER and ALIGN_BOTTOM_CENTER
    // move the anchor to the point they place (centre, bottom centre).
    static engine::Node* getNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale, float w, float h);
    // For the 680 x 1024 design; this one keeps the anchor as loaded and
    // places the node's corner so the scaled design sits centred.
    static engine::Node* getNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale);
    // getNodeFromStudio for 680 x 1024, then the file's timeline runs on the
    // node from frame 0, looping or once.
    static engine::Node* getActionNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale, bool loop);

    // The two steps after loading, shared by the calls above: scale mode,
    // then alignment. keepAnchor selects the 680 x 1024 variant's
    // centre and bottom-centre placements.
    static void applyScale(engine::Node* node, SCALETYPE scale, float w, float h);
    static void applyAlign(engine::Node* node, ALIGNTYPE align, float w, float h, bool keepAnchor);
};
