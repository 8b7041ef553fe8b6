// Slot records, slot routines, hit tests, the direction tables and the
// random generator.  Everything rounds by truncation toward zero.
#include "sprsystem.h"

#include <cmath>
#include <cstdlib>

#include "template_shared.h"

// Holds the state behind the sprites and the arithmetic that moves and compares them. A slot pairs
// a SlotRecord with the sprite register of the same index; the record keeps the position in
// thousandths of a pixel, and MoveSlot derives the register's whole pixels from it. Directions
// count 1024 to a turn, with 0 to the right and 256 down. BuildDirTables has to run before polar
// motion is used, because the tables start as zeros. The slot searches and hit tests return -1
// when nothing is found.
SlotRecord SlotRecords[SlotTotal];
int16_t SinTable[1024];
int16_t CosTable[1024];
// The generator's whole state: the same seed and the same order of calls repeat the same values.
uint32_t RandomSeed = 0;

namespace {

int32_t Width(int32_t slot) { return Reg(slot).DisplayWidth(); }
int32_t Height(int32_t slot) { return Reg(slot).DisplayHeight(); }

int32_t SquaredCentreDistance(int32_t a, int32_t b) {
    const int32_t dx = SlotCentreX(b) - SlotCentreX(a);
    const int32_t dy = SlotCentreY(b) - SlotCentreY(a);
    return dx * dx + dy * dy;
}

// Radius from the drawn width scaled by a percentage, in floating point.
double Radius(int32_t slot, int32_t percent) {
    // The width alone sets the radius, halved as an integer first: 33 pixels at 50 percent give 16
    // * 50 / 100 = 8.
    return static_cast<double>(Width(slot) / 2) * percent / 100;
}

}  // namespace

// ---- direction tables and arithmetic ----

void BuildDirTables() {
    for (int i = 0; i < 1024; ++i) {
        const double angle = (i / 512.0) * M_PI;
        // 1024 stands for 1.0, so SinMul and CosMul divide by 1024 again.
        SinTable[i] = static_cast<int16_t>(std::trunc(std::sin(angle) * 1024));
        CosTable[i] = static_cast<int16_t>(std::trunc(std::cos(angle) * 1024));
    }
}

// The mask also brings negative angles into 0 to 1023: -256 becomes 768.
int32_t WrapDir(int32_t a) { return a & 1023; }

int32_t SinMul(int32_t dir, int32_t r) { return r * SinTable[dir & 1023] / 1024; }

// The product is formed in 32 bits, so r must stay below 2097152 in size. CosMul(128, 45) is 45 *
// 724 / 1024, which truncates to 31.
int32_t CosMul(int32_t dir, int32_t r) { return r * CosTable[dir & 1023] / 1024; }

// The result is signed and negative for upward vectors, so wrap it where 0 to 1023 is needed. A
// zero vector gives 0.
int32_t VectorDir(int32_t dx, int32_t dy) {
    // The angle is rounded to double first, then scaled with a 64-bit
    // mantissa: exact multiples of 128 land one unit nearer zero.
    const double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    const long double pi = 3.14159265358979323846264338327950288L;
    return static_cast<int32_t>(std::trunc(static_cast<long double>(theta) * 512 / pi));
}

int32_t VectorLength(int32_t dx, int32_t dy) {
    // The squares are formed as signed 32-bit values, so neither component may exceed 46340 in
    // size.
    const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(dx * dx) + static_cast<uint32_t>(dy * dy));
    return TruncSqrt(sum);
}

int32_t TruncSqrt(double x) { return static_cast<int32_t>(std::trunc(std::sqrt(x))); }

int32_t Rnd(int32_t range, int32_t base) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    // Takes the high half of range times seed, giving 0 to range - 1; a range of 0 returns base
    // but still advances the seed. The range is read as unsigned and must not be negative.
    const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(range)) * RandomSeed;
    return base + static_cast<int32_t>(product >> 32);
}

int32_t TowardZero(int32_t value, int32_t step) {
    if (value == 0) return 0;
    // The step is not clipped at zero: 1 with a step of 3 becomes -2.
    return value < 0 ? value + step : value - step;
}

double ScaleTo(double a, double b, double c) { return a * b / c; }

// ---- slot routines ----

void SpawnSlot(int32_t slot, int32_t x, int32_t y) {
    // Resets motion, Life, hit size and culling, so callers set their own values afterwards. Kind,
    // Power, Flag and the picture number keep what the slot's last user left.
    SlotRecord& r = SlotRecords[slot];
    r.InUse = 1;
    r.Age = 0;
    r.VelX = r.VelY = r.AccX = r.AccY = 0;
    r.Speed = r.Dir = r.SpeedDelta = r.DirDelta = 0;
    r.Life = 0;
    r.HitPercent = 100;
    r.CullOffscreen = 1;
    Reg(slot).Frame = 0;
    Reg(slot).Show();
    PlaceSlot(slot, x, y);
}

void PlaceSlot(int32_t slot, int32_t x, int32_t y) {
    Reg(slot).X = x;
    Reg(slot).Y = y;
    // Both forms of the position must agree: if only the register were set, the next MoveSlot
    // would put the sprite back.
    SlotRecords[slot].FixX = x * 1000;
    SlotRecords[slot].FixY = y * 1000;
}

void CentreSlot(int32_t slot) {
    vplat::TDDDDSprReg& s = Reg(slot);
    // Treats the current corner as the wanted centre, so a second call would shift the sprite
    // again.
    s.X -= s.DisplayWidth() / 2;
    s.Y -= s.DisplayHeight() / 2;
    PlaceSlot(slot, s.X, s.Y);
}

void SetSlotPolar(int32_t slot, int32_t speed, int32_t dir) {
    // Polar speed is kept apart from VelX and VelY, and MoveSlot adds the two.
    SlotRecords[slot].Speed = speed;
    SlotRecords[slot].Dir = dir;
}

void SetSlotVelocity(int32_t slot, int32_t vx, int32_t vy) {
    SlotRecords[slot].VelX = vx;
    SlotRecords[slot].VelY = vy;
}

void SetSlotAccel(int32_t slot, int32_t ax, int32_t ay) {
    SlotRecords[slot].AccX = ax;
    SlotRecords[slot].AccY = ay;
}

void SetSlotPolarAccel(int32_t slot, int32_t dspeed, int32_t ddir) {
    SlotRecords[slot].SpeedDelta = dspeed;
    SlotRecords[slot].DirDelta = ddir;
}

void StopSlot(int32_t slot) {
    SlotRecord& r = SlotRecords[slot];
    // Accelerations stay set, so a later AccelSlot can start the slot moving again.
    r.VelX = r.VelY = r.Speed = r.Dir = 0;
}

void FreeSlot(int32_t slot) {
    // Only the mark and the picture change; the other values stay readable until the slot is
    // spawned again.
    SlotRecords[slot].InUse = 0;
    Reg(slot).Hide();
}

void FreeSlots(int32_t first, int32_t count) {
    for (int32_t i = 0; i < count; ++i) FreeSlot(first + i);
}

void MoveSlot(int32_t slot) {
    SlotRecord& r = SlotRecords[slot];
    // Fractions are carried in FixX: from 0 at 1500 per tick the pixel goes 1, 3, 4.
    r.FixX += CosMul(r.Dir, r.Speed) + r.VelX;
    r.FixY += SinMul(r.Dir, r.Speed) + r.VelY;
    r.Age += 1;
    Reg(slot).X = r.FixX / 1000;
    Reg(slot).Y = r.FixY / 1000;
}

void AccelSlot(int32_t slot) {
    SlotRecord& r = SlotRecords[slot];
    r.VelX += r.AccX;
    r.VelY += r.AccY;
    r.Speed += r.SpeedDelta;
    // Adding 1024 before the mask keeps Dir in 0 to 1023 for negative turns too.
    r.Dir = (r.Dir + r.DirDelta + 1024) & 1023;
}

void CullSlot(int32_t slot) {
    if (!SlotRecords[slot].CullOffscreen) return;
    const vplat::TDDDDSprReg& s = Reg(slot);
    const int32_t w = s.DisplayWidth(), h = s.DisplayHeight();
    // The edges count as inside, so an object placed just beyond the border, such as at x = 480,
    // is kept.
    const bool inside = -w <= s.X && s.X <= 480 && -h <= s.Y && s.Y <= 480;
    if (!inside) FreeSlot(slot);
}

void CullSlotOpenTop(int32_t slot) {
    if (!SlotRecords[slot].CullOffscreen) return;
    const vplat::TDDDDSprReg& s = Reg(slot);
    // With no test against the top, an object may rise out of view and come back down.
    if (s.X < -s.DisplayWidth() || s.X > 480 || s.Y > 480) FreeSlot(slot);
}

void ShowSlotByFlag(int32_t slot) {
    if (SlotRecords[slot].Flag != 0) Reg(slot).Show();
    else Reg(slot).Hide();
}

void TickSlotLife(int32_t slot) {
    SlotRecords[slot].Life -= 1;
    // Life n lasts n ticks and ends on the next: 9 is freed on the tenth.
    if (SlotRecords[slot].Life < 0) FreeSlot(slot);
}

int32_t SlotCentreX(int32_t slot) { return Reg(slot).X + Width(slot) / 2; }

int32_t SlotCentreY(int32_t slot) { return Reg(slot).Y + Height(slot) / 2; }

int32_t SlotAim(int32_t from, int32_t to) {
    return VectorDir(SlotCentreX(to) - SlotCentreX(from), SlotCentreY(to) - SlotCentreY(from));
}

int32_t SlotDistance(int32_t a, int32_t b) {
    return VectorLength(SlotCentreX(b) - SlotCentreX(a), SlotCentreY(b) - SlotCentreY(a));
}

int32_t FindFreeSlot(int32_t first, int32_t last) {
    // The slot is not claimed; a second search before SpawnSlot returns the same one.
    for (int32_t i = first; i <= last; ++i)
        if (SlotRecords[i].InUse == 0) return i;
    return -1;
}

int32_t FindFreeSlotDown(int32_t first, int32_t last) {
    for (int32_t i = last; i >= first; --i)
        if (SlotRecords[i].InUse == 0) return i;
    return -1;
}

int32_t NextUsedSlot(int32_t from, int32_t last) {
    // A from beyond last gives -1, which ends loops that continue at the slot after the current
    // one.
    for (int32_t i = from; i <= last; ++i)
        if (SlotRecords[i].InUse != 0) return i;
    return -1;
}

int32_t HitBox(int32_t slot, int32_t first, int32_t last) {
    const int32_t p = SlotRecords[slot].HitPercent;
    for (int32_t j = NextUsedSlot(first, last); j != -1; j = NextUsedSlot(j + 1, last)) {
        const int32_t q = SlotRecords[j].HitPercent;
        // Dividing by 200 applies the percentage and halves the widths at once: 32 at 100 and 48
        // at 50 give 5600 / 200 = 28. Touching exactly counts as a hit, and the lowest matching
        // slot is returned, not the nearest.
        const int32_t limitX =
            static_cast<int32_t>(std::trunc((Width(slot) * p + Width(j) * q) / 200.0));
        if (std::abs(SlotCentreX(slot) - SlotCentreX(j)) > limitX) continue;
        const int32_t limitY =
            static_cast<int32_t>(std::trunc((Height(slot) * p + Height(j) * q) / 200.0));
        if (std::abs(SlotCentreY(slot) - SlotCentreY(j)) <= limitY) return j;
    }
    return -1;
}

int32_t HitCircle(int32_t slot, int32_t first, int32_t last) {
    const double rs = Radius(slot, SlotRecords[slot].HitPercent);
    for (int32_t j = NextUsedSlot(first, last); j != -1; j = NextUsedSlot(j + 1, last)) {
        const double rj = Radius(j, SlotRecords[j].HitPercent);
        // Compares with the sum of the squared radii, which is tighter than touching circles: two
        // radii of 16 give 512, so centres 22 pixels apart hit and 23 do not.
        const int32_t limit = static_cast<int32_t>(std::trunc(rs * rs + rj * rj));
        if (limit >= SquaredCentreDistance(slot, j)) return j;
    }
    return -1;
}

// Returns -1 outside the outer limit, 0 between the limits and 1 within the inner one; the other
// slot's own HitPercent is not used. With a = 100, b = 1024 and c = 64, a squared distance of 400
// gives 0 and 164 gives 1.
int32_t GrazeCheck(int32_t slot, int32_t other, int32_t innerPercent, int32_t outerPercent) {
    const double ra = Radius(slot, SlotRecords[slot].HitPercent);
    const double rb = Radius(other, outerPercent);
    const double rc = Radius(other, innerPercent);
    const int32_t a = static_cast<int32_t>(std::trunc(ra * ra));
    const int32_t b = static_cast<int32_t>(std::trunc(rb * rb));
    const int32_t d2 = SquaredCentreDistance(slot, other);
    if (a + b < d2) return -1;
    const int32_t c = static_cast<int32_t>(std::trunc(rc * rc));
    return a + c >= d2 ? 1 : 0;
}
