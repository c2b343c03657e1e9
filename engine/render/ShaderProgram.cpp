// ShaderProgram: compile, link and use GL ES 2.0 programs (see ShaderProgram.h).
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"

namespace engine {

namespace {

// initWithSources compares source text with this string and the fragment one below to recognise
// the standard program. The precision qualifiers sit behind GL_ES because that macro is defined
// only by GLSL ES compilers.
const char* kPositionTextureColorVert = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies texel by vertex colour: 0.8 under a colour of 0.5 gives 0.4, while opaque white
// leaves the texel as it is, which is why the texture-only program can stand in for untinted
// quads. GLSL ES has no default float precision in fragment shaders, hence the precision line.
const char* kPositionTextureColorFrag = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Has no texture coordinate and no sampler, so updateUniforms finds no u_texture and leaves the
// sampler step out.
const char* kPositionColorVert = R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* kPositionColorFrag = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// Leaves out a_color, but a_texCoord is still bound to location 2 by link(), so the same vertex
// layout serves all three standard programs.
const char* kPositionTextureVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* kPositionTextureFrag = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1) return "";
    // The terminator is written inside the string; the loop at the end strips it together with
    // trailing newlines. A log of "bad" plus a newline is reported as 5 and comes back as 3
    // characters.
    std::string text(std::size_t(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, &text[0]);
    else
        glGetShaderInfoLog(object, length, nullptr, &text[0]);
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

}  // namespace

const char* ShaderProgram::positionTextureColorVertexShader() {
    return kPositionTextureColorVert;
}
const char* ShaderProgram::positionTextureColorFragmentShader() {
    return kPositionTextureColorFrag;
}
const char* ShaderProgram::positionColorVertexShader() {
    return kPositionColorVert;
}
const char* ShaderProgram::positionColorFragmentShader() {
    return kPositionColorFrag;
}
const char* ShaderProgram::positionTextureVertexShader() {
    return kPositionTextureVert;
}
const char* ShaderProgram::positionTextureFragmentShader() {
    return kPositionTextureFrag;
}

// The caller must retain the result to keep it past the autorelease. Without a context both steps
// return true, so even faulty sources give a non-null program here and fail only on first use.
ShaderProgram* ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource,
                                     const std::string& nameForLog) {
    ShaderProgram* p = new ShaderProgram();
    if (!p->initWithSources(vertexSource, fragmentSource, nameForLog) || !p->link()) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

ShaderProgram::ShaderProgram() = default;

ShaderProgram::~ShaderProgram() {
    destroyGL();
}

// Names are deleted only in the generation that created them: in a newer context the same number
// may belong to another object. Either way the fields end up cleared.
void ShaderProgram::destroyGL() {
    if (generation_ != 0 && generation_ == GLContext::currentGeneration()) {
        if (program_) glDeleteProgram(program_);
        if (vertexShader_) glDeleteShader(vertexShader_);
        if (fragmentShader_) glDeleteShader(fragmentShader_);
    }
    invalidate();
}

// Clears failed_ as well, so the sources get a fresh attempt in the next context. Sources,
// attribute bindings and linkRequested_ are kept; uniform locations of -1 make setBuiltinUniforms
// do nothing until the next link.
void ShaderProgram::invalidate() {
    program_ = vertexShader_ = fragmentShader_ = 0;
    generation_ = 0;
    uMVP_ = uTexture_ = -1;
    seenProjection_ = 0;
    failed_ = false;
}

// Drops the old GL objects, keeps the sources and, with a context, compiles and attaches them
// without linking. Without a context it returns true and leaves generation_ at 0, which later
// marks the program as still to be built.
bool ShaderProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& nameForLog) {
    destroyGL();
    // build() passes no name, so a rebuild keeps the name the program already has.
    if (!nameForLog.empty()) name_ = nameForLog;
    if (name_.empty()) name_ = "program#" + std::to_string(objectId());
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    standardTextureColor_ =
        vertexSource_ == kPositionTextureColorVert && fragmentSource_ == kPositionTextureColorFrag;
    linkRequested_ = false;
    if (!GLContext::current()) return true;  // compiled on first use
    generation_ = GLContext::currentGeneration();
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexSource_);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentSource_);
    // Both stages are compiled before this test, so errors in both reach the log in one go. A
    // stage that did compile keeps its name until destroyGL().
    if (!vertexShader_ || !fragmentShader_) {
        failed_ = true;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    // Replays bindings recorded before a context existed or for an earlier build; a new GL program
    // knows none of them.
    for (const auto& a : attributes_) glBindAttribLocation(program_, a.second, a.first.c_str());
    return true;
}

// Returns the shader name, or 0 after logging the reason and keeping it in log_.
std::uint32_t ShaderProgram::compile(std::uint32_t type, const std::string& source) {
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    if (source.empty()) {
        log_ = std::string(stage) + " shader source is empty";
        logError("Shader", "%s: %s", name_.c_str(), log_.c_str());
        return 0;
    }
    GLuint shader = glCreateShader(type);
    const GLchar* text = source.c_str();
    GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log_ = infoLog(shader, false);
        logError("Shader", "%s: %s shader does not compile: %s", name_.c_str(), stage, log_.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Records the binding for rebuilds and passes it to the GL program if there is one. A known name
// gets its index replaced. GL applies bindings at link, so call this between initWithSources() and
// link().
void ShaderProgram::addAttribute(const std::string& name, unsigned index) {
    for (auto& a : attributes_) {
        if (a.first == name) {
            a.second = index;
            if (program_) glBindAttribLocation(program_, index, name.c_str());
            return;
        }
    }
    attributes_.emplace_back(name, index);
    if (program_) glBindAttribLocation(program_, index, name.c_str());
}

bool ShaderProgram::link() {
    linkRequested_ = true;
    if (!GLContext::current()) return true;  // linked on first use
    // Covers sources given before this context existed. build() calls link() again, but by then
    // initWithSources has set generation_ to the current one, so the recursion stops after one
    // step.
    if (generation_ != GLContext::currentGeneration()) return build();
    if (!program_) return false;  // compile failed (logged)
    const std::pair<const char*, unsigned> standard[] = {{kAttributeNamePosition, kAttribPosition},
                                                         {kAttributeNameColor, kAttribColor},
                                                         {kAttributeNameTexCoord, kAttribTexCoord}};
    for (const auto& s : standard) {
        bool bound = false;
        // A caller's own binding wins: after addAttribute("a_color", 5) the colour stays at 5,
        // while the other two names get their standard locations.
        for (const auto& a : attributes_) bound = bound || a.first == s.first;
        if (!bound) glBindAttribLocation(program_, s.second, s.first);
    }
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log_ = infoLog(program_, true);
        logError("Shader", "%s: program does not link: %s", name_.c_str(), log_.c_str());
        glDeleteProgram(program_);
        program_ = 0;
        // Stops isUsable() from rebuilding and logging the same error on every draw.
        failed_ = true;
        return false;
    }
    // The shaders are no longer needed once linked.
    glDetachShader(program_, vertexShader_);
    glDetachShader(program_, fragmentShader_);
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    // A zero vertexShader_ beside a non-zero program_ is how isUsable() recognises a linked
    // program.
    vertexShader_ = fragmentShader_ = 0;
    updateUniforms();
    return true;
}

void ShaderProgram::updateUniforms() {
    if (!program_) return;
    uMVP_ = glGetUniformLocation(program_, kUniformMVPMatrix);
    uTexture_ = glGetUniformLocation(program_, kUniformTexture);
    // The renderer's projection version starts at 1, so 0 forces an upload of the matrix on the
    // next draw; a fresh link has reset the uniforms.
    seenProjection_ = 0;
    if (uTexture_ >= 0) {
        GLint previous = 0;
        // glUniform1i writes to the current program, so this one is made current for a moment and
        // the previous one put back, keeping the renderer's record of what is bound true. The
        // sampler value stays with the program, so once per link is enough.
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        glUseProgram(program_);
        glUniform1i(uTexture_, 0);
        glUseProgram(GLuint(previous));
    }
}

bool ShaderProgram::build() {
    if (!GLContext::current()) return false;
    // Copies, because initWithSources takes references and assigns to these same members.
    std::string vs = vertexSource_, fs = fragmentSource_;
    if (!initWithSources(vs, fs)) return false;
    return link();
}

// destroyGL() also clears failed_, so a reload retries sources that failed before.
bool ShaderProgram::reload() {
    destroyGL();
    return build();
}

// Brings the program as far as it can get in this context. A failed build leaves generation_
// current and failed_ set, so later calls match no branch and return false cheaply until
// invalidate(), reload() or new sources.
bool ShaderProgram::isUsable() {
    if (!GLContext::current()) return false;
    if (generation_ != GLContext::currentGeneration()) {
        invalidate();  // names of an older context: never deleted here
        build();
    } else if (!program_ && !failed_) {
        build();
    } else if (program_ && !failed_ && vertexShader_ && !linkRequested_) {
        link();  // compiled but never linked
    }
    // A shader still held means the link has not succeeded.
    return program_ != 0 && !failed_ && !vertexShader_;
}

// On false the GL program that was current stays current, so the caller can fall back to another.
bool ShaderProgram::use() {
    if (!isUsable()) return false;
    glUseProgram(program_);
    return true;
}

// Does not build: before the first build it gives -1, which glUniform calls ignore. Locations
// belong to one link, so ask again after a rebuild.
int ShaderProgram::getUniformLocation(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

// The program must be current, as glUniform calls write to the current one. The matrix is sent
// only when the version differs: last seen 3 and given 3 skips, given 4 uploads. The sampler is
// not touched here, since updateUniforms() set it at link.
void ShaderProgram::setBuiltinUniforms(const float* mvp, std::uint32_t projectionVersion) {
    if (uMVP_ >= 0 && seenProjection_ != projectionVersion) {
        glUniformMatrix4fv(uMVP_, 1, GL_FALSE, mvp);
        seenProjection_ = projectionVersion;
    }
}

}  // namespace engine
