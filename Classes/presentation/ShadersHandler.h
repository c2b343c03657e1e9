// ShadersHandler: compiles the game's fragment shaders (black and white, rune
// glow, hurt flash) into the engine's shared program cache, and rebuilds the
// cache after the app comes back from the background, when the GL context may
// have been lost.
//
// One process-wide flag says whether the programs are loaded. The intro loads
// them; going to the background clears the flag; the first filtered sprite
// told about the return to the foreground calls resetShaders(), which rebuilds
// the whole cache once, and the later ones find the flag set again.
#pragma once

class ShadersHandler {
  public:
    // Cache names of the game's programs.
    static constexpr const char* kBlackAndWhite = "ShaderBlackAndWhite";
    static constexpr const char* kRune = "ShaderRune";
    static constexpr const char* kHurted = "ShaderHurted";

    // Compiles every shader file into the cache under its name and sets the flag.
    static void loadShaders();
    // Clears the flag: the next resetShaders() rebuilds the cache.
    static void setShadersUnloaded();
    // When the flag is clear: empties the program cache, puts the engine's
    // standard programs back and loads the game's again. Otherwise nothing.
    static void resetShaders();

    static bool shadersLoaded();
    static void resetForTests();  // flag cleared
};
