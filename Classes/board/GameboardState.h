// GameboardState: where a level stands. Creatures and effects read it: in
// StateEnding nothing on the board changes its look any more.
#pragma once

enum GameboardState : int {
    StateLoading = 0,          // the board is being built
    StateDialog = 1,           // the level's sentences are shown
    StatePlaying = 2,          // play (pause is not a state)
    StateFinished = 3,         // the end menu or end panel is up
    StateEnding = 4,           // the ending has begun
    StateCongratulations = 5,  // the final picture after the last level
};
