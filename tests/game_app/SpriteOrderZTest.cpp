// Field sprites: depth from height, their own filter programs, the foreground
// notification they listen to while filtered, and the shared cache rebuilt
// once when the app comes back.
#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "presentation/SpriteOrderZ.h"
#include "support/LogCapture.h"

using engine::NotificationCenter;
using engine::RefPtr;
using engine::ShaderCache;
using gameapptest::GameAppFixture;

namespace {

// Exercises SpriteOrderZ on a small picture made in memory and registered as a sprite frame, so no
// sheet is read from disk. Giving a sprite a filter also makes it an observer of the foreground
// notification, and returning to the default program or destroying the sprite ends that. The tests
// follow this by counting the observers of that one name in the shared NotificationCenter. The
// rebuild test then posts the notification once and compares what the cache and each sprite hold
// before and after.
constexpr const char* kForeground = SpriteOrderZ::kForegroundNotification;

class SpriteOrderZTest : public GameAppFixture {
  protected:
    void SetUp() override {
        // The base goes first: it makes the GL context current for the texture and empties the
        // frame cache, which would drop a frame registered earlier.
        GameAppFixture::SetUp();
        // A 4x4 opaque red picture, as a one-frame sheet would give.
        texture = engine::Texture2D::createWithImage(redImage(), "red");
        frame = engine::SpriteFrame::create(texture.get(), engine::Rect(0, 0, 4, 4));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame.get(), "red.png");
    }
    static engine::Image redImage() {
        engine::Image image;
        image.width = image.height = 4;
        // 4 x 4 pixels of 4 bytes make 64 bytes, all zero at first. The loop then raises red and
        // alpha, so each pixel reads 255, 0, 0, 255.
        image.pixels.assign(4 * 4 * 4, 0);
        for (int i = 0; i < 16; ++i) {
            image.pixels[i * 4] = 255;
            image.pixels[i * 4 + 3] = 255;
        }
        return image;
    }
    // The factory's result is put in a RefPtr at once, so the sprite outlives a drain of the
    // autorelease pool for as long as the caller keeps it.
    RefPtr<SpriteOrderZ> makeSprite() {
        SpriteOrderZ* s = SpriteOrderZ::createWithSpriteFrameName("red.png");
        EXPECT_NE(s, nullptr);
        return RefPtr<SpriteOrderZ>(s);
    }
    // Counts over all sprites alive, not one, so a sprite left filtered elsewhere in a test would
    // show up here.
    static std::size_t observers() { return NotificationCenter::getInstance()->observerCount(kForeground); }

    RefPtr<engine::Texture2D> texture;
    RefPtr<engine::SpriteFrame> frame;
};

TEST_F(SpriteOrderZTest, DepthIsMinusTheHeightTruncatedTowardZero) {
    struct Case {
        float y;
        int z;
    };
    // Truncation differs from rounding down: 250.7 gives -250 and not -251, and -3.9 gives 3.
    // Heights between -1 and 1 give 0. A height of 1e12 does not fit in an int, so the depth stops
    // at -1000000000.
    const Case cases[] = {{100.f, -100}, {250.7f, -250}, {-3.9f, 3},
                          {0.f, 0},      {-0.4f, 0},     {1e12f, -1000000000}};
    for (const Case& c : cases) {
        RefPtr<SpriteOrderZ> s = makeSprite();
        s->setPosition(10.f, c.y);
        s->updateOrderZ();
        EXPECT_EQ(s->getLocalZOrder(), c.z) << "y = " << c.y;
    }

    // What stands lower is drawn later among its siblings.
    RefPtr<engine::Node> field = engine::Node::create();
    RefPtr<SpriteOrderZ> far = makeSprite(), near = makeSprite();
    far->setPosition(0, 300);
    near->setPosition(0, 120);
    // The near sprite is added first on purpose, so insertion order alone would give the wrong
    // result. Depths of -300 for far and -120 for near must put far at the front of the child
    // list.
    field->addChild(near.get());
    field->addChild(far.get());
    far->updateOrderZ();
    near->updateOrderZ();
    ASSERT_EQ(field->getChildren().size(), 2u);
    EXPECT_EQ(field->getChildren()[0], far.get());
    EXPECT_EQ(field->getChildren()[1], near.get());
}

TEST_F(SpriteOrderZTest, AMissingFrameGivesNullAndALogLine) {
    testsupport::LogCapture log;
    EXPECT_EQ(SpriteOrderZ::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_TRUE(log.hasWarning({"Invalid spriteFrameName: nothing.png"}));
    // A null frame is a separate path from an unknown name and must also give null.
    EXPECT_EQ(SpriteOrderZ::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteOrderZTest, AFilterIsCompiledFromItsFileAndObservedOnceUntilTheDefaultReturns) {
    RefPtr<SpriteOrderZ> s = makeSprite();
    engine::ShaderProgram* standard =
        ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    EXPECT_EQ(s->getShaderProgram(), standard);

    s->initProgram("HurtedFilter.fsh");
    // A second filter replaces the first without a setDefaultProgram in between, and the sprite
    // must still be registered only once.
    s->initProgram("RuneFilter.fsh");
    EXPECT_EQ(observers(), 1u);
    EXPECT_TRUE(s->hasCustomProgram());
    EXPECT_EQ(s->programFile(), "RuneFilter.fsh");
    engine::ShaderProgram* own = s->getShaderProgram();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, standard);
    EXPECT_TRUE(own->isUsable()) << own->getLastLog();
    EXPECT_EQ(own, ShaderCache::getInstance()->getProgramForFragmentFile("RuneFilter.fsh"))
        << "the cache's program for the file";

    s->setDefaultProgram();
    EXPECT_EQ(observers(), 0u);
    EXPECT_FALSE(s->hasCustomProgram());
    EXPECT_EQ(s->programFile(), "");
    EXPECT_EQ(s->getShaderProgram(), standard);

    // On a plain sprite the default only sets the program.
    RefPtr<SpriteOrderZ> plain = makeSprite();
    // This sprite never registered, so the call must cope with having no observer to remove.
    plain->setDefaultProgram();
    EXPECT_EQ(observers(), 0u);
    EXPECT_EQ(plain->getShaderProgram(), standard);
}

TEST_F(SpriteOrderZTest, ADestroyedFilteredSpriteStopsObserving) {
    {
        // The RefPtr ends with the inner block, but the autorelease pool can still hold the
        // sprite. The drain after the block is what lets it be destroyed before the count is read.
        RefPtr<SpriteOrderZ> s = makeSprite();
        s->initProgram("MonochromeFilter.fsh");
        EXPECT_EQ(observers(), 1u);
    }
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(observers(), 0u);
    // The return value is the number of observers reached, so 0 shows that nothing was called on
    // the destroyed sprite.
    EXPECT_EQ(NotificationCenter::getInstance()->postNotification(kForeground), 0u);
}

TEST_F(SpriteOrderZTest, TheReturnToTheForegroundRebuildsTheCacheOnceAndEverySpritesProgram) {
    ShadersHandler::loadShaders();
    RefPtr<SpriteOrderZ> sprites[3] = {makeSprite(), makeSprite(), makeSprite()};
    const char* files[3] = {"MonochromeFilter.fsh", "RuneFilter.fsh", "HurtedFilter.fsh"};
    RefPtr<engine::ShaderProgram> before[3];  // kept alive so a new program cannot reuse the address
    for (int i = 0; i < 3; ++i) {
        sprites[i]->initProgram(files[i]);
        before[i] = sprites[i]->getShaderProgram();
    }
    // Held by reference for the same reason as the programs above: its address must stay taken
    // while the cache is rebuilt.
    RefPtr<engine::ShaderProgram> cachedRune = ShaderCache::getInstance()->getProgram(ShadersHandler::kRune);
    // A fourth sprite without a filter. It must not be among the observers, so the post below
    // reaches 3 and not 4.
    RefPtr<SpriteOrderZ> unfiltered = makeSprite();

    // Without this the shaders still count as loaded, and the notification would leave the cache
    // as it is.
    ShadersHandler::setShadersUnloaded();  // the app went to the background
    testsupport::LogCapture log;
    EXPECT_EQ(NotificationCenter::getInstance()->postNotification(kForeground), 3u);

    // Three sprites receive the notification but only one load may be logged: the first rebuild
    // sets the loaded flag again, and the sprites after it must find it set.
    int loads = 0;
    for (const auto& line : log.lines()) loads += line.message == "Load SHADERS";
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ShadersHandler::shadersLoaded());
    EXPECT_NE(ShaderCache::getInstance()->getProgram(ShadersHandler::kRune), cachedRune.get());
    EXPECT_TRUE(ShaderCache::getInstance()->hasProgram(ShaderCache::kPositionTextureColor));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(sprites[i]->programFile(), files[i]);
        EXPECT_NE(sprites[i]->getShaderProgram(), before[i].get()) << "compiled again";
        EXPECT_TRUE(sprites[i]->getShaderProgram()->isUsable());
    }
    // Compiling again must not register the sprites a second time, which would make this 6.
    EXPECT_EQ(observers(), 3u);
    EXPECT_EQ(log.warningCount(), 0u);
}

TEST_F(SpriteOrderZTest, AFilteredSpriteDrawsWithItsFilter) {
    engine::GLView* view = engine::GLView::getInstance();
    engine::Size drawable = gameapptest::glContext()->getDrawableSize();
    // Frame and design size both equal the window's drawable size, so one scene unit is one pixel
    // and the positions below can be used directly for reading back.
    view->setFrameSize(drawable.width, drawable.height);
    view->setDesignResolutionSize(drawable.width, drawable.height, engine::ResolutionPolicy::ExactFit);

    RefPtr<SpriteOrderZ> plain = makeSprite(), grey = makeSprite();
    // Scaled by 10, the 4x4 picture covers 40x40. The positions lie 60 apart, so the two sprites
    // cannot overlap and each pixel read belongs to one of them.
    plain->setScale(10.f);
    grey->setScale(10.f);
    plain->setPosition(40, 40);
    grey->setPosition(100, 40);
    grey->initProgram("MonochromeFilter.fsh");
    RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(plain.get());
    scene->addChild(grey.get());
    // A blue background makes a sprite that was not drawn fail at once, since the pixel would then
    // have no red.
    engine::Renderer::getInstance()->setClearColor(engine::Color4F(0, 0, 1, 1));
    engine::Renderer::getInstance()->drawScene(scene.get());

    std::vector<std::uint8_t> px;
    ASSERT_TRUE(engine::Renderer::getInstance()->readPixels(engine::Rect(40, 40, 1, 1), px));
    EXPECT_GE(px[0], 250);
    EXPECT_LE(px[1], 5);
    ASSERT_TRUE(engine::Renderer::getInstance()->readPixels(engine::Rect(100, 40, 1, 1), px));
    // Luminance of pure red.
    EXPECT_NEAR(px[0], 76, 3);
    // Red's usual luminance weight of 0.299 times 255 is about 76. The same value in all three
    // channels makes the pixel grey, and the margin of 3 allows for rounding.
    EXPECT_NEAR(px[1], 76, 3);
    EXPECT_NEAR(px[2], 76, 3);
}

}  // namespace
