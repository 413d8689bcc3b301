/*
 * Makes autoreleased cells that carry INVALID_INDEX until setIdx() assigns one.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create()
{
    return createAutoreleased<TableViewCell>();
}

} // namespace engine
