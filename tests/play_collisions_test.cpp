// Contacts and the power step: shot credit, damage and destruction of the
// ship, hyper mode with grazing, the barrier and its gauge.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyMove01.h"
#include "SyokikaUnit.h"
#include "game_fixture.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template.h"

namespace {

// A bullet at rest `dx` pixels right of the ship's centre.
int32_t BulletBesideShip(int32_t dx) {
    // The slot is looked up before the shot, while it is still free. The number returned is right
    // only as long as FireBullet takes the slot this same search finds.
    const int32_t s = FindFreeSlot(BulletSlots.first, BulletSlots.last);
    FireBullet(1, SlotCentreX(ShipSlot) + dx, SlotCentreY(ShipSlot), 0, 0, 0, 0);
    return s;
}

// Bullet hits until the ship is destroyed, each after the invulnerability.
std::vector<int32_t> LifeAfterHits(bool hyper) {
    std::vector<int32_t> lives;
    // The limit of ten ends the loop if hits stop costing life; the list then differs from the
    // expected one and the test fails instead of hanging.
    while (PlayerAlive && lives.size() < 10) {
        // A survived hit starts the invulnerability, which would shield the ship from the next
        // bullet.
        InvulnTimer = 0;
        BulletBesideShip(0);
        if (hyper) HyperCollisions();
        else PlayerCollisions();
        lives.push_back(PlayerLife);
    }
    return lives;
}

}  // namespace

TEST(PlayCollisions, FourHitsEndANormalGame) {
    NewGame();
    ReadyShip();
    // A plain hit costs 3000 of the 10000 life. The fourth would leave -2000, but the life of a
    // destroyed ship reads 0.
    EXPECT_EQ(LifeAfterHits(false), (std::vector<int32_t>{7000, 4000, 1000, 0}));
    EXPECT_FALSE(PlayerAlive);
    EXPECT_EQ(UsedSlots(ShipGroupSlots), 0);  // the ship group is gone
    EXPECT_EQ(SoundRequest[SoundShipLost], 1);
    EXPECT_GE(UsedSlots(EffectSlots), 33);  // explosion and burst
}

TEST(PlayCollisions, ThreeHitsEndAHyperGame) {
    NewGame();
    ReadyShip();
    ItemStock = ItemStockPrev = 1000;
    HyperMode = true;
    // In hyper mode a hit costs 4500, half as much again: 10000, 5500, 1000, then 0.
    EXPECT_EQ(LifeAfterHits(true), (std::vector<int32_t>{5500, 1000, 0}));
    EXPECT_FALSE(HyperMode);
}

TEST(PlayCollisions, ASurvivedHitGivesInvulnerabilityAndCancelsBulletsAndItems) {
    NewGame();
    ReadyShip();
    BulletBesideShip(0);
    DropItems(SlotCentreX(ShipSlot), SlotCentreY(ShipSlot), 1);  // touching, but the bullet ends the tests
    const int32_t other = BulletBesideShip(100);
    PlayerCollisions();
    EXPECT_EQ(PlayerLife, 7000);
    EXPECT_EQ(InvulnTimer, 249);
    EXPECT_EQ(CancelTimer, 30);
    EXPECT_EQ(ItemStock, 950);
    EXPECT_EQ(SoundRequest[SoundShipHit], 1);
    // The hit itself only has to start the cancel timer; the bullets are looked at after the power
    // step, which cancels even the one 100 pixels away that never touched the ship.
    PowerProcess();
    EXPECT_EQ(SlotRecords[BulletSlots.last].Kind, 0);
    EXPECT_EQ(SlotRecords[other].Kind, 0);
}

TEST(PlayCollisions, BarrierMakesHitsCostHalfAgainAndHyperAgain) {
    struct Case { int32_t barrier; bool hyper; int32_t life; };
    // The factors multiply: 3000 with no barrier, 3000 * 1.5 = 4500 with one, and 4500 * 1.5 =
    // 6750 with hyper mode as well, which leaves 3250.
    for (const Case c : {Case{0, false, 7000}, Case{500, false, 5500}, Case{500, true, 3250}}) {
        NewGame();
        ReadyShip();
        BarrierTimer = c.barrier;
        HyperMode = c.hyper;
        DamagePlayer();
        EXPECT_EQ(PlayerLife, c.life);
    }
}

TEST(PlayCollisions, ShotCreditFallsWithTheShotsAge) {
    struct Case { int32_t age, credit; };
    // The ages stand on both sides of each step, so a border moved by one frame fails: 10 up to
    // age 2, 9 up to 6, 8 up to 11, 7 up to 17, 6 up to 24, and 5 from 25 on.
    for (const Case c : {Case{1, 10}, Case{2, 10}, Case{3, 9}, Case{6, 9}, Case{7, 8}, Case{11, 8},
                         Case{12, 7}, Case{17, 7}, Case{18, 6}, Case{24, 6}, Case{25, 5}, Case{200, 5}}) {
        NewGame();
        ReadyShip();
        SpawnEnemy(1, 200, 100);
        FireShots();
        PlaceSlot(512, SlotCentreX(EnemySlots.first) - 8, SlotCentreY(EnemySlots.first) - 24);
        SlotRecords[512].Age = c.age;
        // With the other shots gone, the credit, the damage and the hit count below come from slot
        // 512 alone.
        FreeSlot(ShotSlots.first);
        FreeSlot(511);
        ShotCollisions();
        EXPECT_EQ(Record(EnemySlots.first).ItemValue, c.credit) << c.age;
        // One shot takes 20 of this enemy's 160 hit points, so eight would use them up.
        EXPECT_EQ(Record(EnemySlots.first).Hp, 140);
        EXPECT_FALSE(SlotRecords[512].InUse);
        EXPECT_EQ(ShotHits, 1);
        EXPECT_TRUE(SlotRecords[EffectSlots.last].InUse);  // the hit spark, highest slot
    }
}

TEST(PlayCollisions, EightShotsDestroyAFreshEnemyAndBombShardsHitAgain) {
    NewGame();
    ReadyShip();
    SpawnEnemy(1, 200, 100);
    SpawnSlot(520, SlotCentreX(EnemySlots.first) - 8, SlotCentreY(EnemySlots.first) - 8);
    SlotRecords[520].Kind = 3;
    SlotRecords[520].Power = 70;
    // The same shard hits in every pass, 70 at a time: 160, 90, 20, -50. Unlike the shot in the
    // credit test, it keeps its slot after a hit.
    for (int i = 0; i < 3; ++i) ShotCollisions();
    EXPECT_TRUE(SlotRecords[520].InUse);
    // The record is still readable after the enemy's slot is freed, so the last hit points can be
    // checked here.
    EXPECT_EQ(Record(EnemySlots.first).Hp, 160 - 210);
    EXPECT_FALSE(SlotRecords[EnemySlots.first].InUse);
    EXPECT_EQ(Kills, 1);
}

TEST(PlayCollisions, HyperStartsAtAThousandAndDestroysEveryEnemy) {
    NewGame();
    ReadyShip();
    // Hyper mode starts when the stock reaches 1000 from below, judged against the previous stock,
    // so both begin at 999 and two items carry the stock across.
    ItemStock = 999;
    ItemStockPrev = 999;
    for (int i = 0; i < 3; ++i) SpawnEnemy(1, 100 * i, 50);
    DropItems(SlotCentreX(ShipSlot), SlotCentreY(ShipSlot), 2);
    PlayerCollisions();
    ASSERT_EQ(ItemStock, 1001);
    PowerProcess();
    EXPECT_EQ(ItemStock, 1000);  // cut back to 1000
    EXPECT_TRUE(HyperMode);
    EXPECT_EQ(UsedSlots(EnemySlots), 0);
    EXPECT_EQ(Kills, 3);
    EXPECT_TRUE(SlotRecords[HyperFlashSlot].InUse);  // the hyper flash
    // The timer is set to 25, and the same power step already counts one frame off.
    EXPECT_EQ(CancelTimer, 25 - 1);
    EXPECT_EQ(SoundRequest[SoundHyperStart], 1);
    EXPECT_EQ(ItemStockPrev, 1000);
}

TEST(PlayCollisions, GrazingScoresMoreForEachSixGrazesInOneTick) {
    NewGame();
    ReadyShip();
    ItemStock = ItemStockPrev = 1000;
    HyperMode = true;
    for (int i = 0; i < 14; ++i) BulletBesideShip(20);  // d^2 400: inside 28, outside the hit
    HyperCollisions();
    // The first six grazes of a tick score 1 apiece, the next six 2 and the last two 3: 6 + 12 + 6
    // = 24.
    EXPECT_EQ(Score, 6 * 1 + 6 * 2 + 2 * 3);
    EXPECT_EQ(GrazeCount, 14);
    EXPECT_EQ(PlayerLife, 10000);
    EXPECT_EQ(UsedSlots(BulletSlots), 14);  // grazed bullets stay
    HyperCollisions();
    // The step starts again at 1 in each tick, so the second adds the same 24; a count carried
    // over would add more.
    EXPECT_EQ(Score, 2 * 24);  // and score again in the next tick
    EXPECT_TRUE(HyperMode);
}

TEST(PlayCollisions, HyperItemsAreCollectedByTheInnerRingOnlyAndOneMoreEndsHyper) {
    NewGame();
    ReadyShip();
    ItemStock = ItemStockPrev = 1000;
    HyperMode = true;
    const int32_t cx = SlotCentreX(ShipSlot), cy = SlotCentreY(ShipSlot);
    DropItems(cx + 30, cy, 1);  // d^2 900: a graze only
    DropItems(cx + 12, cy, 1);  // d^2 144 <= 163: collected
    HyperCollisions();
    // Had the outer item been collected too, the stock would be 1002.
    EXPECT_EQ(ItemStock, 1001);
    EXPECT_EQ(Gauge, 0);  // no gauge credit in hyper mode
    EXPECT_EQ(Score, 1);
    EXPECT_FALSE(HyperMode);
    // Hyper mode is already off after the collisions; the cancel timer and the ring are checked
    // after the power step that follows.
    PowerProcess();
    EXPECT_EQ(CancelTimer, 24);
    EXPECT_EQ(UsedSlots({EffectSlots.first, EffectSlots.first + 15}), 16);  // the ring
    // The stock is not cut back to 1000 here as it is at the start of hyper mode, so the previous
    // stock follows it to 1001.
    EXPECT_EQ(ItemStockPrev, 1001);
}

TEST(PlayCollisions, TheBarrierRisesAtAFullGaugeForAThousandFramesAndFreezesBullets) {
    NewGame();
    ReadyShip();
    // 150 pixels away, the bullet is clear of the ship, so its change further down comes from the
    // freeze and not from a hit.
    const int32_t bullet = BulletBesideShip(150);
    // One short of full: the bar is a pixel below its 160 and no barrier rises.
    Gauge = 9999;
    PowerProcess();
    EXPECT_EQ(Reg(90).DisplayWidth(), 159);
    EXPECT_FALSE(SlotRecords[BarrierSlot(1)].InUse);
    Gauge = 10000;
    PowerProcess();
    EXPECT_TRUE(SlotRecords[BarrierSlot(1)].InUse);
    EXPECT_TRUE(SlotRecords[BarrierSlot(0)].InUse);
    EXPECT_EQ(BarriersRaised, 1);
    EXPECT_EQ(BarrierTimer, 999);
    EXPECT_EQ(Gauge, 0);
    EXPECT_EQ(Reg(90).IShape, 127);
    EXPECT_EQ(Reg(90).DisplayWidth(), 159);
    EXPECT_EQ(FreezeTimer, 29);
    EXPECT_EQ(SlotRecords[bullet].Kind, 0);  // frozen into a vanishing sprite
    EXPECT_EQ(Reg(BarrierSlot(0)).X, Reg(OptionSlot(0)).X);
    EXPECT_EQ(Reg(BarrierSlot(1)).X, Reg(OptionSlot(1)).X);
    EXPECT_EQ(SoundRequest[SoundBarrierUp], 1);
    // The step that raised the barrier counted the first of the 1000 frames, so 998 more leave 1,
    // and the next one ends it.
    for (int i = 0; i < 998; ++i) PowerProcess();
    EXPECT_EQ(BarrierTimer, 1);
    EXPECT_TRUE(SlotRecords[BarrierSlot(0)].InUse);
    PowerProcess();
    EXPECT_EQ(BarrierTimer, 0);
    EXPECT_FALSE(SlotRecords[BarrierSlot(0)].InUse);
    EXPECT_FALSE(SlotRecords[BarrierSlot(1)].InUse);
    // The bar keeps its barrier shape through the step that ends the barrier and changes back in
    // the one after.
    EXPECT_EQ(Reg(90).IShape, 127);
    PowerProcess();
    EXPECT_EQ(Reg(90).IShape, 126);
}

TEST(PlayCollisions, TheBarrierHurtsEveryEnemyItTouches) {
    NewGame();
    ReadyShip();
    Gauge = 10000;
    // The barrier has to be raised by a power step first, as BarrierCollisions needs it standing.
    // Both enemies are then put on option 0, where barrier 0 sits.
    PowerProcess();
    FrameCount = 2;  // even: sparks
    for (int32_t i = 0; i < 2; ++i) SpawnEnemy(1, Reg(OptionSlot(0)).X - 8, Reg(OptionSlot(0)).Y - 8);
    SetSlotVelocity(EnemySlots.first, 0, 0);
    SetSlotVelocity(561, 0, 0);
    BarrierCollisions();
    // Neither enemy shields the other: both lose 30 of their 160 in one call, and each counts as a
    // hit.
    EXPECT_EQ(BarrierHits, 2);
    EXPECT_EQ(Record(EnemySlots.first).Hp, 130);
    EXPECT_EQ(Record(561).Hp, 130);
    EXPECT_EQ(Record(EnemySlots.first).ItemValue, 60);
}

TEST(PlayCollisions, NoBarrierRisesOnceTheShipIsDestroyed) {
    NewGame();
    ReadyShip();
    // Exactly the cost of one plain hit, so this also shows that a life of 0 destroys the ship.
    PlayerLife = 3000;
    DamagePlayer();
    ASSERT_FALSE(PlayerAlive);
    Gauge = 25000;  // kills by shots still in flight
    for (int i = 0; i < 3; ++i) PowerProcess();
    EXPECT_EQ(BarriersRaised, 0);
    EXPECT_EQ(BarrierTimer, 0);
    EXPECT_FALSE(SlotRecords[BarrierSlot(1)].InUse);
    EXPECT_FALSE(SlotRecords[BarrierSlot(0)].InUse);
    EXPECT_FALSE(Reg(BarrierSlot(1)).Visible);
    EXPECT_EQ(FreezeTimer, 0);
    EXPECT_EQ(Reg(90).IShape, 126);
    // The gauge holds two and a half times a full load, yet the bar stops at 160 pixels.
    EXPECT_EQ(Reg(90).DisplayWidth(), 160);
}

TEST(PlayCollisions, NoHyperModeStartsOnADestroyedShip) {
    NewGame();
    ReadyShip();
    // An item in a lower slot than the lethal bullet is collected first in
    // the tick the ship is destroyed and takes the stock to 1000.
    ItemStockPrev = ItemStock = 999;
    PlayerLife = 3000;
    // With the previous stock at 999, this is the crossing that starts hyper mode on a living
    // ship.
    ItemStock = 1000;
    DamagePlayer();
    ASSERT_FALSE(PlayerAlive);
    for (int i = 0; i < 3; ++i) PowerProcess();
    EXPECT_FALSE(HyperMode);
    EXPECT_FALSE(SlotRecords[HyperFlashSlot].InUse);  // no flash left behind
    EXPECT_FALSE(Reg(HyperFlashSlot).Visible);
    EXPECT_EQ(CancelTimer, 0);
    UpdateRank();
    EXPECT_EQ(HyperFrames, 0);
}

TEST(PlayCollisions, AnEnemyBodyPushesTheShipAway) {
    NewGame();
    ReadyShip();
    SpawnEnemy(1, Reg(ShipSlot).X + 20, Reg(ShipSlot).Y);  // centre 20 to the right
    BumpCollisions();
    EXPECT_EQ(SlotRecords[ShipSlot].VelX, CosMul(511, 10000));
    EXPECT_EQ(SoundRequest[SoundBump], 1);
    EXPECT_EQ(PlayerLife, 10000);
    // Read after the bump, so the 9 pixels below are the move MovePlayer makes from the pushed
    // velocity.
    const int32_t x = Reg(ShipSlot).X;
    MovePlayer(0, 0, 5);
    EXPECT_EQ(Reg(ShipSlot).X, x - 9);
}

TEST(PlayCollisions, ABombEndsHyperModeAndItDoesNotStartAgainUntilTheStockDropsBelow) {
    NewGame();
    ReadyShip();
    ItemStock = ItemStockPrev = 1000;
    HyperMode = true;
    FireBomb();
    EXPECT_EQ(ItemStock, 700);
    PowerProcess();
    // The bomb's 50 and the 25 for the end of hyper mode add up, less the frame this step counts.
    EXPECT_EQ(CancelTimer, 50 + 25 - 1);
    EXPECT_EQ(UsedSlots({EffectSlots.first, EffectSlots.first + 15}), 16);  // the ring, after the bomb cleared the effects
    HyperCollisions();
    EXPECT_FALSE(HyperMode);
    // The power step above left the previous stock at 700, so 1000 counts as reached from below
    // again.
    ItemStock = 1000;  // back up to 1000 from below: a new start
    PowerProcess();
    EXPECT_TRUE(HyperMode);
}
