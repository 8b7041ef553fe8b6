// Drawing the host's menu and its lines on screen into the overlay, in the
// game's own font at the picture's own resolution (640 x 480), so that the
// window scales them with the picture.
#pragma once

#include "HostMessages.h"
#include "Menu.h"
#include "MenuFont.h"
#include "Overlay.h"

namespace vhost {

// The open menu's page: a panel, its title, its rows with the cursor's row
// lit, and its notice.  Draws nothing when the menu is closed.
void DrawMenu(const Menu& menu, const MenuFont& font, Overlay& to);
// The host's lines, oldest at the top, just above the picture's bottom edge.
void DrawMessages(const vplat::HostMessages& messages, const MenuFont& font, Overlay& to);

}  // namespace vhost
