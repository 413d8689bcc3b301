#pragma once
// A node whose picture can be cut into tiles. With no grid set it draws its
// subtree like any node. Once a grid of columns x rows is set (a tile
// dissolve does that), it first draws its subtree into an offscreen picture
// of the grid area and then draws that picture back as one quad per tile,
// each with its own opacity; tile (0, 0) is the bottom-left one. The loading
// curtain is one: it covers the screen, then melts away tile by tile.
//
// The offscreen picture is drawn again only when it may have changed: when
// the grid is set, the area moves or changes size, a node of the subtree
// moves, fades, is tinted, shown, hidden, added or removed, or any node in
// it runs an action (an animation may change a picture without moving
// anything), or refreshPicture() asks. A still curtain is drawn once, and
// the dissolve only draws tiles from it.
//
// The grid area is given in the coordinates of whatever is being drawn into
// (the window, or a render target); by default it is that whole output, so
// a full-screen node needs no set-up.
#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

class GridNode : public Node {
public:
    // Larger grids are refused: a tile would be smaller than a pixel.
    static constexpr int kMaxTilesPerSide = 512;

    static GridNode* create();
    bool init() override;

    // Splits the picture into columns x rows tiles, all fully opaque.
    // 0 (or less) on either side turns the grid off again. False with a log
    // line for a size past kMaxTilesPerSide (the grid is left as it was).
    bool setGridSize(int columns, int rows);
    int getGridColumns() const { return columns_; }
    int getGridRows() const { return rows_; }
    bool isGridActive() const { return columns_ > 0 && rows_ > 0; }

    // Outside the grid: ignored / 0.
    void setTileOpacity(int column, int row, uint8_t opacity);
    uint8_t getTileOpacity(int column, int row) const;

    // The area that is cut up, in output coordinates; an empty rectangle
    // (the default) means the whole output.
    void setGridRect(const Rect& rect) { gridRect_ = rect; }
    const Rect& getGridRect() const { return gridRect_; }

    // Draws the subtree into the offscreen picture again on the next frame
    // (for a change the node cannot see, like a sprite given another texture
    // from outside any action).
    void refreshPicture() { pictureStale_ = true; }
    // Makes the offscreen picture ready while the node still draws whole,
    // so that the frame that cuts it up does not also pay for a full-output
    // render target (tens of milliseconds on a software rasteriser): the
    // next frame drawn allocates and clears it.
    void prepareTarget() { targetAhead_ = true; }
    // How many offscreen pictures the node has allocated.
    uint64_t getTargetAllocationCount() const { return targetAllocations_; }
    // How many times the subtree has been drawn into the offscreen picture.
    uint64_t getPictureDrawCount() const { return pictureDraws_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    // While cut up, the children are drawn into the offscreen picture.
    bool drawsChildrenDirectly() const override { return !isGridActive(); }
    // Cut up over an opaque picture, the node hides what is under its
    // fully opaque tiles: the hole is the box around the others (the corner
    // a dissolve has reached), so what lies below is drawn only there.
    bool coversOpaquelyOutside(const AffineTransform& nodeToWorld, const Rect& area, Rect& hole) const override;
    // Cut up over an opaque picture, the fully opaque tiles: runs of them
    // along each row, taller where rows next to each other have the same
    // run. Within the hole above they still hide what lies under them.
    void opaqueWorldRects(const AffineTransform& nodeToWorld, const Rect& area,
                          std::vector<Rect>& rects) const override;

    GridNode() = default;

protected:
    ~GridNode() override = default;

private:
    // The offscreen picture, reallocated when the area's size changes.
    Texture* targetFor(Renderer& renderer, int width, int height);
    // The grid area in output coordinates: the set rectangle or the output.
    Rect areaIn(const Renderer& renderer) const;
    // A fingerprint of everything about the subtree that shows in its
    // picture and can change without a redraw request; 0 never occurs for a
    // subtree whose nodes run actions (those are always drawn again).
    uint64_t subtreeStamp(const AffineTransform& toPicture) const;
    // Whether the cut-up picture is opaque over the whole grid, drawn onto
    // an output whose area (world space) is given; grid is then the grid
    // area, which must hold the output's.
    bool opaqueOver(const AffineTransform& nodeToWorld, const Rect& area, Rect& grid) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> tileOpacity_;
    Rect gridRect_;
    RefPtr<Texture> target_;
    bool warnedNoTarget_ = false;
    bool targetAhead_ = false;
    bool pictureStale_ = true;
    uint64_t pictureStamp_ = 0;
    uint64_t pictureDraws_ = 0;
    uint64_t targetAllocations_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
