// The sprite filter shaders of Resources/Shaders: each one must pass strict GLSL ES 1.00
// validation, compile and link with the engine's standard textured-sprite vertex shader on
// the headless GL ES 2 context, and produce its look on real pixels. The renderer blends
// premultiplied colour, so every filter must keep the sprite's alpha and never output a
// colour brighter than its alpha.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLContext.h"
#include "engine/render/ShaderProgram.h"

namespace {

using engine::GLContext;
using engine::RefPtr;
using engine::ShaderProgram;

const char* const kShaderFiles[] = {"MonochromeFilter.fsh", "LightMonochromeFilter.fsh", "RuneFilter.fsh",
                                    "HurtedFilter.fsh"};

std::string shaderPath(const std::string& file) {
    return std::string(HS_SOURCE_DIR) + "/Resources/Shaders/" + file;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RGBA {
    int r, g, b, a;
};

GLContext* context() {
    static std::unique_ptr<GLContext> ctx = [] {
        GLContext::Options o;
        o.title = "shader tests";
        o.width = 16;
        o.height = 16;
        o.hidden = true;
        return GLContext::create(o);
    }();
    return ctx.get();
}

// Draws one full-target quad with `program`, sampling a 1x1 texture holding `texel`
// (premultiplied, as the engine uploads it) with vertex colour `vertex` (premultiplied by
// opacity, as the renderer sends it), into an RGBA render target; returns its centre pixel.
RGBA shade(ShaderProgram* program, RGBA texel, std::array<float, 4> vertex) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint target = 0, fbo = 0, source = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    const std::uint8_t px[4] = {std::uint8_t(texel.r), std::uint8_t(texel.g), std::uint8_t(texel.b),
                                std::uint8_t(texel.a)};
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &source);
    glBindTexture(GL_TEXTURE_2D, source);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glViewport(0, 0, 4, 4);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    EXPECT_TRUE(program->use());
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(program->getUniformLocation(ShaderProgram::kUniformMVPMatrix), 1, GL_FALSE, identity);
    glUniform1i(program->getUniformLocation(ShaderProgram::kUniformTexture), 0);

    const float positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const float coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    float colours[16];
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 4; ++c) colours[v * 4 + c] = vertex[c];
    glEnableVertexAttribArray(ShaderProgram::kAttribPosition);
    glEnableVertexAttribArray(ShaderProgram::kAttribColor);
    glEnableVertexAttribArray(ShaderProgram::kAttribTexCoord);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(ShaderProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_FLOAT, GL_FALSE, 0, colours);
    glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    std::uint8_t out[4] = {0, 0, 0, 0};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
    return RGBA{out[0], out[1], out[2], out[3]};
}

class ShaderFilters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(context(), nullptr) << "no GL ES 2 context (SDL_VIDEODRIVER=offscreen?)";
        context()->makeCurrent();
    }
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }

    RefPtr<ShaderProgram> load(const std::string& file) {
        std::string source = readFile(shaderPath(file));
        EXPECT_FALSE(source.empty()) << file;
        RefPtr<ShaderProgram> p(
            ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), source, file));
        EXPECT_TRUE(p) << file << " does not compile or link with the standard vertex shader";
        return p;
    }
};

const RGBA kRust{200, 80, 40, 255};        // an opaque, saturated body colour
const RGBA kHalfRust{100, 40, 20, 128};    // the same at half coverage, premultiplied
const std::array<float, 4> kWhite{1, 1, 1, 1};
const std::array<float, 4> kHalfOpacity{0.5f, 0.5f, 0.5f, 0.5f};

int luminance(RGBA c) { return int(0.299 * c.r + 0.587 * c.g + 0.114 * c.b + 0.5); }

TEST(ShaderFilesValidation, EveryFilterPassesStrictGlslEs100) {
    if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator (glslang-tools) is not installed";
    for (const char* file : kShaderFiles) {
        std::string cmd = "glslangValidator -S frag '" + shaderPath(file) + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << file << " fails GLSL ES 1.00 validation: " << cmd;
    }
}

// What every filter owes the premultiplied renderer, on opaque, half-covered, faded and
// empty pixels: the alpha of texture times vertex colour, a colour no brighter than that
// alpha, and nothing at all where the sprite is transparent.
TEST_F(ShaderFilters, KeepAlphaAndPremultipliedColour) {
    struct Case {
        RGBA texel;
        std::array<float, 4> vertex;
        int alpha;
    };
    const Case cases[] = {{kRust, kWhite, 255}, {kHalfRust, kWhite, 128}, {kRust, kHalfOpacity, 128},
                          {RGBA{0, 0, 0, 0}, kWhite, 0}};
    for (const char* file : kShaderFiles) {
        RefPtr<ShaderProgram> program = load(file);
        if (!program) continue;
        for (const Case& c : cases) {
            RGBA out = shade(program.get(), c.texel, c.vertex);
            SCOPED_TRACE(std::string(file) + " texel a=" + std::to_string(c.texel.a));
            EXPECT_NEAR(out.a, c.alpha, 2);
            EXPECT_LE(std::max({out.r, out.g, out.b}), out.a + 2);
        }
    }
}

TEST_F(ShaderFilters, MonochromeGivesTheLuminanceAndTheLightOneIsPaler) {
    RefPtr<ShaderProgram> mono = load("MonochromeFilter.fsh");
    RefPtr<ShaderProgram> light = load("LightMonochromeFilter.fsh");
    ASSERT_TRUE(mono && light);
    RGBA m = shade(mono.get(), kRust, kWhite);
    RGBA l = shade(light.get(), kRust, kWhite);
    for (RGBA c : {m, l}) {
        EXPECT_NEAR(c.r, c.g, 1);
        EXPECT_NEAR(c.g, c.b, 1);
    }
    EXPECT_NEAR(m.r, luminance(kRust), 3);
    EXPECT_GT(l.r, m.r + 40) << "the light filter must read as faded, not as the plain grey";
    // The half-covered pixel keeps the same grey relative to its coverage.
    RGBA half = shade(mono.get(), kHalfRust, kWhite);
    EXPECT_NEAR(half.r, luminance(kHalfRust), 3);
}

TEST_F(ShaderFilters, RuneTintsTheBodyColdAndHurtWhitensIt) {
    RefPtr<ShaderProgram> rune = load("RuneFilter.fsh");
    RefPtr<ShaderProgram> hurt = load("HurtedFilter.fsh");
    ASSERT_TRUE(rune && hurt);
    RGBA r = shade(rune.get(), kRust, kWhite);
    EXPECT_GT(r.b, r.r) << "a rust-red body turns violet-blue under the rune";
    EXPECT_GT(r.b, r.g);
    EXPECT_GT(r.b, 150);

    RGBA h = shade(hurt.get(), kRust, kWhite);
    EXPECT_GE(std::min({h.r, h.g, h.b}), 200) << "the hit flash is near white";
    RGBA hh = shade(hurt.get(), kHalfRust, kWhite);
    EXPECT_GE(std::min({hh.r, hh.g, hh.b}), 95) << "near white at half coverage is about half the alpha";
}

}  // namespace
