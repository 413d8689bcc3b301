#pragma once
// Melts a GridNode away in tiles, from the bottom-left corner towards the
// top-right. The grid's diagonals (tiles with the same column + row) go one
// after another: with columns + rows - 1 diagonals, diagonal k fades from
// fully there to gone while the progress runs from k / diagonals to
// (k + 1) / diagonals. So the bottom-left tile starts fading at once, the
// top-right one is the last to go, the tiles of one diagonal always look
// alike, and at the end every tile is gone. The tiles stay gone after the
// action; the grid node shows nothing until its grid is reset.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Size.h"

namespace engine {

class GridNode;

class TileDissolve : public ActionInterval {
public:
    // Null (with a log line) for a grid with no tiles or past the grid
    // node's limit.
    static TileDissolve* create(float duration, const Size& gridSize);
    static TileDissolve* create(float duration, int columns, int rows);

    bool init(float duration, int columns, int rows);

    // Sets the grid on the target, which must be a GridNode; any other
    // target is left alone (with a log line).
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    TileDissolve* clone() const override;

    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }

    TileDissolve() = default;

protected:
    ~TileDissolve() override = default;

private:
    int columns_ = 0;
    int rows_ = 0;
    GridNode* grid_ = nullptr;
};

} // namespace engine
