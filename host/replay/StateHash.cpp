// The state hash: FNV-1a over the state walk.  See StateHash.h.
#include "StateHash.h"

#include "StateWalk.h"

namespace replay {

namespace {

class HashVisitor : public StateVisitor {
public:
    // The name is left out, so renaming a variable keeps the hash.
    void Field(const char*, int64_t value) override { Mix(value); }
    void Row(const int64_t* values, int count) override {
        // Without the length, the rows {1, 2}, {3} and {1}, {2, 3} would mix alike.
        Mix(count);
        for (int i = 0; i < count; ++i) Mix(values[i]);
    }
    uint64_t Value() const { return hash_; }

private:
    void Mix(int64_t value) {
        // Shifts pick the bytes, so the machine's byte order plays no part; -1 mixes as eight 0xFF
        // bytes.
        const uint64_t bits = static_cast<uint64_t>(value);
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= (bits >> (8 * byte)) & 0xFF;
            hash_ *= 0x100000001b3ULL;
        }
    }
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t HashState() {
    HashVisitor v;
    VisitAll(v);
    return v.Value();
}

}  // namespace replay
