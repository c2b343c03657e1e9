// Shader programs: a custom fragment shader linked with the standard vertex
// shader draws with the node's colour and texture; broken shaders are
// reported and the node keeps the standard look; programs rebuild after a
// lost context; the cache hands out the standard programs by name.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

const char* kGreyFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_fragmentColor * vec4(g, g, g, c.a);
}
)";

Sprite* redSquare() {
    Sprite* s =
        Sprite::createWithTexture(makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); }));
    s->setPosition(80, 60);
    s->setScale(5);
    return s;
}

}  // namespace

TEST_F(RenderTest, CustomFragmentShaderWithTheStandardVertexShader) {
    // The game's way: sources, the attributes it binds, link, uniforms.
    RefPtr<ShaderProgram> grey = new ShaderProgram();
    grey->release();  // RefPtr holds the only reference
    ASSERT_TRUE(
        grey->initWithSources(ShaderProgram::positionTextureColorVertexShader(), kGreyFragment, "grey"));
    grey->addAttribute(ShaderProgram::kAttributeNamePosition, ShaderProgram::kAttribPosition);
    grey->addAttribute(ShaderProgram::kAttributeNameTexCoord, ShaderProgram::kAttribTexCoord);
    ASSERT_TRUE(grey->link());
    grey->updateUniforms();
    EXPECT_GE(grey->getUniformLocationForMVP(), 0);

    Sprite* s = redSquare();
    s->setShaderProgram(grey);
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(76, 76, 76, 255), 2));
    s->setColor(Color3B(255, 0, 0));  // a_color reaches the custom shader too
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(76, 0, 0, 255), 2));
    s->setShaderProgram(nullptr);  // back to the standard look
    EXPECT_EQ(s->getShaderProgram(),
              ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor));
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(255, 0, 0, 255), 2));
}

TEST_F(RenderTest, BrokenShadersAreReportedAndTheStandardLookStays) {
    testsupport::LogCapture log;
    EXPECT_EQ(ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), "void main() { oops }",
                                    "Broken.fsh"),
              nullptr);
    EXPECT_TRUE(log.hasWarning({"Broken.fsh", "fragment", "compile"}));
    // Linking fails: a varying the vertex shader does not write is read.
    log.clear();
    RefPtr<ShaderProgram> p = new ShaderProgram();
    p->release();
    p->initWithSources(
        ShaderProgram::positionTextureColorVertexShader(),
        "precision mediump float; varying vec3 v_other; void main() { gl_FragColor = vec4(v_other, 1.0); }",
        "Unlinked.fsh");
    EXPECT_FALSE(p->link());
    EXPECT_TRUE(log.hasWarning({"Unlinked.fsh", "link"}));
    Sprite* s = redSquare();
    s->setShaderProgram(p);
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(255, 0, 0, 255), 2))
        << "drawn with the standard program";
    // An empty source is an error too.
    log.clear();
    EXPECT_EQ(ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), "", "Empty.fsh"),
              nullptr);
    EXPECT_TRUE(log.hasWarning({"Empty.fsh", "empty"}));
}

TEST_F(RenderTest, ProgramsAndTexturesRebuildAfterALostContext) {
    RefPtr<ShaderProgram> grey =
        ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), kGreyFragment, "grey");
    ASSERT_TRUE(grey);
    Sprite* s = redSquare();
    s->setShaderProgram(grey);
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(76, 76, 76, 255), 2));
    // What a lost context leaves: every GL name forgotten.
    RenderCaches::contextLost();
    grey->invalidate();
    s->getTexture()->invalidateGL();
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(76, 76, 76, 255), 2)) << "rebuilt on use";
    EXPECT_TRUE(grey->reload());
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(76, 76, 76, 255), 2));
}

TEST_F(RenderTest, ShaderCacheNamesTheStandardPrograms) {
    ShaderCache* cache = ShaderCache::getInstance();
    for (const char* name :
         {ShaderCache::kPositionTextureColor, ShaderCache::kPositionColor, ShaderCache::kPositionTexture}) {
        ShaderProgram* p = cache->getProgram(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isUsable()) << name;
    }
    testsupport::LogCapture log;
    EXPECT_EQ(cache->getProgram("ShaderRune"), nullptr);
    EXPECT_TRUE(log.hasWarning({"ShaderRune"}));
    RefPtr<ShaderProgram> rune =
        ShaderProgram::create(ShaderProgram::positionTextureColorVertexShader(), kGreyFragment);
    cache->addProgram(rune, "ShaderRune");
    EXPECT_EQ(cache->getProgram("ShaderRune"), rune.get());
    // Emptied and reloaded, as after a return from the background.
    RefPtr<ShaderProgram> before = cache->getProgram(ShaderCache::kPositionTextureColor);
    cache->purge();
    EXPECT_FALSE(cache->hasProgram("ShaderRune"));
    cache->loadDefaultShaders();
    EXPECT_TRUE(cache->hasProgram(ShaderCache::kPositionTextureColor));
    EXPECT_NE(cache->getProgram(ShaderCache::kPositionTextureColor), before.get());
    Sprite* s = redSquare();  // a node still holding the old program draws fine
    s->setShaderProgram(before);
    EXPECT_TRUE(colorNear(render(s).at(80, 60), Color4B(255, 0, 0, 255), 2));
}

namespace {

// Sprites given the look of one fragment shader file share the cache's one
// program for it, so the renderer batches them; the program rebuilds itself
// after a lost context and a missing file leaves the standard look.
TEST_F(RenderTest, OneProgramPerFragmentFileSharedBatchedAndRebuilt) {
    TempRoot root;
    root.write("Grey.fsh", kGreyFragment);
    ShaderCache* cache = ShaderCache::getInstance();
    ShaderProgram* grey = cache->getProgramForFragmentFile("Grey.fsh");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(cache->getProgramForFragmentFile("Grey.fsh"), grey) << "built once, by file name";
    EXPECT_EQ(grey->getVertexSource(), ShaderProgram::positionTextureColorVertexShader());

    RefPtr<Texture2D> red = makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    Node* field = Node::create();
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(red.get());
        s->setPosition(20.f + 24.f * i, 60);
        s->setScale(4);
        s->setShaderProgram(cache->getProgramForFragmentFile("Grey.fsh"));
        field->addChild(s);
    }
    Pixels drawn = render(field);
    EXPECT_EQ(Renderer::getInstance()->getStats().drawCalls, 1u) << "one program, one texture: one batch";
    EXPECT_TRUE(colorNear(drawn.at(20, 60), Color4B(76, 76, 76, 255), 2));

    RenderCaches::contextLost();
    EXPECT_TRUE(colorNear(render(field).at(140, 60), Color4B(76, 76, 76, 255), 2)) << "rebuilt on use";
    EXPECT_EQ(cache->getProgramForFragmentFile("Grey.fsh"), grey) << "the same program after the loss";

    testsupport::LogCapture log;
    Sprite* missing = redSquare();
    missing->setShaderProgram(cache->getProgramForFragmentFile("Nowhere.fsh"));
    EXPECT_TRUE(log.hasWarning({"Nowhere.fsh"}));
    EXPECT_TRUE(colorNear(render(missing).at(80, 60), Color4B(255, 0, 0, 255), 2)) << "standard look";
    cache->purge();
    EXPECT_FALSE(cache->hasProgramForFragmentFile("Grey.fsh"));
}

}  // namespace
