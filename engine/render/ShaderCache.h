// ShaderCache: the process-wide table of shader programs by name, holding the
// engine's standard programs and the ones the game adds.
//
// Standard programs (made on first request, or all at once by loadDefaultShaders):
//   "ShaderPositionTextureColor"  textured, vertex-coloured (every sprite, label)
//   "ShaderPositionColor"         vertex colour only (LayerColor)
//   "ShaderPositionTexture"       textured, ignores the vertex colour
//
// Custom looks: getProgramForFragmentFile(file) gives the one program for a
// fragment shader file, compiled with the standard sprite vertex shader and
// kept under the file's name, so every sprite with that look draws with the
// same program and the renderer batches them together.
//
// After a lost context, every program here (standard, named and per file)
// rebuilds itself from its kept sources on its next use; contextLost() via
// RenderCaches forgets their GL names, reloadDefaultShaders() rebuilds the
// standard ones at once. purge() empties the table (the game then loads the
// defaults and its own programs again, and sprites ask for their file's
// program again). Nodes hold their program, so a program dropped from the
// table lives on in the nodes that use it.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class ShaderCache {
  public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kPositionTexture = "ShaderPositionTexture";

    static ShaderCache* getInstance();

    void loadDefaultShaders();    // adds the missing standard programs
    void reloadDefaultShaders();  // rebuilds the standard programs in place
    // The program under key; a standard name is made when missing; any other
    // missing key gives null and a log line.
    ShaderProgram* getProgram(const std::string& key);
    bool hasProgram(const std::string& key) const { return programs_.count(key) != 0; }
    void addProgram(ShaderProgram* program, const std::string& key);  // retains; replaces
    void removeProgram(const std::string& key);
    // The program for a fragment shader file found through the search paths,
    // built on first request. Never null: a missing file or a compile error is
    // logged and gives a program that is not usable, which the renderer
    // replaces by the standard one when drawing.
    ShaderProgram* getProgramForFragmentFile(const std::string& file);
    bool hasProgramForFragmentFile(const std::string& file) const { return filePrograms_.count(file) != 0; }
    void purge();                                          // drops every program, standard ones included
    std::size_t size() const { return programs_.size(); }  // named programs

    // Every program in the table met a lost context: forget their GL names.
    void invalidateAll();

  private:
    ShaderProgram* makeStandard(const std::string& key);

    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
    std::unordered_map<std::string, RefPtr<ShaderProgram>> filePrograms_;  // by fragment shader file
};

}  // namespace engine
