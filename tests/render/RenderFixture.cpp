// The rendering tests' fixture (see RenderFixture.h).
#include "RenderFixture.h"

#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"

namespace rendertest {

using namespace engine;

// The static is initialised once, so a failed creation is remembered too: later calls return the
// same null, which SetUp checks for.
GLContext* context() {
    // Never destroyed: the GL driver stays loaded until the process ends, so
    // the leak checker can name (and the suppressions file match) what the
    // driver keeps for itself.
    static GLContext* ctx = [] {
        GLContext::Options o;
        o.title = "render tests";
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        return GLContext::create(o).release();
    }();
    return ctx;
}

namespace {
// Calls fn row by row with y 0 first and stores the colours as they are, without premultiplying
// alpha.
Image makeImage(int w, int h, const std::function<Color4B(int, int)>& fn) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            // Four bytes per pixel: in an image 4 wide, x 2 and y 1 give (1 * 4 + 2) * 4 = byte
            // 24. The cast makes the product std::size_t rather than int.
            std::uint8_t* p = &img.pixels[(std::size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return img;
}
}  // namespace

Texture2D* makeTexture(int w, int h, const std::function<Color4B(int, int)>& fn) {
    return Texture2D::createWithImage(makeImage(w, h, fn), "generated");
}

std::string makePNG(int w, int h, const std::function<Color4B(int, int)>& fn) {
    Image img = makeImage(w, h, fn);
    std::string out;
    Image::encodePNG(img.pixels.data(), w, h, out);
    return out;
}

TempRoot::TempRoot() {
    // A writable array, because mkdtemp replaces the X letters in place with the name it chose. If
    // it fails, path_ stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/hs_render_testXXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
    FileUtils::getInstance()->setResourceRoot(path_);
}

TempRoot::~TempRoot() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
}

void TempRoot::write(const std::string& name, const std::string& bytes) const {
    std::size_t slash = name.find_last_of('/');
    // ofstream does not create folders, so a name such as "a/b.png" first gets its folder "a" made
    // under the root.
    if (slash != std::string::npos)
        std::system(("mkdir -p '" + path_ + "/" + name.substr(0, slash) + "'").c_str());
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

// The context must exist and be current before anything uses GL. The resets come before the
// settings, which would otherwise be lost with the old objects. Clear colour and colour mask are
// set again because tests change them on the shared Renderer.
void RenderTest::SetUp() {
    ASSERT_NE(context(), nullptr) << "no GL ES 2 context (SDL_VIDEODRIVER=offscreen?)";
    context()->makeCurrent();
    Director::resetForTests();
    GLView::resetForTests();
    Size drawable = context()->getDrawableSize();
    GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
    GLView::getInstance()->setDesignResolutionSize(float(kWidth), float(kHeight), ResolutionPolicy::ExactFit);
    FileUtils::getInstance()->setResourceRoot(dataDir());
    FileUtils::getInstance()->setSearchPaths({});
    Renderer::getInstance()->setClearColor(Color4F(0, 0, 0, 1));
    Renderer::getInstance()->setColorMask(true, true, true, true);
}

// The Director lets go of its scene first, then the drain releases objects that only the pool
// still holds.
void RenderTest::TearDown() {
    Director::resetForTests();
    AutoreleasePool::shared().drain();
}

std::string RenderTest::dataDir() const {
    return std::string(HS_SOURCE_DIR) + "/tests/render/data";
}

// root must have no parent when passed in. It is detached again after the read, so a test can
// render it again; a null root gives the bare clear colour.
Pixels RenderTest::render(Node* root) {
    RefPtr<Scene> scene = Scene::create();
    if (root) scene->addChild(root);
    Renderer::getInstance()->drawScene(scene.get());
    Pixels px = readWindow();
    if (root) scene->removeChild(root);
    return px;
}

Pixels RenderTest::readWindow() {
    Pixels px;
    // Uses the real drawable size, which need not be taken from kWidth and kHeight.
    Size s = context()->getDrawableSize();
    px.width = int(s.width);
    px.height = int(s.height);
    Renderer::getInstance()->readPixels(Rect(0, 0, s.width, s.height), px.rgba);
    return px;
}

}  // namespace rendertest
