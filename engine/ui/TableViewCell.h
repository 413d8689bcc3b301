#pragma once
// One row (or column) of a table view. The table places it and remembers
// which index it shows; the data source fills it. Cells scrolled out of
// sight go to the table's free pool, from where dequeueCell() hands them
// back for another index, so a long list costs only the cells on screen.
#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr int INVALID_INDEX = -1;

    static TableViewCell* create();

    // The index the cell shows, or INVALID_INDEX while it is not in use.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Marks the cell as unused (done by the table when it recycles it).
    void reset() { idx_ = INVALID_INDEX; }

private:
    int idx_ = INVALID_INDEX;
};

} // namespace engine
