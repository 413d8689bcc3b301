#pragma once
// Proof renderings of scene files for the people laying them out: the
// documents drawn one over the other at the design size, with the timeline
// at a chosen frame, so a layout can be looked at without running the
// game. Only made on request (--preview); close to what the engine draws
// (pictures, labels, anchors, scales, rotations, own opacity), without
// tints on pictures, skews or eases.
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;
class FontLibrary;
class SceneDocument;

class ScenePreview {
public:
    // Renders into out.previewFolder()/<name>_f<frame>.png for each frame;
    // does nothing when no preview folder is set.
    static void render(AssetWriter& out, const FontLibrary& fonts, const std::vector<const SceneDocument*>& docs,
                       const std::string& name, const std::vector<int>& frames);
};

} // namespace assetgen
