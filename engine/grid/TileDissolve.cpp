/*
 * Turns an action's progress into the opacity of each tile. Creation refuses a size the grid node
 * would not take, starting the action sets that grid on the target, and every update then rewrites
 * all tiles from the progress alone, so progress may jump or run backwards without leaving stale
 * tiles.
 */
#include "engine/grid/TileDissolve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/grid/GridNode.h"

namespace engine {

TileDissolve* TileDissolve::create(float duration, const Size& gridSize)
{
    return create(duration, static_cast<int>(std::lround(gridSize.width)),
                  static_cast<int>(std::lround(gridSize.height)));
}

TileDissolve* TileDissolve::create(float duration, int columns, int rows)
{
    return createAutoreleased<TileDissolve>(duration, columns, rows);
}

bool TileDissolve::init(float duration, int columns, int rows)
{
    if (columns <= 0 || rows <= 0 || columns > GridNode::kMaxTilesPerSide || rows > GridNode::kMaxTilesPerSide) {
        log("TileDissolve: unusable grid %d x %d", columns, rows);
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    return initWithDuration(duration);
}

void TileDissolve::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A failed cast also clears the grid of an earlier run, which makes update do nothing.
    grid_ = dynamic_cast<GridNode*>(target);
    if (!grid_) {
        log("TileDissolve: the target is not a grid node, nothing dissolves");
        return;
    }
    grid_->setGridSize(columns_, rows_);
}

void TileDissolve::update(float progress)
{
    if (!grid_ || !target_)
        return;
    int diagonals = columns_ + rows_ - 1;
    // A 4 x 3 grid has 6 diagonals, so at progress 0.25 the front is at 1.5: diagonal 0 is gone,
    // diagonal 1 is half left (opacity 128) and diagonal 2 is still at 255.
    double front = std::clamp(static_cast<double>(progress), 0.0, 1.0) * diagonals;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            // Diagonal k is fully there until the front reaches k and gone
            // once it has passed k + 1.
            double left = std::clamp(column + row + 1 - front, 0.0, 1.0);
            grid_->setTileOpacity(column, row, static_cast<uint8_t>(std::lround(left * 255.0)));
        }
    }
}

TileDissolve* TileDissolve::clone() const
{
    return create(duration_, columns_, rows_);
}

} // namespace engine
