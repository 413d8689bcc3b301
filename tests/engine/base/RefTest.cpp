/*
 * Checks when reference-counted objects die: through the autorelease pool, through RefPtr, and
 * when a destructor adds to the pool while it drains. The probe objects count their deaths in an
 * int owned by the test, which must outlive them.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

TEST(RefTest, AutoreleasedObjectDiesWhenPoolDrainsUnlessRetained)
{
    int deaths = 0;
    auto* kept = new Tracked(&deaths);
    auto* dropped = new Tracked(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The count is now 2. Draining takes away the pool's one, and the release at the end takes the
    // last.
    kept->retain();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, RefPtrKeepsObjectAliveAcrossDrainAndReleasesOnReset)
{
    int deaths = 0;
    engine::RefPtr<Tracked> holder;
    {
        auto* object = new Tracked(&deaths);
        object->autorelease();
        // The holder retains the object, so the pool's release during the drain is not the last.
        holder = object;
    }
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 0);
    engine::RefPtr<Tracked> copy = holder;
    holder.reset();
    EXPECT_EQ(deaths, 0);
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
}

struct Chain : engine::Ref {
    // A destructor that autoreleases another object while the pool drains.
    explicit Chain(int* deaths, bool spawn) : deaths_(deaths), spawn_(spawn) {}
    ~Chain() override
    {
        ++*deaths_;
        // The spawned object gets false, so the chain ends after two deaths.
        if (spawn_)
            (new Chain(deaths_, false))->autorelease();
    }
    int* deaths_;
    bool spawn_;
};

TEST(RefTest, PoolReleasesObjectsAutoreleasedWhileDraining)
{
    int deaths = 0;
    (new Chain(&deaths, true))->autorelease();
    // A single drain has to reach both objects, including the one added while it runs.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

} // namespace
