#pragma once
// A proof of the drawing kit for the people drawing new content: every
// shape, stroke, shade and piece of furniture of the canvas kit, and the
// palette's colours, labelled, on one picture. Written with the scene
// previews (--preview DIR, as DIR/kit.png); never part of the assets.
namespace assetgen {

class AssetWriter;
class Canvas;
class FontLibrary;

class KitSheet {
public:
    static constexpr int kWidth = 1060, kHeight = 600;
    // Draws the sheet onto a canvas of kWidth x kHeight.
    static void draw(Canvas& c, const FontLibrary& fonts);
    // Writes it into the preview folder, when there is one.
    static void write(AssetWriter& out, const FontLibrary& fonts);
};

} // namespace assetgen
