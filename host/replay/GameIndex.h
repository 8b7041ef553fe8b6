// The index of games a run plays, kept frame by frame from the game's
// state: where each game's weapon select began, where the game ended, and
// its stage, weapon, score and place.  The recorder writes it into the
// replay; --verify keeps its own while replaying and compares.  Its room is
// made once, so that no frame allocates.
#pragma once

#include <cstdint>
#include <memory>

#include "ReplayFile.h"

namespace replay {

class GameIndex {
public:
    explicit GameIndex(int64_t capacity);

    // After every frame, with the frame's number.
    void AfterFrame(int64_t frame);

    int64_t Count() const { return count_; }
    const GameEntry& operator[](int64_t i) const { return games_[i]; }
    const GameEntry* begin() const { return games_.get(); }
    const GameEntry* end() const { return games_.get() + count_; }
    bool InGame() const { return inGame_; }
    // No room for another game, and the last one is over.
    bool Full() const { return count_ >= capacity_ && !inGame_; }
    // What the last frame did: ended a game; made its ranking entry.
    bool GameEnded() const { return ended_; }
    bool EntryMade() const { return entryMade_; }

private:
    int64_t capacity_;
    std::unique_ptr<GameEntry[]> games_;
    int64_t count_ = 0;
    int32_t previousState_ = 0;
    int64_t selectEntered_ = 0;
    bool inGame_ = false, ended_ = false, entryMade_ = false;
};

}  // namespace replay
