#pragma once
// Told about taps on a table view's cells, besides the scroll notifications
// every scroll view gives. A tap is a touch that began on a cell and ended
// without moving beyond the view's tap distance; a drag is never a tap.
// The table does not own its delegate.
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // The cell was tapped.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // A finger came down on the cell (show it pressed).
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    // The finger left the cell: lifted, cancelled, or turned into a drag.
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
};

} // namespace engine
