// Items and enemy bullets in slots 105..404: release, gravity and drag,
// culling, cancelling and freezing, collection and the stock pop-ups.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

std::vector<int32_t> PopupShapes(int32_t first) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < 4; ++k) v.push_back(Reg(first + k).IShape);
    return v;
}

}  // namespace

TEST(PlayItems, DroppedItemsFillFromTheTopAndAreThrownUpward) {
    ResetPlayWorld(7);
    DropItems(200, 100, 5);
    EXPECT_EQ(ItemsDropped, 5);
    for (int32_t s = 400; s <= 404; ++s) {
        ASSERT_TRUE(SlotRecords[s].InUse);
        EXPECT_EQ(SlotRecords[s].Kind, 2);
        EXPECT_EQ(SlotRecords[s].HitPercent, 300);
        EXPECT_LE(SlotRecords[s].VelY, 0);
        EXPECT_GT(SlotRecords[s].VelY, -4000);
        EXPECT_GE(SlotRecords[s].VelX, -1000);
        EXPECT_LE(SlotRecords[s].VelX, 1000);
        EXPECT_EQ(SlotCentreX(s), 200);
        EXPECT_EQ(SlotCentreY(s), 100);
        EXPECT_TRUE(Reg(s).PingPong);
    }
    EXPECT_FALSE(SlotRecords[399].InUse);
}

TEST(PlayItems, ItemsAreLostWhenTheRangeIsFull) {
    ResetPlayWorld();
    for (int32_t s = 105; s <= 402; ++s) SlotRecords[s].InUse = 1;
    DropItems(200, 100, 5);
    EXPECT_EQ(ItemsDropped, 2);
    FireBullet(1, 100, 100, 0, 1000, 0, 0);
    EXPECT_EQ(NextUsedSlot(BulletSlots.first, BulletSlots.last), 105);  // nothing free for a bullet either
}

TEST(PlayItems, GravityGrowsWithHyperTime) {
    ResetPlayWorld();
    HyperFrames = 2500;  // gravity 2500 / 250 + 40 = 50
    DropItems(200, 100, 1);
    SetSlotVelocity(BulletSlots.last, 0, 0);
    BulletProcess();
    EXPECT_EQ(SlotRecords[BulletSlots.last].VelY, 50);
}

// One item step, VelY + 40 - Trunc(VelY x drag), with the drag
// (15 - ItemsCollected / 600) / 1000 taken as a real number:
//   ItemsCollected    0: drag 15/1000            = 0.015
//                     1: 14.99833.../1000        = 0.01499833...
//                   599: 14.00166.../1000        = 0.01400166...
//                   600: 14/1000                 = 0.014
//                  8999: 0.001666.../1000        = 0.00000166...
//                  9000: 0
//                  9001: -0.001666.../1000       = -0.00000166...
//                  9600: -1/1000                 = -0.001
// Each expected value is worked out below its row; Trunc cuts toward zero.
TEST(PlayItems, ItemDragIsARealShareOfTheSpeed) {
    const int32_t collected[8] = {0, 1, 599, 600, 8999, 9000, 9001, 9600};
    struct Row { int32_t velY; int32_t after[8]; };
    const Row rows[] = {
        // 3000 x drag: 45, 44.995, 42.005, 42, 0.005, 0, -0.005, -3
        //  -> Trunc 45, 44, 42, 42, 0, 0, 0, -3; 3040 minus that.
        {3000, {2995, 2996, 2998, 2998, 3040, 3040, 3040, 3043}},
        // -4000 x drag: -60, -59.993, -56.007, -56, -0.0067, 0, 0.0067, 4
        //  -> Trunc -60, -59, -56, -56, 0, 0, 0, 4; -3960 minus that.
        {-4000, {-3900, -3901, -3904, -3904, -3960, -3960, -3960, -3964}},
        // At rest there is nothing to drag: gravity alone.
        {0, {40, 40, 40, 40, 40, 40, 40, 40}},
        // 2 000 000 000 x drag: 30 000 000, 29 996 666.67, 28 003 333.33,
        // 28 000 000, 3333.33, 0, -3333.33, -2 000 000 (the product needs
        // more than 32 bits); 2 000 000 040 minus the truncated share.
        {2000000000,
         {1970000040, 1970003374, 1971996707, 1972000040, 1999996707, 2000000040, 2000003373, 2002000040}},
        // -2 000 000 000 (thrown far above the top, where items stay): the
        // same shares negated; -1 999 999 960 minus the truncated share.
        {-2000000000,
         {-1969999960, -1970003294, -1971996627, -1971999960, -1999996627, -1999999960, -2000003293,
          -2001999960}},
    };
    for (const Row& row : rows) {
        for (int k = 0; k < 8; ++k) {
            ResetPlayWorld();
            ItemsCollected = collected[k];
            DropItems(200, 100, 1);
            SetSlotVelocity(BulletSlots.last, 0, row.velY);
            BulletProcess();
            EXPECT_EQ(SlotRecords[BulletSlots.last].VelY, row.after[k])
                << "VelY " << row.velY << ", ItemsCollected " << collected[k];
        }
    }
}

TEST(PlayItems, ItemsAboveTheTopStayWhileBulletsOffTheFieldGo) {
    ResetPlayWorld();
    DropItems(200, -100, 1);
    SetSlotVelocity(BulletSlots.last, 0, -1000);
    FireBullet(1, 200, -30, 768, 1000, 0, 0);
    BulletProcess();
    EXPECT_TRUE(SlotRecords[BulletSlots.last].InUse);
    EXPECT_FALSE(SlotRecords[BulletSlots.first].InUse);
    PlaceSlot(BulletSlots.last, 481, 100);
    BulletProcess();
    EXPECT_FALSE(SlotRecords[BulletSlots.last].InUse);
}

TEST(PlayItems, CancelKeepsTheCentreFreezeKeepsTheCornerAndStopsItems) {
    ResetPlayWorld();
    DropItems(200, 200, 1);  // 32 x 32 at (184, 184)
    FireBullet(1, 100, 100, 256, 2000, 0, 0);
    FreezeBullets();
    EXPECT_EQ(SlotRecords[BulletSlots.first].Kind, 0);
    EXPECT_EQ(Reg(BulletSlots.first).X, 92);
    EXPECT_EQ(Reg(BulletSlots.first).IShape, 215);
    EXPECT_EQ(SlotRecords[BulletSlots.first].Life, 31);
    EXPECT_EQ(SlotRecords[BulletSlots.last].Kind, 2);  // the freeze only holds items
    EXPECT_EQ(SlotRecords[BulletSlots.last].VelY, 0);
    CancelBullets();
    EXPECT_EQ(SlotRecords[BulletSlots.last].Kind, 0);
    EXPECT_EQ(Reg(BulletSlots.last).X, 192);  // 8 right of and below the item's corner
    EXPECT_EQ(Reg(BulletSlots.last).Y, 192);
    EXPECT_EQ(SlotRecords[BulletSlots.first].Life, 31);  // fading sprites are not restarted
    for (int i = 0; i < 31; ++i) BulletProcess();
    EXPECT_TRUE(SlotRecords[BulletSlots.first].InUse);
    BulletProcess();
    EXPECT_FALSE(SlotRecords[BulletSlots.first].InUse);  // after 32 ticks
}

TEST(PlayItems, CollectedItemsRaiseStockAndGaugeAndPopUpTheStock) {
    NewGame();
    ReadyShip();
    const int32_t cx = SlotCentreX(ShipSlot), cy = SlotCentreY(ShipSlot);
    DropItems(cx + 40, cy, 1);  // within 48 pixels: collected
    DropItems(cx + 60, cy, 1);  // too far
    PlayerCollisions();
    EXPECT_EQ(ItemStock, 951);
    EXPECT_EQ(ItemsCollected, 1);
    EXPECT_EQ(Gauge, 15);
    EXPECT_FALSE(SlotRecords[BulletSlots.last].InUse);
    EXPECT_TRUE(SlotRecords[403].InUse);
    EXPECT_EQ(SoundRequest[SoundItem], 1);
    EXPECT_EQ(PopupShapes(PopupSlots.first), (std::vector<int32_t>{105, 114, 110, 106}));  // 0951
    EXPECT_EQ(Reg(PopupSlots.first).X, cx + 40 - 12);
    EXPECT_EQ(PopupCursor, 36);
    for (int i = 0; i < 50; ++i) PopupProcess();
    EXPECT_TRUE(SlotRecords[PopupSlots.first].InUse);
    PopupProcess();
    EXPECT_FALSE(SlotRecords[593].InUse);  // 51 ticks
}

TEST(PlayItems, EveryFiftiethItemPopsUpInTheOtherColourForLonger) {
    struct Case { int32_t stock; std::vector<int32_t> shapes; int32_t life; };
    const Case cases[] = {
        {1000, {116, 115, 115, 115}, 100},
        {12345, {107, 108, 109, 110}, 50},  // the last four digits
        {950, {115, 124, 120, 115}, 100},
    };
    for (const Case& c : cases) {
        ResetPlayWorld();
        ItemStock = c.stock;
        SpawnStockPopup(100, 100);
        EXPECT_EQ(PopupShapes(PopupSlots.first), c.shapes) << c.stock;
        EXPECT_EQ(SlotRecords[PopupSlots.first].Life, c.life);
    }
}

TEST(PlayItems, TheEleventhPopupReplacesTheOldest) {
    ResetPlayWorld();
    std::vector<int32_t> cursors;
    for (int i = 0; i < 11; ++i) {
        cursors.push_back(PopupCursor);
        SpawnStockPopup(100 + i, 100);
    }
    EXPECT_EQ(cursors, (std::vector<int32_t>{0, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_EQ(Reg(PopupSlots.first).X, 110 - 12);
}
