// A full game board drawn by our renderer and by SDL2's own renderer
// (SDL_Renderer on its opengles2 driver, batching on), and the board's logic alone.
//
// The board is the real game: the application launched straight into a
// level through the loading screen, its sentences confirmed, then filled:
//   Board      level 2-17, the busiest level (36 zombies, about 0.9 s apart,
//              take about 55 s to cross: every creature of its bag is on
//              screen at once), all 36 spread across the screen, every
//              health bar showing, 24 blood stains, the display and its labels
//   DarkBoard  level 2-13, the busiest dark level (30 zombies), filled the
//              same way, with its darkness and the crosshair's light
// at 960x640 and 1920x1080. The crosshair sweeps the screen as a player's
// would (so the darkness is redrawn every frame), and a creature that nears
// the right edge is put back at the left, so the board keeps its count.
//
// Each frame is one Director step (the game's logic and actions) and its
// drawing, then glFinish. Ours draws through Renderer::drawScene. The SDL
// side steps the same game and draws what our renderer would draw, read from
// the same scene each frame (same textures, same quads, same blend
// functions): one SDL_RenderCopyExF per sprite or glyph (SDL_RenderGeometry
// for turned ones), SDL_RenderFillRectF for colour layers, and the darkness
// the usual SDL way: a quarter-size target texture cleared dark, the light
// drawn into it, the target stretched over the screen. Pair_ benchmarks
// alternate the two in blocks of frames and report medians and the ratio.
//
//   BoardLogic  200 creatures of all eleven kinds walking with their actions
//               on level 2-17's board, Director::stepFrame with no drawing
//
// Run headless: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_board
// (set by default). HS_BOARD_SHOTS=<folder> also writes each side's picture
// of the first paired frame there as a BMP, to compare the two by eye.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "board/Gameboard.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "hud/DarknessOverlay.h"
#include "hud/HeadUpDisplay.h"
#include "hud/StainLayer.h"
#include "monsters/Monster.h"
#include "monsters/MonsterFactory.h"
#include "presentation/ShadersHandler.h"
#include "settings/UserSettings.h"
#include "widgets/PrescaledBackdrop.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmupFrames = 30;
constexpr int kPairBlock = 8;  // frames of one renderer before the other's turn
constexpr int kBloodstains = 24;
constexpr int kLogicCreatures = 200;
constexpr int kMaxLoadingFrames = 600;

struct Level {
    int stage, level;
};
constexpr Level kBusiestLevel{2, 17};
constexpr Level kBusiestDarkLevel{2, 13};

using GlFinishFn = void (*)();
void glFinishNow() {
    static auto fn = reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (fn) fn();
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool treeIsBuilt() {
    return fs::is_regular_file(fs::path(HS_RESOURCE_DIR) / "HD" / "monsters.plist");
}

// --- the windows, one of each kind per size, kept for the process ------------

struct Windows {
    std::unique_ptr<GLContext> ours;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_GLContext sdlContext = nullptr;  // the renderer's own GL context
};

Windows* windowsFor(int w, int h) {
    static std::map<std::pair<int, int>, Windows> all;
    Windows& win = all[{w, h}];
    if (!win.ours) {
        GLContext::Options o;
        o.title = "bench board";
        o.width = w;
        o.height = h;
        o.hidden = true;
        win.ours = GLContext::create(o);
        if (!win.ours) return nullptr;
    }
    if (!win.sdl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // our sprites are filtered linearly
        // SDL's own defaults for its window, as a program of its own would have.
        SDL_GL_ResetAttributes();
        win.sdlWindow = SDL_CreateWindow("bench board sdl", 0, 0, w, h, SDL_WINDOW_OPENGL);
        if (win.sdlWindow) win.sdl = SDL_CreateRenderer(win.sdlWindow, -1, SDL_RENDERER_ACCELERATED);
        win.sdlContext = SDL_GL_GetCurrentContext();  // the renderer made its context current
        SDL_GL_ResetAttributes();
        if (!win.sdl) return nullptr;
    }
    win.ours->makeCurrent();
    return &win;
}

// --- the game ---------------------------------------------------------------

void clearCaches() {
    AutoreleasePool::shared().drain();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    BitmapFont::removeAllFonts();
    TextureCache::getInstance()->removeAllTextures();
    ShaderCache::getInstance()->purge();
}

Gameboard* runningBoard() {
    ScreenScene* scene = ScreenGraph::running();
    return scene && scene->screenId() == ScreenId::Gameboard ? scene->screenAs<Gameboard>() : nullptr;
}

// One level running in our window, as a player who just launched it has it.
class Game {
  public:
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    explicit Game(GLContext* ctx) : ctx_(ctx) {
        std::string pattern = (fs::temp_directory_path() / "hs-bench-board-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir_ = pattern;
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        Director::resetForTests();
        Director::getInstance()->setDrawHook(nullptr);
        clearCaches();
        KeyValueStore::getInstance()->close();
        KeyValueStore::getInstance()->open(dataDir_ + "/settings.db");
        UserSettings::resetForTests();
        AudioEngine::resetForTests();
        GLView::resetForTests();
        ShadersHandler::resetForTests();
        ScreenGraph::resetForTests();
        FileUtils::getInstance()->setResourceRoot(HS_RESOURCE_DIR);
        Size drawable = ctx_->getDrawableSize();
        GLView::getInstance()->setFrameSize(drawable.width, drawable.height);
    }

    ~Game() {
        ctx_->makeCurrent();
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        Director::resetForTests();
        Director::getInstance()->setDrawHook(nullptr);
        clearCaches();
        ScreenGraph::resetForTests();
        UserSettings::resetForTests();
        AudioEngine::resetForTests();
        KeyValueStore::getInstance()->close();
        std::error_code ec;
        if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
    }

    // Launches into the level and waits until it is played. False (with the
    // reason in *error) when no board came.
    bool start(Level level, std::string* error) {
        GameOptions options;
        options.startLevel = true;
        options.stage = level.stage;
        options.level = level.level;
        app_.setOptions(options);
        if (!app_.applicationDidFinishLaunching()) {
            *error = "the game did not launch";
            return false;
        }
        for (int i = 0; i < kMaxLoadingFrames && !runningBoard(); ++i) step();
        board_ = runningBoard();
        if (!board_) {
            *error = "no board after the loading screen";
            return false;
        }
        while (board_->getState() == StateDialog) board_->nextDialog(nullptr);
        for (int i = 0; i < 60; ++i) step();
        if (!board_->isStatePlaying()) {
            *error = "the level is not being played";
            return false;
        }
        win_ = Director::getInstance()->getWinSize();
        return true;
    }

    // Sends every creature left in the bag and spreads them all over the
    // screen with their health bars showing, then stains the screen.
    void fill() {
        while (board_->rules().monstersInBag() > 0)
            if (!board_->showNewMonster(-1)) break;
        spread();
        HeadUpDisplay* hud = board_->getHud();
        unsigned r = 12345u;
        auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return float(r >> 8) / 16777216.f;
        };
        for (int i = 0; i < kBloodstains; ++i)
            hud->showBloodstainInPosition(Vec2(next() * win_.width, next() * win_.height));
        for (int i = 0; i < 90; ++i) step();  // the stains have grown
    }

    // Adds creatures of every kind, in turn, until the board holds count.
    void addCreatures(int count) {
        static constexpr MonsterType kKinds[] = {
            MonsterType(1), MonsterType(2), MonsterType(3), MonsterType(4),  MonsterType(5), MonsterType(6),
            MonsterType(7), MonsterType(8), MonsterType(9), MonsterType(10), MonsterType(11)};
        for (std::size_t i = 0; int(board_->getMonsters().size()) < count; ++i) {
            Monster* m = MonsterFactory::create(kKinds[i % std::size(kKinds)], board_, board_->levelData());
            if (!m) break;
            board_->addMonsterToArray(m);
        }
        spread();
    }

    void spread() {
        const auto& monsters = board_->getMonsters();
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            Sprite* body = monsters[i]->getSprite();
            const float width = body->getBoundingBox().size.width;
            body->setPositionX(float(i) / float(monsters.size()) * std::max(win_.width - width - 8.f, 0.f));
            if (Sprite* bar = monsters[i]->getHealthBar()) {
                bar->setVisible(true);
                bar->setScaleX(monsters[i]->getHealthBarScale() * (0.3f + 0.7f * float(i % 5) / 4.f));
                monsters[i]->getHealthBarBackground()->setVisible(true);
            }
        }
    }

    // One frame of play: the crosshair sweeps, creatures near the right
    // edge go back to the left, then the director's frame (with whatever
    // draw hook is installed).
    void frame() {
        ctx_->makeCurrent();
        ++tick_;
        if (HeadUpDisplay* hud = board_->getHud()) {
            const float t = float(tick_) * kFrame;
            hud->moveCrosshair(Vec2(win_.width * (0.5f + 0.4f * std::sin(t * 0.9f)),
                                    win_.height * (0.5f + 0.35f * std::sin(t * 1.3f))),
                               false);
        }
        for (const auto& m : board_->getMonsters()) {
            Sprite* body = m->getSprite();
            if (body->getPositionX() + body->getBoundingBox().size.width > win_.width - 4.f)
                body->setPositionX(0.f);
        }
        step();
    }

    static void step() { Director::getInstance()->stepFrame(kFrame); }
    Gameboard* board() const { return board_; }
    GLContext* context() const { return ctx_; }

  private:
    GLContext* ctx_;
    std::string dataDir_;
    GameApplication app_;
    Gameboard* board_ = nullptr;
    Size win_;
    int tick_ = 0;
};

// --- what our renderer would draw, read from the scene ------------------------

struct DrawItem {
    enum class Kind { Textured, Colour, Darkness } kind;
    Texture2D* texture;
    BlendFunc blend;
    Quad quad;  // canvas points
};

void transformQuad(Quad& q, const AffineTransform& m) {
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const float x = v->x, y = v->y;
        v->x = m.a * x + m.c * y + m.tx;
        v->y = m.b * x + m.d * y + m.ty;
    }
}

// Visits like Renderer::visitNode: children below zero, the node, the rest.
void collect(Node* node, const AffineTransform& parentToCanvas, std::vector<DrawItem>& out) {
    if (!node->isVisible()) return;
    const AffineTransform world = parentToCanvas.concat(node->nodeToParentTransform());
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], world, out);
    if (auto* backdrop = dynamic_cast<PrescaledBackdrop*>(node)) {
        // The backdrop drawn scaled, the way a program without the copy draws it.
        collect(backdrop->getBackdrop(), world, out);
    } else if (auto* stains = dynamic_cast<StainLayer*>(node)) {
        // Each stain as a sprite of its own, the way a program without the layer draws them.
        for (Node* stain : stains->getStains()) collect(stain, world, out);
    } else if (dynamic_cast<DarknessOverlay*>(node)) {
        out.push_back({DrawItem::Kind::Darkness, nullptr, BlendFunc::kAlphaPremultiplied, {}});
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        Texture2D* t = sprite->getTexture();
        if (t && sprite->getTextureRect().size.width > 0 && sprite->getTextureRect().size.height > 0) {
            DrawItem item{DrawItem::Kind::Textured, t, sprite->getBlendFunc(), sprite->getLocalQuad()};
            transformQuad(item.quad, world);
            out.push_back(item);
        }
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        BitmapFont* font = label->getFont();
        const Color3B c = label->getDisplayedColor();
        const unsigned a = label->getDisplayedOpacity();
        auto mul = [a](unsigned v) { return std::uint8_t((v * a + 127) / 255); };
        for (const Label::GlyphQuad& g : label->getGlyphs()) {
            const BitmapFont::Glyph* glyph = font ? font->glyph(g.codePoint) : nullptr;
            Texture2D* page = font ? font->page(g.page) : nullptr;
            if (!glyph || !page) continue;
            const float pw = float(page->getPixelsWide()), ph = float(page->getPixelsHigh());
            const float u0 = float(glyph->x) / pw, u1 = float(glyph->x + glyph->width) / pw;
            const float v0 = float(glyph->y) / ph, v1 = float(glyph->y + glyph->height) / ph;
            const Vertex v{0, 0, mul(c.r), mul(c.g), mul(c.b), std::uint8_t(a), 0, 0};
            DrawItem item{DrawItem::Kind::Textured, page, label->getBlendFunc(), {v, v, v, v}};
            const Rect& r = g.rect;
            item.quad.bl.x = r.origin.x, item.quad.bl.y = r.origin.y, item.quad.bl.u = u0,
            item.quad.bl.v = v1;
            item.quad.br.x = r.maxX(), item.quad.br.y = r.origin.y, item.quad.br.u = u1, item.quad.br.v = v1;
            item.quad.tl.x = r.origin.x, item.quad.tl.y = r.maxY(), item.quad.tl.u = u0, item.quad.tl.v = v0;
            item.quad.tr.x = r.maxX(), item.quad.tr.y = r.maxY(), item.quad.tr.u = u1, item.quad.tr.v = v0;
            transformQuad(item.quad, world);
            out.push_back(item);
        }
    } else if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        const Size s = layer->getContentSize();
        const unsigned a = layer->getDisplayedOpacity();
        if (s.width > 0 && s.height > 0 &&
            (a > 0 || layer->getBlendFunc() != BlendFunc::kAlphaPremultiplied)) {
            const Color3B c = layer->getDisplayedColor();
            auto mul = [a](unsigned v) { return std::uint8_t((v * a + 127) / 255); };
            const Vertex v{0, 0, mul(c.r), mul(c.g), mul(c.b), std::uint8_t(a), 0, 0};
            DrawItem item{DrawItem::Kind::Colour, nullptr, layer->getBlendFunc(), {v, v, v, v}};
            item.quad.br.x = s.width, item.quad.tl.y = s.height, item.quad.tr.x = s.width;
            item.quad.tr.y = s.height;
            transformQuad(item.quad, world);
            out.push_back(item);
        }
    }
    for (; i < children.size(); ++i) collect(children[i], world, out);
}

// --- the same picture through SDL_Renderer --------------------------------------

SDL_BlendFactor sdlFactor(std::uint32_t gl) {
    switch (gl) {
        case 0:
            return SDL_BLENDFACTOR_ZERO;
        case 1:
            return SDL_BLENDFACTOR_ONE;
        case 0x0300:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case 0x0301:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case 0x0302:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case 0x0303:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case 0x0304:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case 0x0305:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case 0x0306:
            return SDL_BLENDFACTOR_DST_COLOR;
        case 0x0307:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

SDL_BlendMode sdlBlend(BlendFunc b) {
    return SDL_ComposeCustomBlendMode(sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD);
}

class SdlPainter {
  public:
    SdlPainter(SDL_Renderer* renderer, SDL_Window* window, SDL_GLContext context, int pixelsWide,
               int pixelsHigh)
        : sdl_(renderer),
          window_(window),
          context_(context),
          pw_(pixelsWide),
          ph_(pixelsHigh),
          targetHigh_(float(pixelsHigh)) {}
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;
    ~SdlPainter() {
        for (auto& e : textures_) SDL_DestroyTexture(e.second);
        if (darkness_) SDL_DestroyTexture(darkness_);
    }

    // The game's pictures as SDL textures, with the same premultiplied pixels.
    SDL_Texture* texture(Texture2D* t) {
        auto it = textures_.find(t);
        if (it != textures_.end()) return it->second;
        SDL_Texture* tex = nullptr;
        if (t->hasPixelData()) {
            tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                    t->getPixelsWide(), t->getPixelsHigh());
            if (tex) SDL_UpdateTexture(tex, nullptr, t->getPixels().data(), t->getPixelsWide() * 4);
        }
        textures_[t] = tex;
        if (!tex) ++missingTextures_;
        return tex;
    }

    // Canvas points to window pixels (top-left origin) through the GL view's viewport.
    void setCanvas(const Rect& viewport, float scaleX, float scaleY) {
        viewport_ = viewport;
        sx_ = scaleX;
        sy_ = scaleY;
    }

    void frame(const std::vector<DrawItem>& items, HeadUpDisplay* hud) {
        // SDL_SetRenderTarget binds the target's framebuffer in whatever GL
        // context is current, without making the renderer's own current
        // first: with ours current, the darkness went to SDL's window and
        // the target kept its first picture (the light stayed where it began).
        SDL_GL_MakeCurrent(window_, context_);
        bool dark = std::any_of(items.begin(), items.end(),
                                [](const DrawItem& i) { return i.kind == DrawItem::Kind::Darkness; });
        if (dark) drawDarkness(hud);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (const DrawItem& item : items) {
            switch (item.kind) {
                case DrawItem::Kind::Textured:
                    drawTextured(item, 1.f);
                    break;
                case DrawItem::Kind::Colour:
                    drawColour(item);
                    break;
                case DrawItem::Kind::Darkness:
                    if (darkness_) SDL_RenderCopy(sdl_, darkness_, nullptr, nullptr);
                    break;
            }
        }
        // The back buffer is undefined after the swap: a picture is read before it.
        if (!shotPath_.empty()) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_ABGR8888);
            if (surface) {
                SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                     surface->pitch);
                SDL_SaveBMP(surface, shotPath_.c_str());
                SDL_FreeSurface(surface);
            }
            shotPath_.clear();
        }
        SDL_RenderPresent(sdl_);
    }

    // The next frame's picture goes to this BMP file.
    void shootNextFrame(std::string path) { shotPath_ = std::move(path); }
    int missingTextures() const { return missingTextures_; }

  private:
    float px(float x) const { return (viewport_.origin.x + x * sx_) * targetScale_; }
    float py(float y) const { return targetHigh_ - (viewport_.origin.y + y * sy_) * targetScale_; }

    void drawTextured(const DrawItem& item, float) {
        SDL_Texture* tex = texture(item.texture);
        if (!tex) return;
        const Quad& q = item.quad;
        SDL_SetTextureColorMod(tex, q.bl.r, q.bl.g, q.bl.b);
        SDL_SetTextureAlphaMod(tex, q.bl.a);
        SDL_SetTextureBlendMode(tex, blendMode(item.blend));
        const bool axisAligned = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x &&
                                 q.br.x == q.tr.x && q.bl.v == q.br.v && q.bl.u == q.tl.u;
        if (axisAligned) {
            const float tw = float(item.texture->getPixelsWide()), th = float(item.texture->getPixelsHigh());
            const float u0 = std::min(q.bl.u, q.br.u), u1 = std::max(q.bl.u, q.br.u);
            const float v0 = std::min(q.bl.v, q.tl.v), v1 = std::max(q.bl.v, q.tl.v);
            SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)),
                         int(std::lround((u1 - u0) * tw)), int(std::lround((v1 - v0) * th))};
            const float x0 = px(std::min(q.bl.x, q.br.x)), x1 = px(std::max(q.bl.x, q.br.x));
            const float y0 = py(std::max(q.bl.y, q.tl.y)), y1 = py(std::min(q.bl.y, q.tl.y));
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            int flip = SDL_FLIP_NONE;
            if ((q.br.x < q.bl.x) != (q.br.u < q.bl.u)) flip |= SDL_FLIP_HORIZONTAL;
            if ((q.tl.y > q.bl.y) != (q.tl.v < q.bl.v)) flip |= SDL_FLIP_VERTICAL;
            SDL_RenderCopyExF(sdl_, tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        } else {
            // Turned or packed-rotated pictures: the quad as two triangles.
            SDL_Vertex v[4];
            const Vertex* in[4] = {&q.bl, &q.br, &q.tl, &q.tr};
            for (int i = 0; i < 4; ++i) {
                v[i].position = SDL_FPoint{px(in[i]->x), py(in[i]->y)};
                v[i].color = SDL_Color{255, 255, 255, 255};
                v[i].tex_coord = SDL_FPoint{in[i]->u, in[i]->v};
            }
            static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
            SDL_RenderGeometry(sdl_, tex, v, 4, kIndices, 6);
        }
    }

    void drawColour(const DrawItem& item) {
        const Quad& q = item.quad;
        SDL_SetRenderDrawBlendMode(sdl_, blendMode(item.blend));
        SDL_SetRenderDrawColor(sdl_, q.bl.r, q.bl.g, q.bl.b, q.bl.a);
        const float x0 = px(std::min(q.bl.x, q.br.x)), x1 = px(std::max(q.bl.x, q.br.x));
        const float y0 = py(std::max(q.bl.y, q.tl.y)), y1 = py(std::min(q.bl.y, q.tl.y));
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(sdl_, &r);
    }

    // The darkness as an SDL program draws it: a target a quarter of the
    // screen per axis, cleared to the darkness, the crosshair's light
    // taking alpha away (ZERO, ONE_MINUS_SRC_ALPHA), stretched over the screen.
    void drawDarkness(HeadUpDisplay* hud) {
        const int tw = std::max(pw_ / HeadUpDisplay::kDarknessDownscale, 1);
        const int th = std::max(ph_ / HeadUpDisplay::kDarknessDownscale, 1);
        if (!darkness_) {
            darkness_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, tw, th);
            if (!darkness_) return;
            SDL_SetTextureBlendMode(darkness_, blendMode(BlendFunc::kAlphaPremultiplied));
        }
        SDL_SetRenderTarget(sdl_, darkness_);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, Uint8(std::lround(HeadUpDisplay::kDarknessAlpha * 255)));
        SDL_RenderClear(sdl_);
        if (Sprite* light = hud ? hud->getCrosshairLight() : nullptr) {
            DrawItem item{DrawItem::Kind::Textured, light->getTexture(), BlendFunc{0, 0x0303},
                          light->getLocalQuad()};
            transformQuad(item.quad, hud->nodeToWorldTransform().concat(light->nodeToParentTransform()));
            if (item.texture) {
                targetScale_ = 1.f / float(HeadUpDisplay::kDarknessDownscale);
                targetHigh_ = float(th);
                drawTextured(item, 1.f);
            }
        }
        targetScale_ = 1.f;
        targetHigh_ = float(ph_);
        SDL_RenderFlush(sdl_);
        SDL_SetRenderTarget(sdl_, nullptr);
    }

    SDL_BlendMode blendMode(BlendFunc b) {
        const std::uint64_t key = (std::uint64_t(b.src) << 32) | b.dst;
        auto it = blends_.find(key);
        if (it != blends_.end()) return it->second;
        return blends_[key] = sdlBlend(b);
    }

    SDL_Renderer* sdl_;
    SDL_Window* window_;
    SDL_GLContext context_;
    int pw_, ph_;
    Rect viewport_;
    float sx_ = 1.f, sy_ = 1.f;
    float targetScale_ = 1.f;
    float targetHigh_ = 0.f;
    SDL_Texture* darkness_ = nullptr;
    std::unordered_map<Texture2D*, SDL_Texture*> textures_;
    std::unordered_map<std::uint64_t, SDL_BlendMode> blends_;
    int missingTextures_ = 0;
    std::string shotPath_;
};

// --- the benchmarks ----------------------------------------------------------

struct Setup {
    Windows* windows = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<SdlPainter> painter;
    std::vector<DrawItem> items;
};

bool setUp(benchmark::State& state, Setup& s, int w, int h, Level level, bool sdl) {
    if (!treeIsBuilt()) {
        state.SkipWithError("resource tree not built (build the `content` target)");
        return false;
    }
    s.windows = windowsFor(w, h);
    if (!s.windows) {
        state.SkipWithError("no GL ES 2 context or no SDL renderer (SDL_VIDEODRIVER=offscreen?)");
        return false;
    }
    s.game = std::make_unique<Game>(s.windows->ours.get());
    std::string error;
    if (!s.game->start(level, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    s.game->fill();
    if (sdl) {
        Size fb = s.windows->ours->getDrawableSize();
        s.painter = std::make_unique<SdlPainter>(s.windows->sdl, s.windows->sdlWindow, s.windows->sdlContext,
                                                 int(fb.width), int(fb.height));
        GLView* view = GLView::getInstance();
        s.painter->setCanvas(view->getViewportRect(), view->getScaleX(), view->getScaleY());
    }
    return true;
}

void oursFrame(Setup& s) {
    Director::getInstance()->setDrawHook([](Scene* scene) { Renderer::getInstance()->drawScene(scene); });
    s.game->frame();
    s.game->context()->swapBuffers();
    glFinishNow();
}

void sdlFrame(Setup& s) {
    Setup* setup = &s;
    Director::getInstance()->setDrawHook([setup](Scene* scene) {
        setup->items.clear();
        collect(scene, AffineTransform::identity(), setup->items);
        setup->painter->frame(setup->items, setup->game->board()->getHud());
    });
    s.game->frame();
    glFinishNow();
}

const char* shotFolder() {
    const char* dir = std::getenv("HS_BOARD_SHOTS");
    return dir && *dir ? dir : nullptr;
}

// Our window's picture of the frame just drawn (before the swap) as a BMP.
void writeOurShot(const std::string& path, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return;
    std::vector<std::uint8_t> rows;
    if (Renderer::getInstance()->readPixels(Rect(0, 0, float(w), float(h)), rows))
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch,
                        &rows[std::size_t(h - 1 - y) * std::size_t(w) * 4], std::size_t(w) * 4);
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void reportBoard(benchmark::State& state, Setup& s) {
    const Gameboard* board = s.game->board();
    state.counters["creatures"] = double(board->getMonsters().size());
    state.counters["stains"] = double(board->getHud()->getBloodstainCount());
    for (Node* child : board->getChildren())
        if (auto* backdrop = dynamic_cast<PrescaledBackdrop*>(child))
            state.counters["backdropDraws"] = double(backdrop->getPrescaleCount());
    if (!s.painter) {
        const Renderer::Stats& st = Renderer::getInstance()->getStats();
        state.counters["batches"] = double(st.batches);
        state.counters["drawCalls"] = double(st.drawCalls);
        state.counters["quads"] = double(st.quads);
    } else {
        state.counters["sdlQuads"] = double(s.items.size());
        state.counters["sdlMissingTextures"] = double(s.painter->missingTextures());
    }
}

void runSide(benchmark::State& state, int w, int h, Level level, bool sdl) {
    Setup s;
    if (!setUp(state, s, w, h, level, sdl)) return;
    auto frame = sdl ? sdlFrame : oursFrame;
    for (int i = 0; i < kWarmupFrames; ++i) frame(s);
    for (auto _ : state) frame(s);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (sdl) frame(s);  // the counters below are read from a drawn frame
    reportBoard(state, s);
}

// Both renderers in turn on the same running game, so that whatever else the
// machine does weighs on both alike; the ratio is taken from these runs.
void runPair(benchmark::State& state, int w, int h, Level level) {
    Setup s;
    if (!setUp(state, s, w, h, level, true)) return;
    for (int i = 0; i < kWarmupFrames; ++i) {
        oursFrame(s);
        sdlFrame(s);
    }
    if (const char* dir = shotFolder()) {
        const Size fb = s.windows->ours->getDrawableSize();
        const std::string name = std::string(dir) + "/" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                                 std::to_string(level.stage) + "-" + std::to_string(level.level);
        Director::getInstance()->setDrawHook([](Scene* scene) { Renderer::getInstance()->drawScene(scene); });
        s.game->frame();
        writeOurShot(name + "_ours.bmp", int(fb.width), int(fb.height));
        s.painter->shootNextFrame(name + "_sdl.bmp");
        sdlFrame(s);
    }
    std::vector<double> oursMs, sdlMs;
    Renderer::Stats stats;
    for (auto _ : state) {
        for (int i = 0; i < kPairBlock; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            oursFrame(s);
            oursMs.push_back(msSince(t0));
        }
        stats = Renderer::getInstance()->getStats();
        for (int i = 0; i < kPairBlock; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            sdlFrame(s);
            sdlMs.push_back(msSince(t0));
        }
    }
    const double o = median(oursMs), d = median(sdlMs);
    state.counters["ours_ms"] = o;
    state.counters["sdl_ms"] = d;
    state.counters["ratio"] = o > 0 ? d / o : 0;
    state.counters["batches"] = double(stats.batches);
    state.counters["quads"] = double(stats.quads);
    state.counters["creatures"] = double(s.game->board()->getMonsters().size());
    if (const StainLayer* stains = s.game->board()->getHud()->getStainLayer()) {
        state.counters["stainTilesBlended"] = double(stains->getBlendedTileCount());
    }
}

void BoardLogic(benchmark::State& state) {
    Setup s;
    if (!setUp(state, s, 960, 640, kBusiestLevel, false)) return;
    s.game->addCreatures(kLogicCreatures);
    Director::getInstance()->setDrawHook(nullptr);
    for (int i = 0; i < kWarmupFrames; ++i) s.game->frame();
    for (auto _ : state) s.game->frame();
    state.counters["creatures"] = double(s.game->board()->getMonsters().size());
}

#define HS_BOARD_CASES(NAME, LEVEL)                                                                 \
    void Ours_##NAME##_960x640(benchmark::State& s) {                                               \
        runSide(s, 960, 640, LEVEL, false);                                                         \
    }                                                                                               \
    void Sdl_##NAME##_960x640(benchmark::State& s) {                                                \
        runSide(s, 960, 640, LEVEL, true);                                                          \
    }                                                                                               \
    void Pair_##NAME##_960x640(benchmark::State& s) {                                               \
        runPair(s, 960, 640, LEVEL);                                                                \
    }                                                                                               \
    void Ours_##NAME##_1920x1080(benchmark::State& s) {                                             \
        runSide(s, 1920, 1080, LEVEL, false);                                                       \
    }                                                                                               \
    void Sdl_##NAME##_1920x1080(benchmark::State& s) {                                              \
        runSide(s, 1920, 1080, LEVEL, true);                                                        \
    }                                                                                               \
    void Pair_##NAME##_1920x1080(benchmark::State& s) {                                             \
        runPair(s, 1920, 1080, LEVEL);                                                              \
    }                                                                                               \
    BENCHMARK(Ours_##NAME##_960x640)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);   \
    BENCHMARK(Sdl_##NAME##_960x640)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);    \
    BENCHMARK(Pair_##NAME##_960x640)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);   \
    BENCHMARK(Ours_##NAME##_1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0); \
    BENCHMARK(Sdl_##NAME##_1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);  \
    BENCHMARK(Pair_##NAME##_1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

HS_BOARD_CASES(Board, kBusiestLevel)
HS_BOARD_CASES(DarkBoard, kBusiestDarkLevel)
BENCHMARK(BoardLogic)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// Console output plus a closing summary of the paired runs.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto o = r.counters.find("ours_ms"), d = r.counters.find("sdl_ms");
            if (o == r.counters.end() || d == r.counters.end()) continue;
            pairs_.emplace_back(r.benchmark_name(), std::make_pair(o->second.value, d->second.value));
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (paired frames, medians; ratio = our frame rate / SDL_Renderer's):\n");
        for (const auto& e : pairs_) {
            const double ours = e.second.first, sdl = e.second.second;
            if (ours <= 0 || sdl <= 0) continue;
            std::printf("  %-28s ours %6.1f fps (%6.2f ms)  SDL %6.1f fps (%6.2f ms)  ratio %.2fx\n",
                        e.first.c_str(), 1000.0 / ours, ours, 1000.0 / sdl, sdl, sdl / ours);
        }
    }

  private:
    std::vector<std::pair<std::string, std::pair<double, double>>> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setLogLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    AudioPlayer::getInstance()->end();
    return 0;
}
