#pragma once

class QPalette;

namespace mirubo {

// Whether the desktop asks programs for dark colours: the desktop portal's colour scheme
// (org.freedesktop.appearance color-scheme, 1 for dark, as GNOME and KDE set it), else a GTK_THEME
// naming a dark variant ("Adwaita:dark").
bool DesktopPrefersDark();

// Whether `palette` draws light text on dark ground.
bool IsDarkPalette(const QPalette& palette);

// The program's colours follow the desktop: when it asks for dark and the platform's own palette
// is light (no desktop theme plug-in made it dark), every window is drawn in a dark palette.
// Call it once, before the first window.
void UseDesktopColours();

// The dark palette itself: light text on dark ground, readable in every role.
QPalette DarkPalette();

}  // namespace mirubo
