/*
 * Checks how a table view lays out, recycles, scrolls and taps its cells. The fixture puts a 300 x
 * 400 table into a scene, fed by a scripted data source and watched by a recording delegate, both
 * fixture members that the table reaches by pointer. A test sets up the source, builds the table,
 * drives it by offset, reload or touch, and then compares cells, positions and recorded indices.
 * Loading starts when the table enters the scene, so the source has to be ready by then.
 * Coordinates run upward, so row 0 of a top-down list has the highest y.
 */
#include "engine/ui/TableView.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;
using FillOrder = engine::TableView::VerticalFillOrder;

namespace {

// Counts the cells alive, so a pool that never lets go shows.
class CountedCell : public TableViewCell {
public:
    // One counter shared by every test in the program, hence the reset in SetUp.
    static inline int alive = 0;
    CountedCell() { ++alive; }
    static CountedCell* create() { return engine::createAutoreleased<CountedCell>(); }

protected:
    ~CountedCell() override { --alive; }
};

// Scripted source: the public fields decide what it answers and log what it was asked. Tests
// assign a fresh ListSource over the fixture's member, which clears the logs while its address
// stays the same for the table.
class ListSource : public engine::TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, int idx) override { return sizeOf ? sizeOf(idx) : Size{300, 100}; }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override
    {
        // Logged before the missing check, so a request answered with null is counted as well.
        asked.push_back(idx);
        if (missing.contains(idx))
            return nullptr;
        // With reuse off the pool is never drawn from, so whatever the table recycles piles up
        // unless the table itself limits it.
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (cell) {
            ++reused;
            EXPECT_TRUE(made.contains(cell)) << "a dequeued cell is one the table showed before";
            // A cell from the pool must come back without an index or a parent, or it could still
            // pass for the row it showed before.
            EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX);
            EXPECT_EQ(cell->getParent(), nullptr);
        } else {
            cell = CountedCell::create();
            made.insert(cell);
        }
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }
    int numberOfCellsInTableView(TableView*) override { return count; }

    int count = 1000;
    bool reuse = true;
    std::function<Size(int)> sizeOf;
    std::set<int> missing;
    std::vector<int> asked;
    // Compared by address only and never dereferenced; being in this set does not keep a cell
    // alive.
    std::set<TableViewCell*> made;
    int reused = 0;
};

class TapRecorder : public engine::TableViewDelegate {
public:
    void tableCellTouched(TableView* table, TableViewCell* cell) override
    {
        // The index is read before onTouched runs, because that callback may remove the table and
        // its cells with it.
        touched.push_back(cell->getIdx());
        if (onTouched)
            onTouched(table);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { unhighlighted.push_back(cell->getIdx()); }
    void scrollViewDidScroll(engine::ScrollView*) override { ++scrolls; }

    std::vector<int> touched, highlighted, unhighlighted;
    int scrolls = 0;
    std::function<void(TableView*)> onTouched;
};

class TableViewTest : public testsupport::EngineTestFixture {
protected:
    // A 300 x 400 view at (100, 100): four 100-high rows at a time.
    static constexpr Vec2 kOrigin{100, 100};
    static constexpr Size kView{300, 400};

    void SetUp() override
    {
        EngineTestFixture::SetUp();
        CountedCell::alive = 0;
    }

    // Adding to the scene comes last: it makes the table load, so count, sizeOf and missing must
    // be set before this call, and the delegate is already in place by then.
    TableView* makeTable()
    {
        TableView* table = TableView::create(&source, kView);
        table->setPosition(kOrigin);
        table->setDelegate(&recorder);
        scene()->addChild(table);
        return table;
    }

    // A cell's rectangle in the view's space.
    static Rect inView(TableView* table, TableViewCell* cell)
    {
        // The bounding box is in the container's space, which moves with scrolling, so its origin
        // goes through world space into the table's. The size is copied unchanged, which holds as
        // long as nothing is scaled.
        Rect box = cell->getBoundingBox();
        Vec2 origin = table->convertToNodeSpace(table->getContainer()->convertToWorldSpace(box.origin));
        return {origin, box.size};
    }

    // Window point at a place in the view.
    static Vec2 at(const Vec2& inViewPoint) { return kOrigin + inViewPoint; }

    // Every row that shows in a top-down list of 100-high rows has its cell
    // at its place, and nothing else is in the container.
    static void expectRowsInPlace(TableView* table)
    {
        // The offset is at its minimum when the list is at the top and grows toward 0 as later
        // rows come up, so the difference is the distance scrolled.
        float scrolled = table->getContentOffset().y - table->minContainerOffset().y;
        // Scrolled by 250, rows 2 to 6 show: 250 / 100 gives 2 and 649.99 / 100 gives 6. The 0.01
        // keeps out a row that only touches the bottom edge: at 0 the last is row 3, not 4. A
        // short list is capped at its final row.
        int first = int(scrolled / 100), last = std::min(int((scrolled + kView.height - 0.01f) / 100),
                                                         table->getNumberOfCells() - 1);
        for (int idx = first; idx <= last; ++idx) {
            TableViewCell* cell = table->cellAtIndex(idx);
            ASSERT_NE(cell, nullptr) << "row " << idx << " is in view at " << scrolled;
            EXPECT_EQ(cell->getIdx(), idx);
            // The row's top edge, measured from the view's bottom. Scrolled by 250, row 2 has its
            // top at 400 - (200 - 250) = 450, so its upper half is cut off.
            EXPECT_NEAR(inView(table, cell).getMaxY(), kView.height - (idx * 100 - scrolled), 0.01f);
        }
        // Equal counts, with the container as parent of each listed cell, show that no recycled
        // cell was left behind in the container.
        auto cells = table->getVisibleCells();
        EXPECT_EQ(table->getContainer()->getChildrenCount(), cells.size());
        for (TableViewCell* cell : cells)
            EXPECT_EQ(cell->getParent(), table->getContainer());
    }

    ListSource source;
    TapRecorder recorder;
};

// Runs once with a source that dequeues and once with one that never does. The first bounds how
// many cells are made, the second how many stay alive when the pool is ignored.
TEST_F(TableViewTest, OnlyAScreenfulOfCellsLivesWhileAThousandScrollBy)
{
    for (bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reusing" : "never dequeuing");
        source = ListSource{};
        source.reuse = reuse;
        TableView* table = makeTable();
        size_t mostLive = 0;
        int mostAlive = 0;
        float top = table->minContainerOffset().y;
        ASSERT_EQ(top, 400 - 1000 * 100);
        // A step of 123 is more than a row and no multiple of 100, so rows leave at every step and
        // the edges cut them at changing places.
        for (float y = top; y <= 0; y += 123) {
            table->setContentOffset({0, y});
            advanceFrames(1); // drains what the table let go of
            expectRowsInPlace(table);
            mostLive = std::max(mostLive, table->getVisibleCells().size());
            mostAlive = std::max(mostAlive, CountedCell::alive);
            // A failed ASSERT inside the helper only leaves the helper; without this check the
            // loop would go on and repeat the failure at each later step.
            if (HasFatalFailure())
                return;
        }
        // Five rows show at most (one cut at each edge), plus one either side.
        EXPECT_LE(mostLive, 7u);
        // The loop's last stop is y = -99600 + 809 * 123 = -93, where the final row still shows
        // its top 7 units.
        EXPECT_EQ(table->cellAtIndex(999) != nullptr, true);
        if (reuse) {
            EXPECT_LE(source.made.size(), 8u);
            EXPECT_GT(source.reused, 900);
        } else {
            EXPECT_EQ(source.reused, 0);
            EXPECT_LE(mostAlive, 16) << "recycled cells that are never taken back are let go";
        }
        // The table goes and a frame drains it before the next pass, so that this pass's cells do
        // not count toward the next one's mostAlive.
        table->removeFromParent();
        advanceFrames(1);
    }
}

TEST_F(TableViewTest, IndexZeroSitsAtTheStartOfTheList)
{
    struct Case {
        const char* name;
        Direction direction;
        FillOrder order;
        int count;
        Rect cell0;
        Rect cell1;
    };
    const Case cases[] = {
        {"top down", Direction::Vertical, FillOrder::TopDown, 20, {0, 300, 300, 100}, {0, 200, 300, 100}},
        {"bottom up", Direction::Vertical, FillOrder::BottomUp, 20, {0, 0, 300, 100}, {0, 100, 300, 100}},
        {"horizontal", Direction::Horizontal, FillOrder::TopDown, 20, {0, 0, 120, 400}, {120, 0, 120, 400}},
        // Two rows in a view of four: the list keeps to the top.
        {"short, top down", Direction::Vertical, FillOrder::TopDown, 2, {0, 300, 300, 100}, {0, 200, 300, 100}},
        {"short, bottom up", Direction::Vertical, FillOrder::BottomUp, 2, {0, 200, 300, 100}, {0, 300, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = ListSource{};
        source.count = c.count;
        bool horizontal = c.direction == Direction::Horizontal;
        source.sizeOf = [horizontal](int) { return horizontal ? Size{120, 400} : Size{300, 100}; };
        // Loaded on entering with the defaults, then laid out again.
        TableView* table = makeTable();
        // No reloadData follows, so the checks below hold only if the setters themselves lay the
        // cells out again.
        table->setDirection(c.direction);
        table->setVerticalFillOrder(c.order);

        ASSERT_NE(table->cellAtIndex(0), nullptr);
        ASSERT_NE(table->cellAtIndex(1), nullptr);
        EXPECT_EQ(inView(table, table->cellAtIndex(0)), c.cell0);
        EXPECT_EQ(inView(table, table->cellAtIndex(1)), c.cell1);
        table->removeFromParent();
    }
}

// What survives a reload is the distance from the top, not the raw offset, which would point far
// outside a list of another length. The source's count changes first, then reloadData makes the
// table read it.
TEST_F(TableViewTest, ReloadKeepsTheScrolledDistanceWithinTheNewList)
{
    TableView* table = makeTable();
    table->setContentOffset({0, table->minContainerOffset().y + 250});

    source.count = 10;
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 10);
    // The new minimum is 400 - 1000 = -600, and 250 further is -350. Rows 2 to 6 show there, so
    // row 9 has no cell.
    EXPECT_EQ(table->getContentOffset().y, (400 - 1000) + 250);
    expectRowsInPlace(table);
    EXPECT_EQ(table->cellAtIndex(9), nullptr);

    // Fewer rows than the view holds: back at the top, nothing beyond the end.
    source.count = 3;
    table->reloadData();
    expectRowsInPlace(table);
    EXPECT_EQ(table->getVisibleCells().size(), 3u);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(inView(table, table->cellAtIndex(0)).getMaxY(), 400);

    // An empty list must leave no cells behind, and the table must fill again from that state.
    source.count = 0;
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);

    source.count = 5;
    table->reloadData();
    expectRowsInPlace(table);
    // With the list at its top, rows 0 to 3 show and row 4 is the extra one kept past the edge.
    EXPECT_EQ(table->getVisibleCells().size(), 5u);
}

TEST_F(TableViewTest, ATapReachesTheDelegateOnceAndADragNever)
{
    struct Case {
        const char* name;
        std::vector<Vec2> moves; // finger positions relative to where it came down
        bool cancel;
        bool forwardedToo;
        std::vector<int> touched;
    };
    const Case cases[] = {
        {"tap", {}, false, false, {1}},
        {"wiggle within the tap distance", {{5, -5}, {0, 10}}, false, false, {1}},
        {"drag", {{0, -60}}, false, false, {}},
        {"drag away and back", {{0, 40}, {0, 0}}, false, false, {}},
        {"cancelled", {}, true, false, {}},
        {"tap also forwarded by an owner", {}, false, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = TapRecorder{};
        TableView* table = makeTable();
        table->setSwallowTouches(false);
        engine::EventListenerTouchOneByOne* owner = nullptr;
        if (c.forwardedToo) {
            owner = engine::EventListenerTouchOneByOne::create();
            // The owner calls the table's own handlers, so the table hears of one touch twice and
            // must still highlight and tap once. Cancelling is not forwarded; no case combines the
            // two.
            owner->onTouchBegan = [table](engine::Touch* t, engine::Event* e) { return table->onTouchBegan(t, e); };
            owner->onTouchMoved = [table](engine::Touch* t, engine::Event* e) { table->onTouchMoved(t, e); };
            owner->onTouchEnded = [table](engine::Touch* t, engine::Event* e) { table->onTouchEnded(t, e); };
            events().addEventListenerWithFixedPriority(owner, -1);
        }

        const Vec2 down = at({150, 250}); // on row 1 (200..300 in the view)
        touchDown(down);
        for (const Vec2& move : c.moves)
            touchMove(down + move);
        // Moves are measured from the touch down point, not from each other, so the last one alone
        // gives the place of release. The wiggle ends at (150, 260) in the view, still on row 1.
        Vec2 last = down + (c.moves.empty() ? Vec2{} : c.moves.back());
        if (c.cancel)
            events().dispatchTouchCancelled(0, last);
        else
            touchUp(last);

        EXPECT_EQ(recorder.touched, c.touched);
        // Holds for every case: the highlight comes on touch down and is taken back exactly once,
        // whether the touch ends as a tap, a drag or a cancel.
        EXPECT_EQ(recorder.highlighted, std::vector<int>{1});
        EXPECT_EQ(recorder.unhighlighted, std::vector<int>{1});
        // The owner's lambdas hold a bare table pointer, so the listener is removed before the
        // table is.
        if (owner)
            events().removeEventListener(owner);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ATouchBesideTheCellsTapsNothing)
{
    source.count = 2;
    makeTable();
    tap(at({150, 50})); // below the two rows at the top
    EXPECT_TRUE(recorder.touched.empty());
    EXPECT_TRUE(recorder.highlighted.empty());
    tap(at({150, 350}));
    EXPECT_EQ(recorder.touched, std::vector<int>{0});
}

// The icon strip's way: it reads the touched cell at touch began, and when
// the finger pulls an icon out it forgets that cell and ends the table's
// touch, which must then not count as a tap.
TEST_F(TableViewTest, AClearedTouchedCellIsNoLongerTapped)
{
    TableView* table = makeTable();
    // Only the direct calls below should reach the table, not its own listener.
    table->setTouchEnabled(false);
    RefPtr<engine::Touch> touch(new engine::Touch());
    // RefPtr holds its own reference, so this drops the one that came with new and leaves RefPtr
    // as the owner.
    touch->release();
    touch->begin(0, at({150, 350}));

    ASSERT_TRUE(table->onTouchBegan(touch.get(), nullptr));
    ASSERT_NE(table->getTouchedCell(), nullptr);
    EXPECT_EQ(table->getTouchedCell()->getIdx(), 0);
    table->clearTouchedCell();
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    table->onTouchEnded(touch.get(), nullptr);
    EXPECT_TRUE(recorder.touched.empty());
    // The highlight given at touch began must still be undone once, though no tap follows.
    EXPECT_EQ(recorder.unhighlighted, std::vector<int>{0});
}

TEST_F(TableViewTest, ScrollingIsReportedToTheTableDelegate)
{
    TableView* table = makeTable();
    // Leaves out anything reported while the table was being loaded.
    recorder.scrolls = 0;
    touchDown(at({150, 200}));
    for (int i = 1; i <= 3; ++i)
        touchMove(at({150, 200.0f + 30 * i}));
    EXPECT_EQ(recorder.scrolls, 3);
    // Three moves of 30 add up to the full 90, so the distance that tells a drag from a tap is not
    // lost from the scroll.
    EXPECT_NEAR(table->getContentOffset().y, table->minContainerOffset().y + 90, 0.01f);
    touchUp(at({150, 290}));
}

// The source changes its count before each call, as the table asks it about the new list.
// Comparing pointers shows that the later cells are moved and renumbered, not rebuilt: the second
// cell goes from index 1 to 2 and back.
TEST_F(TableViewTest, InsertAndRemoveMoveTheLaterCellsAlong)
{
    source.count = 10;
    TableView* table = makeTable();
    TableViewCell* first = table->cellAtIndex(0);
    TableViewCell* second = table->cellAtIndex(1);

    source.count = 11;
    table->insertCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(0), first);
    EXPECT_EQ(table->cellAtIndex(2), second);
    EXPECT_EQ(second->getIdx(), 2);
    ASSERT_NE(table->cellAtIndex(1), nullptr);
    EXPECT_NE(table->cellAtIndex(1), second);
    expectRowsInPlace(table);

    source.count = 10;
    table->removeCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(0), first);
    EXPECT_EQ(table->cellAtIndex(1), second);
    EXPECT_EQ(second->getIdx(), 1);
    expectRowsInPlace(table);
    EXPECT_EQ(table->getNumberOfCells(), 10);
}

TEST_F(TableViewTest, UpdateCellAtIndexAsksOnlyForARowInView)
{
    TableView* table = makeTable();
    TableViewCell* before = table->cellAtIndex(2);
    source.asked.clear();
    // Without this the source could dequeue the very cell just replaced, and the pointer
    // comparison below would prove nothing.
    source.reuse = false;
    table->updateCellAtIndex(2);
    EXPECT_EQ(source.asked, std::vector<int>{2});
    EXPECT_NE(table->cellAtIndex(2), before);
    expectRowsInPlace(table);

    source.asked.clear();
    // Row 500 is far out of view and -1 is no row; neither may reach the source.
    table->updateCellAtIndex(500);
    table->updateCellAtIndex(-1);
    EXPECT_TRUE(source.asked.empty());
}

TEST_F(TableViewTest, LoadsOnEnteringAndSurvivesABadDataSource)
{
    testsupport::LogCapture logs;
    // Built without makeTable so that the log of requests can be checked before the table enters
    // the scene.
    TableView* table = TableView::create(&source, kView);
    EXPECT_TRUE(source.asked.empty()) << "nothing is asked before the table is laid out";
    source.missing = {2};
    scene()->addChild(table);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(2), nullptr);
    EXPECT_NE(table->cellAtIndex(3), nullptr);
    // Two small scrolls make the table lay out again with row 2 still in view: scrolled by 20, it
    // spans 180 to 280 from the top.
    table->setContentOffset({0, table->getContentOffset().y + 10});
    table->setContentOffset({0, table->getContentOffset().y + 10});
    int reports = 0;
    for (const std::string& line : logs.lines())
        reports += line.find("no cell for index 2") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once, not on every scroll";

    // A negative count is logged and then treated as an empty list.
    source.count = -4;
    table->reloadData();
    EXPECT_TRUE(logs.contains("reported -4 cells"));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);

    TableView* orphan = TableView::create(nullptr, kView);
    scene()->addChild(orphan);
    EXPECT_EQ(orphan->getNumberOfCells(), 0);
    // This table sits at the origin, so the point needs no shift by at(). Nothing is asserted; the
    // touch only has to get through without a data source.
    tap({150, 350}); // inside the empty table
}

TEST_F(TableViewTest, ATableRemovedByItsTapHandlerIsSafe)
{
    TableView* table = makeTable();
    table->setTouchEnabled(false);
    advanceFrames(1); // the scene holds the only reference
    // The handler drops the last reference while onTouchEnded is still running, so the table has
    // to stay alive until that call returns. The test does not use the table pointer after it.
    recorder.onTouched = [](TableView* t) { t->removeFromParent(); };
    RefPtr<engine::Touch> touch(new engine::Touch());
    touch->release();
    touch->begin(0, at({150, 350}));
    ASSERT_TRUE(table->onTouchBegan(touch.get(), nullptr));
    table->onTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(recorder.touched, std::vector<int>{0});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    advanceFrames(1);
}

} // namespace
