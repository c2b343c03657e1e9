// BackButton: the corner back button (see BackButton.h).
#include "widgets/BackButton.h"

#include <utility>

#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"

namespace BackButton {

engine::Menu* addTopLeft(engine::Node* screen, engine::MenuItem::Callback callback, int z) {
    // The frames must be in the cache before the two sprites below ask for them by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");
    engine::MenuItemSprite* back = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("mnGoBack.png"),
        engine::Sprite::createWithSpriteFrameName("mnGoBackSelected.png"), std::move(callback));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size = back->getContentSize();
    engine::Menu* menu = engine::Menu::createWithItem(back);
    // Places the button's centre from the centred design's corner. On a 1136x640 canvas an 80x80
    // button gets x = 568 - 480 + 40 + 30 = 158 and y = 320 + 320 - 40 - 30 = 570.
    menu->setPosition(win.width / 2 - 480 + size.width / 2 + kEdgeMargin,
                      win.height / 2 + 320 - size.height / 2 - kEdgeMargin);
    screen->addChild(menu, z);
    return menu;
}

}  // namespace BackButton
