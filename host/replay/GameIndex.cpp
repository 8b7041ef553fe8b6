/*
 * Builds the list of games by watching the game's state after each frame: entering weapon select
 * notes the frame, being in play opens an entry, and leaving play closes it. The frames must
 * therefore be given in order.
 */
#include "GameIndex.h"

#include "SyokikaUnit.h"
#include "sprsystem.h"
#include "template.h"

namespace replay {

GameIndex::GameIndex(int64_t capacity) : capacity_(capacity), games_(new GameEntry[capacity]) {}

void GameIndex::AfterFrame(int64_t frame) {
    ended_ = entryMade_ = false;
    if (GameState == StateWeaponSelect && previousState_ != StateWeaponSelect) selectEntered_ = frame;
    if (GameState == StatePlay && !inGame_ && count_ < capacity_) {
        GameEntry& g = games_[count_++];
        g = GameEntry{};
        g.first = selectEntered_;
        g.stage = StartStage + 1;
        g.weapon = Weapon;
        inGame_ = true;
    }
    if (inGame_) {
        GameEntry& g = games_[count_ - 1];
        g.last = frame;
        g.score = Score;
        // Worked out before g.place is overwritten: true only in the frame where the place turns
        // from 0 to nonzero.
        entryMade_ = g.place == 0 && RankInPlace != 0;
        g.place = RankInPlace;
        if (GameState != StatePlay) {
            g.over = true;
            inGame_ = false;
            ended_ = true;
        }
    }
    previousState_ = GameState;
}

}  // namespace replay
