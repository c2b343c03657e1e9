// A base file reaching the game and SDL.
#include <SDL.h>
#include "menus/Splash.h"
