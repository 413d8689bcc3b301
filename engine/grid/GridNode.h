#pragma once
// A node whose picture can be cut into tiles. With no grid set it draws its
// subtree like any node. Once a grid of columns x rows is set (a tile
// dissolve does that), it first draws its subtree into an offscreen picture
// of the grid area and then draws that picture back as one quad per tile,
// each with its own opacity; tile (0, 0) is the bottom-left one. The loading
// curtain is one: it covers the screen, then melts away tile by tile.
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

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    GridNode() = default;

protected:
    ~GridNode() override = default;

private:
    // The offscreen picture, reallocated when the area's size changes.
    Texture* targetFor(Renderer& renderer, int width, int height);

    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> tileOpacity_;
    Rect gridRect_;
    RefPtr<Texture> target_;
    bool warnedNoTarget_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
