// BoardDim: the board's dimming layer (see BoardDim.h).
#include "board/BoardDim.h"

#include "engine/nodes/LayerColor.h"
#include "engine/runtime/Director.h"
#include "widgets/BackdropCover.h"

// Sizes the layer to the window for layout and widens only its filled area to the backdrop's
// reach; a failed creation comes back null.
engine::LayerColor* BoardDim::create(engine::Color4B colour) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* layer = engine::LayerColor::create(colour, win.width, win.height);
    if (layer) layer->setFillArea(BackdropCover::coverArea(win));
    return layer;
}
