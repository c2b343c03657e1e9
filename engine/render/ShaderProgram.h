// ShaderProgram: a GL ES 2.0 program (vertex + fragment shader) with the
// engine's standard attribute and uniform names.
//
// The standard interface every program drawn by the renderer can use:
//   attribute vec4 a_position;   location 0  canvas points (x, y)
//   attribute vec4 a_color;      location 1  vertex colour, premultiplied by opacity
//   attribute vec2 a_texCoord;   location 2  texture coordinate
//   uniform mat4 u_MVPMatrix;    set by the renderer at each draw
//   uniform sampler2D u_texture; texture unit 0, set by the renderer
// The standard vertex shader (positionTextureColorVertexShader()) passes
//   varying vec4 v_fragmentColor;  varying vec2 v_texCoord;
// to the fragment shader, so a custom look needs only a fragment shader:
//   ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), myFragmentSource)
//
// Contracts:
// - Sources are kept, so a program can be built before a GL context exists
//   (it compiles on first use) and rebuilt after the context is lost
//   (reload(), or by itself when it meets a new context).
// - link() binds the three standard names to their standard locations
//   unless addAttribute() bound them elsewhere.
// - A compile or link failure logs the program's name, the stage and the GL
//   info log; the renderer then draws the node with the standard program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class ShaderProgram : public Ref {
  public:
    enum AttributeIndex : unsigned { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformTexture = "u_texture";

    // Standard sources (GLSL ES 1.00).
    static const char* positionTextureColorVertexShader();
    static const char* positionTextureColorFragmentShader();
    static const char* positionColorVertexShader();
    static const char* positionColorFragmentShader();
    static const char* positionTextureVertexShader();  // no colour attribute or varying
    static const char* positionTextureFragmentShader();

    // A linked program from two sources (auto-released). With a GL context a
    // compile or link failure returns null (logged); without one the program
    // is built on first use.
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource,
                                 const std::string& nameForLog = "");

    ShaderProgram();
    ~ShaderProgram() override;

    // Step by step, for callers that bind their own attributes:
    //   initWithSources(v, f); addAttribute("a_position", 0); ...; link(); updateUniforms();
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& nameForLog = "");
    void addAttribute(const std::string& name, unsigned index);
    bool link();
    // Looks the standard uniforms up again (after link; link does it too).
    void updateUniforms();

    // Rebuilds from the kept sources in the current context. False (logged) on failure.
    bool reload();
    // The GL program of this context is gone: forget it (no GL call).
    void invalidate();

    // Makes the program current (building it first when needed). False when
    // it cannot be built or there is no context.
    bool use();
    bool isUsable();  // builds when needed; true when linked in this context
    std::uint32_t getProgram() const { return program_; }
    int getUniformLocation(const char* name) const;
    int getUniformLocationForMVP() const { return uMVP_; }

    // Called by the renderer after use(): sets u_MVPMatrix when the projection
    // changed since this program last saw it, and u_texture to unit 0.
    void setBuiltinUniforms(const float* mvp, std::uint32_t projectionVersion);

    // True when built from the standard textured, vertex-coloured sources:
    // the renderer may then draw untinted quads with the texture-only program.
    bool isStandardTextureColor() const { return standardTextureColor_; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getLastLog() const { return log_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

  private:
    bool build();
    std::uint32_t compile(std::uint32_t type, const std::string& source);
    void destroyGL();

    std::string name_;
    std::string vertexSource_, fragmentSource_;
    std::vector<std::pair<std::string, unsigned>> attributes_;
    bool linkRequested_ = false;
    bool standardTextureColor_ = false;
    bool failed_ = false;  // failed in this generation: do not retry every frame
    std::uint32_t program_ = 0, vertexShader_ = 0, fragmentShader_ = 0;
    std::uint32_t generation_ = 0;
    int uMVP_ = -1, uTexture_ = -1;
    std::uint32_t seenProjection_ = 0;
    std::string log_;
};

}  // namespace engine
