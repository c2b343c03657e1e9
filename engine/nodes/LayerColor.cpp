// LayerColor: a solid-colour layer (see LayerColor.h).
#include "engine/nodes/LayerColor.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/runtime/Director.h"

namespace engine {

// Paints one solid rectangle and emits it as a single untextured quad. The colour is kept in the
// node's colour and opacity and the size in its content size, so the initialisers and the change
// methods just go through those setters. Each draw call then reads the displayed colour and
// opacity, premultiplies them, and transforms the four corners itself.
LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(Color4B color) {
    LayerColor* l = create();
    if (l) l->initWithColor(color);
    return l;
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* l = create();
    if (l) l->initWithColor(color, width, height);
    return l;
}

LayerColor::LayerColor() = default;

bool LayerColor::init() {
    if (!Layer::init()) return false;
    program_ = defaultShaderProgram();
    Size win = Director::getInstance()->getWinSize();
    setColor(Color3B(0, 0, 0));
    setOpacity(0);
    setContentSize(win);
    return true;
}

bool LayerColor::initWithColor(Color4B color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // A set program_ stands for init having run. When it has not, init must come before the
    // setters below, because it resets the colour to black, the opacity to 0 and the size to the
    // canvas.
    if (!program_) init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, contentSize_.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(contentSize_.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

ShaderProgram* LayerColor::defaultShaderProgram() const {
    return ShaderCache::getInstance()->getProgram(ShaderCache::kPositionColor);
}

Rect LayerColor::getFillArea() const {
    // Both sides must be positive for the override to count: a fill area of 300 x 0 still yields
    // the content rectangle.
    if (fillArea_.size.width > 0 && fillArea_.size.height > 0) return fillArea_;
    return Rect(0, 0, contentSize_.width, contentSize_.height);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& m) {
    const Rect area = getFillArea();
    if (area.size.width <= 0 || area.size.height <= 0) return;
    // Only premultiplied blending allows this shortcut: there a source of all zeros leaves the
    // target unchanged, while another blend function may still alter it.
    if (displayedOpacity_ == 0 && blend_ == BlendFunc::kAlphaPremultiplied) return;  // draws nothing
    Quad* q = renderer.allocateQuads(nullptr, program_.get(), blend_, 1);
    if (!q) return;
    unsigned a = displayedOpacity_;
    // Adding 127 rounds to nearest: c = 200 and a = 127 give 25527 / 255 = 100, where plain
    // division would give 99.
    auto mul = [a](unsigned c) { return std::uint8_t((c * a + 127) / 255); };
    Vertex v{0, 0, mul(displayedColor_.r), mul(displayedColor_.g), mul(displayedColor_.b), std::uint8_t(a),
             0, 0};
    const float x0 = area.origin.x, y0 = area.origin.y;
    const float x1 = x0 + area.size.width, y1 = y0 + area.size.height;
    // The order must match out below: bottom-left, bottom-right, top-left, top-right.
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    Vertex* out[4] = {&q->bl, &q->br, &q->tl, &q->tr};
    for (int i = 0; i < 4; ++i) {
        *out[i] = v;
        out[i]->x = m.a * corners[i].x + m.c * corners[i].y + m.tx;
        out[i]->y = m.b * corners[i].x + m.d * corners[i].y + m.ty;
    }
}

}  // namespace engine
