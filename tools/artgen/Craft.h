// The player's ship and the enemy craft as polygon models, shared by the
// sheets and the icons.
#pragma once

#include <cairo.h>

namespace art {

// The ship pointing up, centred on (cx, cy); `scale` 1 fits a 48-pixel
// cell.  `roll` in radians: negative leans left.
void DrawShipAt(cairo_t* cr, double cx, double cy, double scale, double roll);

// The enemy pointing down, same conventions; `roll` negative dips its own
// left wing (on the screen's right, since it faces down).
void DrawEnemyAt(cairo_t* cr, double cx, double cy, double scale, double roll);

// Bank frames 0..6 (3 level) as a roll angle.
double BankRoll(int frame);

}  // namespace art
