// Seeded random shot scenes (see RandomScenes.h).
#include "RandomScenes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace fighttest {

// Stops at the first sheet that fails, leaving the earlier ones in the cache. Needs the resource
// root and search path set, and must succeed before scenes are built, because sprites are created
// by frame name.
bool loadSheets() {
    for (const char* sheet : {"monsters.plist", "hud.plist", "items_city.plist", "items_graveyard.plist",
                              "items_carnival.plist", "items_hell.plist"}) {
        std::vector<std::string> frames = sheetFrames(sheet);
        if (frames.empty() || !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            logError("RandomScenes", "sheet %s did not load", sheet);
            return false;
        }
        // One frame is enough to reach the texture its sheet shares; the empty check above keeps
        // front() valid.
        SpriteFrame* any = SpriteFrameCache::getInstance()->getSpriteFrameByName(frames.front());
        if (!any) return false;
        any->getTexture()->setAliasTexParameters();
    }
    return true;
}

std::vector<std::string> sheetFrames(const std::string& plist) {
    std::vector<std::string> names = PropertyList::readDictionary(plist).dictForKey("frames").keys();
    // Sorted so that an index drawn from the seeded generator means the same frame whatever order
    // keys() returns.
    std::sort(names.begin(), names.end());
    return names;
}

RandomScenes::RandomScenes(unsigned seed, Size canvasPoints) : rng_(seed), canvas_(canvasPoints) {
    for (const std::string& f : sheetFrames("monsters.plist"))
        if (f.rfind("monsterEnergyBar", 0) != 0 && f.rfind("blood", 0) != 0) monsters_.push_back(f);
    for (const char* s :
         {"items_city.plist", "items_graveyard.plist", "items_carnival.plist", "items_hell.plist"})
        itemSheets_.push_back(sheetFrames(s));
}

Sprite* RandomScenes::place(Node* board, const std::string& frame) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(Vec2());
    board->addChild(s);
    return s;
}

// Each draw advances the one generator, so adding, removing or moving a draw changes the scenes
// that follow for a given seed.
RandomScene RandomScenes::next() {
    RandomScene scene;
    scene.board = Node::create();
    Node* board = scene.board.get();
    // One draw settles both picture and mode, so they always match: 0.5 gives bullet.png with
    // SingleTarget, 0.8 gives bulletExtendedA.png with Spread.
    float r = uniform(0, 1);
    const char* picture = r < 0.45f ? "bulletA.png" : r < 0.65f ? "bullet.png" : "bulletExtendedA.png";
    scene.mode = r < 0.65f ? ShotMode::SingleTarget : ShotMode::Spread;
    Vec2 cross(uniform(0, canvas_.width), uniform(0, canvas_.height));
    // Some shots are pushed to the left or top edge and partly past it; on a canvas 640 high, y
    // then runs from 610 to 650.
    if (chance(0.08f)) cross.x = uniform(-10, 30);
    if (chance(0.05f)) cross.y = uniform(canvas_.height - 30, canvas_.height + 10);
    scene.shot = place(board, picture);
    scene.shot->setAnchorPoint(Vec2(0.5f, 0.5f));
    scene.shot->setPosition(cross);
    scene.shot->setVisible(false);
    // Depth is the negated y, so what stands lower is drawn in front: y 100 gets -100, above y 300
    // with -300.
    board->reorderChild(scene.shot, int(-cross.y));

    // Scenery first, as the level sets it up; creatures arrive later.
    int itemCount = int(rng_() % 4);
    const std::vector<std::string>& sheet = itemSheets_[rng_() % itemSheets_.size()];
    for (int k = 0; k < itemCount; ++k) {
        Sprite* item = place(board, pick(sheet));
        Size size = item->getContentSize();
        Vec2 anchor = chance(0.5f) ? Vec2(0.5f, 0.5f) : Vec2(0, 0);
        item->setAnchorPoint(anchor);
        item->setScale(uniform(0.6f, 1.3f));
        item->setFlipX(chance(0.3f));
        if (chance(0.1f)) item->setRotation(uniform(-40, 40));
        // The anchor term keeps the shot on or near the item. For a width of 100 at scale 1 and a
        // draw of 0.5, the shot lies 50 from the left edge with the corner anchor, or 25 right of
        // the centre with the middle one.
        Vec2 at(cross.x - uniform(-0.2f, 1.f) * size.width * item->getScaleX() * (1 - anchor.x),
                cross.y - uniform(-0.2f, 1.f) * size.height * item->getScaleY() * (1 - anchor.y));
        item->setPosition(at);
        board->reorderChild(item, int(-at.y));
        scene.items.push_back(item);
    }
    // One to five bodies, never none, while scenery may be absent.
    int bodyCount = 1 + int(rng_() % 5);
    for (int k = 0; k < bodyCount; ++k) {
        Sprite* body = place(board, pick(monsters_));
        float scale = chance(0.2f) ? 1.f : uniform(0.6f, 1.5f);
        body->setScale(scale);
        body->setFlipX(chance(0.5f));
        body->setFlipY(chance(0.05f));
        if (chance(0.1f)) body->setOpacity(std::uint8_t(rng_() % 256));
        if (chance(0.1f))
            body->setColor(Color3B(std::uint8_t(rng_()), std::uint8_t(rng_()), std::uint8_t(rng_())));
        Size size = body->getContentSize();
        // Bodies keep the corner anchor from place(), so the draw is the shot's fraction across
        // the picture: below 0 or above 1 is a near miss, 0.5 its middle.
        Vec2 at(cross.x - uniform(-0.1f, 1.1f) * size.width * scale,
                cross.y - uniform(-0.1f, 1.1f) * size.height * scale);
        // Whole positions at scale 1 draw one texel per pixel (the renderer's snapped quads).
        if (scale == 1.f && chance(0.5f)) at = Vec2(std::round(at.x), std::round(at.y));
        body->setPosition(at);
        board->reorderChild(body, int(-at.y));
        if (chance(0.3f)) {
            // A showing health bar: black under red, below the foot line.
            for (Color3B tint : {Color3B(0, 0, 0), Color3B(200, 0, 0)}) {
                Sprite* bar = Sprite::createWithSpriteFrameName("monsterEnergyBar.png");
                bar->setAnchorPoint(Vec2(0, 1));
                bar->setPosition(Vec2(0, -10));
                bar->setColor(tint);
                // Measured in the body's unscaled size, since a child inherits its scale: a body
                // 80 wide, a bar 40 wide and a draw of 0.5 give 1. Each tint draws its own width.
                bar->setScaleX(size.width / bar->getContentSize().width * uniform(0.2f, 1.f));
                body->addChild(bar);
            }
        }
        // Kept in order of creation, which is not the drawing order set by depth.
        scene.bodies.push_back(body);
    }
    return scene;
}

}  // namespace fighttest
