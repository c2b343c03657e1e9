// DarknessOverlay: the darkness target shown in tiles (see DarknessOverlay.h).
#include "hud/DarknessOverlay.h"

#include <algorithm>
#include <new>

#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

using engine::Rect;
using engine::Vertex;

// Draws the darkness target as a grid of tiles and samples its texture only where a light may be.
// The factory returns an object only when init succeeds. setLitRects then supplies the lit areas,
// and draw asks tileLit about the tiles, merges equal neighbours in a row into runs and sends them
// in two batches, dark before lit. The lit rectangles must be replaced whenever the target's
// lights change, because whatever lies outside them appears as plain darkness.
DarknessOverlay* DarknessOverlay::create(engine::Texture2D* target, engine::Size size,
                                         std::uint8_t darkness) {
    auto* overlay = new (std::nothrow) DarknessOverlay();
    if (overlay && overlay->init(target, size, darkness)) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool DarknessOverlay::init(engine::Texture2D* target, engine::Size size, std::uint8_t darkness) {
    if (!Node::init() || !target) return false;
    target_ = target;
    darkness_ = darkness;
    setContentSize(size);
    program_ = defaultShaderProgram();
    colorProgram_ = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::kPositionColor);
    return true;
}

void DarknessOverlay::setLitRects(std::vector<Rect> rects) {
    litRects_ = std::move(rects);
}

bool DarknessOverlay::tileLit(float x, float y) const {
    const Rect tile(x, y, kTileSize, kTileSize);
    for (const Rect& r : litRects_)
        if (r.size.width > 0 && r.size.height > 0 && tile.intersectsRect(r)) return true;
    return false;
}

void DarknessOverlay::draw(engine::Renderer& renderer, const engine::AffineTransform& m) {
    // Cleared before the early return, so a skipped draw reports no quads instead of the previous
    // counts.
    darkQuads_ = litQuads_ = 0;
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0 || h <= 0 || !isVisible()) return;
    // Adding 127 rounds to the nearest step: darkness 200 at opacity 128 gives (25600 + 127) / 255
    // = 100.
    const std::uint8_t a = std::uint8_t((unsigned(darkness_) * displayedOpacity_ + 127) / 255);

    // Runs of equal tiles along each row become one quad.
    struct Run {
        Rect rect;
        bool lit;
    };
    std::vector<Run> runs;
    for (float y = 0; y < h; y += kTileSize) {
        const float top = std::min(y + kTileSize, h);
        float start = 0;
        bool startLit = tileLit(0, y);
        // The bound includes w so that a width of whole tiles closes its last run here: at w = 32
        // the step x = 32 pushes the run and moves start to 32, so nothing is left after the loop.
        // At w = 40 the loop ends after x = 32 and the line below it adds the rest, up to 40.
        for (float x = kTileSize; x <= w; x += kTileSize) {
            const bool lit = x < w && tileLit(x, y);
            if (x < w && lit == startLit) continue;
            const float end = std::min(x, w);
            runs.push_back({Rect(start, y, end - start, top - y), startLit});
            start = x;
            startLit = lit;
        }
        if (start < w) runs.push_back({Rect(start, y, w - start, top - y), startLit});
    }

    // Lit runs sample the target (its rows run bottom-up, like the canvas).
    auto emit = [&](const Run& run, Vertex* q) {
        const Rect& r = run.rect;
        const float xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()};
        const float ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
        for (int i = 0; i < 4; ++i) {
            Vertex& v = q[i];
            v.x = m.a * xs[i] + m.c * ys[i] + m.tx;
            v.y = m.b * xs[i] + m.d * ys[i] + m.ty;
            // Lit vertices carry the opacity in all four channels; dark ones are black with alpha
            // a, which already includes the opacity.
            const std::uint8_t c = run.lit ? displayedOpacity_ : 0;
            v.r = v.g = v.b = c;
            v.a = run.lit ? displayedOpacity_ : a;
            v.u = xs[i] / w;
            v.v = ys[i] / h;
        }
    };
    // A canvas shown whole in a window of another shape leaves bands beside
    // it; no light reaches them, so they are as dark as the darkness.
    std::vector<Rect> bands;
    if (!renderer.isDrawingToTarget()) {
        const Rect shown = engine::GLView::getInstance()->getViewportInPoints();
        const Rect covered = m.apply(Rect(0, 0, w, h));
        const float top = std::min(shown.maxY(), covered.maxY()),
                    bottom = std::max(shown.minY(), covered.minY());
        auto band = [&](float x0, float y0, float x1, float y1) {
            if (x1 > x0 && y1 > y0) bands.emplace_back(x0, y0, x1 - x0, y1 - y0);
        };
        // The side bands take the full height and the other two only the width between them, so no
        // corner is blended twice. With a window 0 to 480 and a canvas 40 to 440, the sides are 0
        // to 40 and 440 to 480.
        band(shown.minX(), shown.minY(), std::min(covered.minX(), shown.maxX()), shown.maxY());
        band(std::max(covered.maxX(), shown.minX()), shown.minY(), shown.maxX(), shown.maxY());
        const float left = std::max(shown.minX(), covered.minX()),
                    right = std::min(shown.maxX(), covered.maxX());
        band(left, shown.minY(), right, bottom);
        band(left, top, right, shown.maxY());
    }

    // Must match the quads written below: one for each band and one for each unlit run.
    std::size_t dark = bands.size(), lit = 0;
    for (const Run& run : runs) (run.lit ? lit : dark)++;
    if (dark) {
        engine::Quad* q = renderer.allocateQuads(nullptr, colorProgram_.get(), blend_, dark);
        if (q) {
            for (const Run& run : runs)
                if (!run.lit) emit(run, &(q++)->bl);
            for (const Rect& r : bands) {
                engine::Vertex* v = &(q++)->bl;
                const float xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()};
                const float ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
                // Bands are already in window points, so the transform m is not applied again.
                for (int i = 0; i < 4; ++i) v[i] = Vertex{xs[i], ys[i], 0, 0, 0, a, 0, 0};
            }
        }
    }
    if (lit) {
        engine::Quad* q = renderer.allocateQuads(target_.get(), program_.get(), blend_, lit);
        if (q)
            for (const Run& run : runs)
                if (run.lit) emit(run, &(q++)->bl);
    }
    darkQuads_ = dark;
    litQuads_ = lit;
}
