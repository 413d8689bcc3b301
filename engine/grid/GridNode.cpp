/*
 * Draws a node's children into an offscreen picture and lays that picture on the output as tiles,
 * each with its own opacity. visit() keeps the picture from frame to frame and redraws it only
 * when pictureStale_ is set or the subtree's stamp is zero or has changed; changing tile opacities
 * alone just rebuilds the triangles. While the grid is not active, the node draws like a plain
 * Node. opaqueWorldRects() and coversOpaquelyOutside() read the same tile table to report what the
 * tiles hide, and both first ask opaqueOver() whether the picture itself is opaque.
 */
#include "engine/grid/GridNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawCuller.h"

namespace engine {

GridNode* GridNode::create()
{
    return createAutoreleased<GridNode>();
}

bool GridNode::init()
{
    return Node::init();
}

// A refused size leaves the old grid untouched. The upper limit is tested first, so a grid with
// one side too large and the other zero is refused, not switched off.
bool GridNode::setGridSize(int columns, int rows)
{
    if (columns > kMaxTilesPerSide || rows > kMaxTilesPerSide) {
        log("GridNode: grid %d x %d is larger than %d a side", columns, rows, kMaxTilesPerSide);
        return false;
    }
    if (columns <= 0 || rows <= 0) {
        columns_ = rows_ = 0;
        tileOpacity_.clear();
        // Nothing is cut up any more: give the picture's memory back.
        target_.reset();
        return true;
    }
    columns_ = columns;
    rows_ = rows;
    pictureStale_ = true;
    // Every call with a valid size makes all tiles opaque again, even when the size is unchanged,
    // so tile opacities have to be set afterwards.
    tileOpacity_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 255);
    return true;
}

void GridNode::setTileOpacity(int column, int row, uint8_t opacity)
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return;
    // The table is stored row by row from row 0, which visit() draws at the bottom of the area.
    // With 4 columns, column 1 of row 2 is entry 2 * 4 + 1 = 9. The bounds check above keeps the
    // index inside the table.
    tileOpacity_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)] = opacity;
}

uint8_t GridNode::getTileOpacity(int column, int row) const
{
    // Outside the grid there is no tile, which reads as fully transparent.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return 0;
    return tileOpacity_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
}

// Returns the kept texture if it belongs to this renderer and has exactly this size, and otherwise
// replaces it. target_ stays the owner, so the pointer is good only until the next replacement or
// until the grid is switched off. The result is null when creation fails, and the next call tries
// again.
Texture* GridNode::targetFor(Renderer& renderer, int width, int height)
{
    if (target_ && target_->getRenderer() == &renderer && target_->getPixelsWide() == width &&
        target_->getPixelsHigh() == height)
        return target_.get();
    target_ = Texture::createRenderTarget(renderer, width, height);
    ++targetAllocations_;
    // A new texture does not hold the children yet, so the old stamp must not let visit() skip
    // drawing them.
    pictureStale_ = true;
    if (target_)
        // Tiles copy the picture point for point; no smoothing across pixels.
        target_->setFilter(Texture::Filter::Nearest);
    return target_.get();
}

// Both sides of the set rectangle must be positive for it to count; otherwise the tiles span the
// whole output.
Rect GridNode::areaIn(const Renderer& renderer) const
{
    if (gridRect_.size.width > 0 && gridRect_.size.height > 0)
        return gridRect_;
    return Rect{Vec2{}, renderer.getOutputSize()};
}

namespace {

// FNV-1a over the raw bytes of each value.
class Stamp {
public:
    // Works on the bytes of the object itself, so it suits plain numbers, bools and pointers. A
    // container would contribute its internal pointers, not its elements, and a struct any padding
    // between its members; that is why callers add members one by one.
    template <typename T>
    void add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // Zero is kept free to mean "unknown" in subtreeStamp(), so a hash that happens to be zero is
    // moved to 1.
    uint64_t value() const { return hash_ == 0 ? 1 : hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// False when some node below runs an action: then nothing is known.
bool stampNode(const Node& node, Stamp& stamp)
{
    // A false return leaves the stamp half filled, so the caller must discard it.
    if (node.getNumberOfRunningActions() > 0)
        return false;
    const AffineTransform& t = node.getNodeToParentTransform();
    // The address makes the stamp change when children swap places or one is replaced by another
    // that looks the same.
    stamp.add(&node);
    stamp.add(t.a);
    stamp.add(t.b);
    stamp.add(t.c);
    stamp.add(t.d);
    stamp.add(t.tx);
    stamp.add(t.ty);
    stamp.add(node.isVisible());
    stamp.add(node.getDisplayedOpacity());
    stamp.add(node.getDisplayedColor().r);
    stamp.add(node.getDisplayedColor().g);
    stamp.add(node.getDisplayedColor().b);
    stamp.add(node.getContentSize().width);
    stamp.add(node.getContentSize().height);
    const auto& children = node.getChildren();
    // Adding the count before the children marks where each list ends, so moving a node to another
    // level changes the sequence that is hashed.
    stamp.add(children.size());
    for (const Node* child : children)
        if (!stampNode(*child, stamp))
            return false;
    return true;
}

} // namespace

// Sums up what the picture was drawn from: the transform into the picture, this node's own
// transform and opacity, and the values stampNode() takes from each descendant. Zero means that a
// descendant is running an action, and visit() then redraws the picture every time.
uint64_t GridNode::subtreeStamp(const AffineTransform& toPicture) const
{
    Stamp stamp;
    stamp.add(toPicture.a);
    stamp.add(toPicture.b);
    stamp.add(toPicture.c);
    stamp.add(toPicture.d);
    stamp.add(toPicture.tx);
    stamp.add(toPicture.ty);
    // The grid node's own actions (the dissolve itself) only change the
    // tiles, never the picture; the transform and colour are in the stamp.
    const AffineTransform& own = getNodeToParentTransform();
    for (float value : {own.a, own.b, own.c, own.d, own.tx, own.ty})
        stamp.add(value);
    const auto& children = getChildren();
    stamp.add(children.size());
    stamp.add(getDisplayedOpacity());
    for (const Node* child : children)
        if (!stampNode(*child, stamp))
            return 0;
    return stamp.value();
}

// Answers whether the tiles reach over the whole area and the picture under them is opaque,
// without looking at single tile opacities; that is left to the two callers. grid receives the
// rectangle the tiles span and is meaningful only when the result is true.
bool GridNode::opaqueOver(const AffineTransform& nodeToWorld, const Rect& area, Rect& grid) const
{
    if (!isGridActive() || getDisplayedOpacity() != 255)
        return false;
    // The tiles lie in the output's own coordinates, not the node's; with no
    // area set they are the whole output, which the culler's area is.
    grid = gridRect_;
    if (grid.size.width > 0 && grid.size.height > 0) {
        if (grid.getMinX() > area.getMinX() || grid.getMinY() > area.getMinY() || grid.getMaxX() < area.getMaxX() ||
            grid.getMaxY() < area.getMaxY())
            return false;
    } else {
        grid = area;
    }
    // The picture must be opaque where the tiles are; its children are
    // drawn into it as they would be onto the output.
    return DrawCuller::childrenCover(*this, nodeToWorld, grid);
}

// Appends the rectangles covered by fully opaque tiles, merging neighbours so that few are
// reported. Each row is cut into runs of opaque tiles, and a run with the same columns as a block
// ending just below extends that block. Nothing is appended when opaqueOver() says no.
void GridNode::opaqueWorldRects(const AffineTransform& nodeToWorld, const Rect& area, std::vector<Rect>& rects) const
{
    Rect grid;
    if (!opaqueOver(nodeToWorld, area, grid))
        return;
    const float tileW = grid.size.width / static_cast<float>(columns_);
    const float tileH = grid.size.height / static_cast<float>(rows_);
    // A rectangle of whole tiles: columns [first, last), rows [bottom, top).
    struct Block {
        int first, last, bottom, top;
    };
    // open holds the blocks that reach up to the row below, runs those of the current row. With 4
    // columns and 2 opaque rows, {0, 4, 0, 1} is taken over by the second row and one block {0, 4,
    // 0, 2} results. If column 0 of the second row is not opaque, the first block is closed as it
    // is and {1, 4, 1, 2} starts anew.
    std::vector<Block> open, runs;
    auto close = [&](const Block& b) {
        // Tiles are drawn from their own corners, so neighbouring ones meet
        // without a seam and the union of them is the rectangle.
        const float x0 = static_cast<float>(b.first) * tileW, x1 = static_cast<float>(b.last) * tileW;
        const float y0 = static_cast<float>(b.bottom) * tileH, y1 = static_cast<float>(b.top) * tileH;
        rects.push_back(Rect{grid.origin.x + x0, grid.origin.y + y0, x1 - x0, y1 - y0});
    };
    for (int row = 0; row < rows_; ++row) {
        runs.clear();
        for (int column = 0; column < columns_;) {
            if (getTileOpacity(column, row) != 255) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns_ && getTileOpacity(end, row) == 255)
                ++end;
            runs.push_back({column, end, row, row + 1});
            column = end;
        }
        // A run the row below had too grows up by a row; the others end.
        for (Block& run : runs) {
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->first == run.first && it->last == run.last) {
                    run.bottom = it->bottom;
                    // erase() invalidates the iterator, so the loop has to stop here. No second
                    // match is possible, because runs of one row never share columns.
                    open.erase(it);
                    break;
                }
            }
        }
        // What is still in open found no continuation in this row, so its top edge is final.
        for (const Block& b : open)
            close(b);
        open.swap(runs);
    }
    // Blocks touching the top row have no further row to end them.
    for (const Block& b : open)
        close(b);
}

// On true, everything in the area outside hole is covered opaquely; an empty hole means the whole
// area is. The hole is a single box around all tiles that are not fully opaque, so opaque tiles
// between them count as part of it.
bool GridNode::coversOpaquelyOutside(const AffineTransform& nodeToWorld, const Rect& area, Rect& hole) const
{
    Rect grid;
    if (!opaqueOver(nodeToWorld, area, grid))
        return false;
    float tileW = grid.size.width / static_cast<float>(columns_);
    float tileH = grid.size.height / static_cast<float>(rows_);
    // The box starts inside out, so the first tile found sets all four sides. maxColumn staying at
    // -1 means no such tile exists.
    int minColumn = columns_, minRow = rows_, maxColumn = -1, maxRow = -1;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            if (getTileOpacity(column, row) == 255)
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    hole = Rect{};
    if (maxColumn >= 0) {
        // Rounded outward, so that a pixel only partly under a see-through tile belongs to the
        // hole. With a grid 100 wide at x = 0 and 3 columns, a hole in column 1 runs from 33.3 to
        // 66.7 and becomes 33 to 67.
        float x0 = std::floor(grid.origin.x + minColumn * tileW), y0 = std::floor(grid.origin.y + minRow * tileH);
        float x1 = std::ceil(grid.origin.x + (maxColumn + 1) * tileW);
        float y1 = std::ceil(grid.origin.y + (maxRow + 1) * tileH);
        x0 = std::max(x0, area.getMinX());
        y0 = std::max(y0, area.getMinY());
        x1 = std::min(x1, area.getMaxX());
        y1 = std::min(y1, area.getMaxY());
        // The see-through tiles all lie outside the area. An empty hole would normally mean full
        // cover, but the answer here is the cautious no.
        if (x1 <= x0 || y1 <= y0)
            return false;
        hole = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return true;
}

void GridNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible() || isHiddenUnderCover())
        return;
    if (!isGridActive()) {
        if (targetAhead_) {
            // Cleared before the attempt, so the texture is prepared once per request, even if
            // creating it fails. The children are then drawn the usual way.
            targetAhead_ = false;
            Rect area = areaIn(renderer);
            int width = static_cast<int>(std::ceil(area.size.width));
            int height = static_cast<int>(std::ceil(area.size.height));
            // Drawing into it once makes the driver give it its memory.
            if (width > 0 && height > 0)
                if (Texture* target = targetFor(renderer, width, height);
                    target && renderer.beginTarget(target, Color4B{0, 0, 0, 0}))
                    renderer.endTarget();
        }
        Node::visit(renderer, parentToWorld);
        return;
    }
    Rect area = areaIn(renderer);
    // A fraction of a pixel still needs a whole one in the texture, hence the rounding up.
    int width = static_cast<int>(std::ceil(area.size.width));
    int height = static_cast<int>(std::ceil(area.size.height));
    if (width <= 0 || height <= 0)
        return;

    // As the cover, the node ends the culler's skipping before it draws its
    // own children into the picture.
    if (DrawCuller* culler = DrawCuller::active())
        culler->skipsDraw(this);
    Texture* target = targetFor(renderer, width, height);
    // The area's bottom-left corner becomes the picture's origin.
    AffineTransform toPicture = parentToWorld.then(AffineTransform::translation(-area.origin.x, -area.origin.y));
    // Taken before drawing, from the same transform the children are about to be drawn with, and
    // stored below once the picture is complete.
    uint64_t stamp = target ? subtreeStamp(toPicture) : 0;
    if (!target || pictureStale_ || stamp == 0 || stamp != pictureStamp_) {
        // Clearing to transparent keeps places without children see-through in the tiles. If there
        // is no texture or it cannot be drawn into, the children go straight to the output, whole
        // and without tile opacities, and the message is logged only once, not every frame.
        if (!target || !renderer.beginTarget(target, Color4B{0, 0, 0, 0})) {
            if (!warnedNoTarget_)
                log("GridNode: no offscreen picture of %d x %d, drawing without tiles", width, height);
            warnedNoTarget_ = true;
            Node::visit(renderer, parentToWorld);
            return;
        }
        Node::visit(renderer, toPicture);
        renderer.endTarget();
        pictureStale_ = false;
        pictureStamp_ = stamp;
        ++pictureDraws_;
    }

    vertices_.clear();
    indices_.clear();
    // Tiles divide the exact area, whereas texture coordinates divide by the rounded-up picture.
    // For an area 100.5 wide and a picture of 101, the last tile ends at u = 100.5 / 101, so the
    // picture is not stretched by the spare fraction.
    float tileW = area.size.width / static_cast<float>(columns_);
    float tileH = area.size.height / static_cast<float>(rows_);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            uint8_t opacity = getTileOpacity(column, row);
            if (opacity == 0)
                continue;
            float x0 = column * tileW, y0 = row * tileH;
            float x1 = (column + 1) * tileW, y1 = (row + 1) * tileH;
            // Picture rows run from the top: engine y = height is v = 0.
            float u0 = x0 / static_cast<float>(width), u1 = x1 / static_cast<float>(width);
            float v0 = 1.0f - y0 / static_cast<float>(height), v1 = 1.0f - y1 / static_cast<float>(height);
            Color4B colour{255, 255, 255, opacity};
            // Skipped tiles add no vertices, so the base must come from the vertex count and not
            // from row and column.
            int base = static_cast<int>(vertices_.size());
            Vec2 o = area.origin;
            vertices_.push_back({o + Vec2{x0, y0}, colour, {u0, v0}});
            vertices_.push_back({o + Vec2{x1, y0}, colour, {u1, v0}});
            vertices_.push_back({o + Vec2{x1, y1}, colour, {u1, v1}});
            vertices_.push_back({o + Vec2{x0, y1}, colour, {u0, v1}});
            // Two triangles share the diagonal from corner 0 to corner 2. For the second tile
            // drawn, base is 4 and the indices are 4, 5, 6, 4, 6, 7.
            for (int offset : {0, 1, 2, 0, 2, 3})
                indices_.push_back(base + offset);
        }
    }
    // With every tile at opacity 0 there is nothing to submit, yet the picture stays ready for the
    // next frame.
    if (!indices_.empty()) {
        if (renderer.hasAreaLedger())
            renderer.setAreaTag(this);
        renderer.drawTriangles(target, vertices_, indices_, BlendFunc::NORMAL);
    }
}

} // namespace engine
