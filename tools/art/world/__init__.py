"""World pictures of the game board: creatures, effects, backgrounds and scenery."""
