#pragma once
// Where a table view gets its cells: how many there are, how big each one
// is along the scrolling axis, and the cell for an index. The table asks for
// a cell only when its index comes into view; the answer may be a fresh cell
// or one taken back with TableView::dequeueCell(). The count is read again
// only by reloadData() (and insert/remove), so call that after it changes.
#include "engine/base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Size of the cell at idx; by default every cell is cellSizeForTable().
    virtual Size tableCellSizeForIndex(TableView* table, int idx) { return cellSizeForTable(table); }
    // One size for all cells, for tables whose cells are alike.
    virtual Size cellSizeForTable(TableView* table) { return {}; }
    // The cell to show at idx (autoreleased or otherwise owned; the table
    // retains it). Null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine
