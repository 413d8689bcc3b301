#include "engine/grid/TileDissolve.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/grid/GridNode.h"
#include "tests/engine/grid/GridScene.h"

using engine::GridNode;
using engine::TileDissolve;

namespace {

class TileDissolveTest : public gridtest::GridScene {
protected:
    void SetUp() override
    {
        GridScene::SetUp();
        grid = GridNode::create();
        scene()->addChild(grid);
    }

    GridNode* grid = nullptr;
};

TEST_F(TileDissolveTest, DiagonalsGoFromBottomLeftToTopRight)
{
    // The curtain's dissolve: 1.5 s over 8 x 8 tiles. 15 diagonals in 90
    // frames, so the front advances one diagonal every 6 frames.
    TileDissolve* dissolve = TileDissolve::create(1.5f, engine::Size(8, 8));
    ASSERT_TRUE(dissolve);
    grid->runAction(dissolve);
    struct Case {
        int frame;
        int goneBelow;  // diagonals under this are gone
        int fading;     // this diagonal is part way (-1: none)
        int fadingMin, fadingMax;
    };
    const Case cases[] = {
        {1, 0, 0, 200, 225},     // (0, 0) has just begun to fade
        {6, 1, -1, 0, 0},        // (0, 0) gone, nothing else touched
        {42, 7, -1, 0, 0},       // the main anti-diagonal is next
        {45, 7, 7, 120, 135},    // ... and half way
        {84, 14, -1, 0, 0},      // all but the top-right tile
        {89, 14, 14, 30, 55},    // the top-right is the last to go
    };
    int done = 0;
    for (const Case& c : cases) {
        frames(c.frame - done);
        done = c.frame;
        ASSERT_TRUE(grid->isGridActive());
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                int diagonal = column + row;
                int opacity = grid->getTileOpacity(column, row);
                std::string where = "frame " + std::to_string(c.frame) + ", tile " + std::to_string(column) + "," +
                                    std::to_string(row);
                if (diagonal < c.goneBelow)
                    EXPECT_EQ(opacity, 0) << where;
                else if (diagonal == c.fading)
                    EXPECT_TRUE(opacity >= c.fadingMin && opacity <= c.fadingMax) << where << ": " << opacity;
                else
                    EXPECT_EQ(opacity, 255) << where;
            }
        }
    }
    EXPECT_EQ(grid->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u) << "done on frame 90";
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(grid->getTileOpacity(column, row), 0) << column << "," << row;
}

TEST_F(TileDissolveTest, NonSquareGridEndsOnItsLastCorner)
{
    // 3 columns x 2 rows: diagonals 0..3 over 40 frames, 10 each.
    grid->runAction(TileDissolve::create(40.0f / 60.0f, 3, 2));
    frames(30);
    EXPECT_EQ(grid->getTileOpacity(0, 0), 0);
    EXPECT_EQ(grid->getTileOpacity(2, 0), 0);
    EXPECT_EQ(grid->getTileOpacity(1, 1), 0);
    EXPECT_EQ(grid->getTileOpacity(2, 1), 255);
    frames(10);
    EXPECT_EQ(grid->getTileOpacity(2, 1), 0);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
}

TEST_F(TileDissolveTest, ADissolveStartsFromAWholePictureAgain)
{
    grid->runAction(TileDissolve::create(0.5f, 4, 4));
    frames(30);
    ASSERT_EQ(grid->getTileOpacity(3, 3), 0);
    grid->runAction(TileDissolve::create(0.5f, 2, 2));
    frames(1);
    EXPECT_EQ(grid->getGridColumns(), 2);
    EXPECT_EQ(grid->getTileOpacity(1, 1), 255);
}

TEST_F(TileDissolveTest, BadGridsAndTargetsAreRefusedWithALogLine)
{
    EXPECT_EQ(TileDissolve::create(1.0f, 0, 8), nullptr);
    EXPECT_EQ(TileDissolve::create(1.0f, engine::Size(8, -1)), nullptr);
    EXPECT_EQ(TileDissolve::create(1.0f, GridNode::kMaxTilesPerSide + 1, 1), nullptr);
    EXPECT_TRUE(logs.contains("TileDissolve"));

    // On a plain node it only runs its time.
    logs.clear();
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    plain->runAction(TileDissolve::create(0.5f, 8, 8));
    frames(31);
    EXPECT_TRUE(logs.contains("not a grid node"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

} // namespace
