// GameboardText: the board's buttons and filled-in texts. Formats come from
// the game's own text table, never from a level file, so they are trusted.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/nodes/MenuItem.h"

class MenuItemSpriteLabel;
class MenuWithSpritesAndLabels;

namespace gameboardtext {

// A "menuButton.png" button with the text of key in "buttonsFont.fnt".
MenuItemSpriteLabel* button(const std::string& key, engine::MenuItem::Callback callback);

// A menu of the board's own (sentences, pause, end): shown on the display,
// which claims every touch, so it is offered touches first.
MenuWithSpritesAndLabels* menu(const std::vector<engine::MenuItem*>& items);

// The text of key with printf-style arguments filled in.
template <class... Args>
std::string format(const std::string& key, Args... args);

std::string text(const std::string& key);

template <class... Args>
std::string format(const std::string& key, Args... args) {
    const std::string fmt = text(key);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt.c_str(), args...);
    return buffer;
}

}  // namespace gameboardtext
