// The hit-test suite's fixture (see FightFixture.h).
#include "FightFixture.h"

#include "RandomScenes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace fighttest {

namespace {

// The first call opens the hidden window and later calls return the same pointer. A null from a
// failed creation is kept too, so each later test stops at the assertion in SetUp instead of
// trying again.
GLContext* context() {
    // Never destroyed: the driver stays loaded until the process ends (see
    // the leak suppressions of the test main).
    static GLContext* ctx = [] {
        GLContext::Options o;
        o.title = "hit tests";
        o.width = kCanvasWidth;
        o.height = kCanvasHeight;
        o.hidden = true;
        return GLContext::create(o).release();
    }();
    return ctx;
}

}  // namespace

void FightTest::SetUp() {
    ASSERT_NE(context(), nullptr) << "no GL ES 2 context (SDL_VIDEODRIVER=offscreen?)";
    context()->makeCurrent();
    // Both resets come before the sizes and paths below, which belong to the fresh instances.
    Director::resetForTests();
    GLView::resetForTests();
    Size drawable = context()->getDrawableSize();
    GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
    // ExactFit scales each axis by itself; a 960x640 drawable gives a scale of 1, one canvas point
    // per pixel.
    GLView::getInstance()->setDesignResolutionSize(float(kCanvasWidth), float(kCanvasHeight),
                                                   ResolutionPolicy::ExactFit);
    Director::getInstance()->setContentScaleFactor(1.f);
    FileUtils::getInstance()->setResourceRoot(HS_RESOURCE_DIR);
    FileUtils::getInstance()->setSearchPaths({"HD"});
    ASSERT_TRUE(loadSheets()) << "sheets in " HS_RESOURCE_DIR "/HD";
}

void FightTest::TearDown() {
    // The director goes first, so whatever its teardown autoreleases is drained here too.
    Director::resetForTests();
    AutoreleasePool::shared().drain();
}

}  // namespace fighttest
