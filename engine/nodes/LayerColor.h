// LayerColor: a layer filled with one colour (pop-up dimmers, flashes,
// backgrounds). It is a full Layer (touch, keys) that also draws its content
// rectangle with the colour-only program.
//
// The colour is the node's colour and opacity (so TintTo and FadeTo work on
// it); the default blend is premultiplied alpha like every drawable.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Drawable.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer, public Drawable {
  public:
    static LayerColor* create();               // transparent black, canvas size
    static LayerColor* create(Color4B color);  // canvas size
    static LayerColor* create(Color4B color, float width, float height);

    LayerColor();
    bool init() override;
    virtual bool initWithColor(Color4B color);
    virtual bool initWithColor(Color4B color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // The rectangle the colour fills, in the layer's own coordinates. By
    // default (an empty rectangle) it is the content rectangle; a dimmer that
    // must reach past the canvas (a window wider than the canvas it keeps)
    // fills more while its children and touches keep the content rectangle.
    void setFillArea(Rect area) { fillArea_ = area; }
    Rect getFillArea() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    ShaderProgram* defaultShaderProgram() const override;

  private:
    Rect fillArea_;
};

}  // namespace engine
