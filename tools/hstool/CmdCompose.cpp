// compose SCENE OUT.png --resources DIR [--set HD|SD] [--size WxH] [--stage N] [--page N]
//
// Builds a typical screen from the built content with the engine's own nodes
// and renders it headless into a PNG, so the art can be reviewed as the game
// shows it (trimming, anchors, HD and SD scale, HUD alignment):
//   board   a stage background with scenery items and a mix of creatures,
//           placed by depth as on the game board (--stage 1-4)
//   hud     the board with the head-up display over it
//   dialog  the board with a level sentence, the player's face and its button
//   menu    the mode selection menu: backdrop, buttons and their captions
//   tutorial  a tutorial page (--page 1-4) over its mock-up of the HUD, so the
//           page's highlight can be checked against the control it points at
// The canvas is given in points (default 960x640, the layout size); layouts
// are centred on larger canvases as the game centres them. --set SD renders
// the SD pictures at half the pixels.
//
// A frame or font the scene needs but the tree lacks is named on stderr and
// makes the exit status 1 (the picture is still written).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "monsters/CreatureCatalogue.h"

namespace {

namespace fs = std::filesystem;
using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Filled by parseArgs(). The defaults here stand for options that are not given; scene, out and
// resources have no default, and parseArgs() refuses a command line that lacks one of them.
struct ComposeOptions {
    std::string scene, out, resources, set = "HD";
    // In points, not pixels: the SD set keeps the same canvas and run() halves the content scale
    // instead. parseArgs() keeps a given size between 480x320 and 4096x4096.
    float width = 960, height = 640;
    int stage = 1;
    int page = 1;
};

// One placed picture of a scene, in the 960 x 640 layout.
struct Placed {
    // The key of a frame in the sprite frame cache, extension included. sprite() looks it up, so
    // the sheet that holds it must have been loaded before.
    const char* frame;
    float x, y;
    float scale = 1;
};

// background and items are base names without an extension: board() appends ".plist" to get the
// sheets to load and ".png" to get the backdrop frame. The names inside the lists are complete
// frame names.
struct StageLook {
    const char* background;
    const char* items;
    // The y of an entry also decides its depth through depthZ(), so moving a picture up the board
    // also moves it behind its lower neighbours.
    std::vector<Placed> scenery;    // lower-left corners
    // The order matters. The entry at index 1 gets the blood splash, so a stage needs at least two
    // creatures, and the health bars go to alternate living creatures in this order.
    std::vector<Placed> creatures;  // lower-left corners (feet on y)
};

// Four boards, one per stage, with the creatures each stage brings.
const StageLook& stageLook(int stage) {
    // Built once, on the first call, and kept for the life of the program, so the reference
    // returned below stays valid.
    static const StageLook looks[4] = {
        {"background_01",
         "items_graveyard",
         {{"tombstone1.png", 90, 250},
          {"cross1.png", 300, 300},
          {"deadTree.png", 620, 330},
          {"tombstone3.png", 520, 150},
          {"fence.png", 40, 60},
          {"angelStatue.png", 800, 230}},
         {{"zombie3.png", 160, 280},
          {"zombieborn7.png", 400, 200},
          {"werewolf2.png", 250, 120},
          {"skeleton4.png", 600, 250},
          {"mhuman2.png", 700, 90},
          {"zombiedeath3.png", 470, 60},
          {"crisalida1.png", 880, 300}}},
        {"background_05",
         "items_city",
         {{"wreckedCar1.png", 40, 300},
          {"barrel.png", 420, 240},
          {"streetLamp.png", 760, 300},
          {"rubble.png", 600, 110},
          {"wheelchair.png", 250, 60}},
         {{"nurse2.png", 150, 200},
          {"deformed3.png", 330, 280},
          {"zombie6.png", 520, 170},
          {"fhuman4.png", 640, 260},
          {"bosszombie2.png", 700, 50},
          {"nursedeath2.png", 80, 60}}},
        {"background_09",
         "items_carnival",
         {{"booth.png", 620, 320},
          {"crate.png", 120, 220},
          {"carouselHorse.png", 440, 150},
          {"balloons.png", 860, 120},
          {"crucifix.png", 40, 280}},
         {{"clown3.png", 200, 90},
          {"contortionist9.png", 300, 260},
          {"deformed6.png", 560, 230},
          {"skeleton2.png", 700, 120},
          {"fhuman7.png", 470, 60},
          {"clowndeath2.png", 820, 300}}},
        {"background_13",
         "items_hell",
         {{"rock1.png", 60, 180},
          {"spikes.png", 380, 310},
          {"brazier.png", 560, 120},
          {"crucifix.png", 760, 260},
          {"skullPile.png", 240, 50}},
         {{"demon2.png", 150, 260},
          {"bosszombie5.png", 380, 110},
          {"werewolf4.png", 620, 250},
          {"demondeath4.png", 700, 60},
          {"zombie1.png", 50, 60},
          {"crisalida3.png", 860, 330}}},
    };
    // Maps stages 1 to 4 to indices 0 to 3. The mask keeps other numbers inside the table too: 5
    // gives index 0, and 0 gives -1 & 3 = 3.
    return looks[(stage - 1) & 3];
}

// Builds a scene as a node tree under one root, without drawing it. A sheet, frame or font that
// can't be found is put in missing_ and building goes on, so one pass gathers the gaps for run()
// to report. Because the helpers may return null for a picture, the scene methods test it before
// use and measure it through sizeOf(), which accepts null.
class SceneBuilder {
  public:
    // ox_ and oy_ centre the 960x640 layout on the canvas: 1280x720 gives 160 and 40, the default
    // size gives 0 and 0. A smaller canvas gives negative offsets (480x320 gives -240 and -160),
    // which crops the layout evenly on both sides.
    SceneBuilder(Size canvas) : canvas_(canvas), root_(Node::create()) {
        root_->setContentSize(canvas);
        ox_ = (canvas.width - 960) / 2;
        oy_ = (canvas.height - 640) / 2;
    }

    // The builder keeps ownership, so the pointer must not be used after the builder is gone.
    Node* root() const { return root_.get(); }
    // A set, so a frame asked for by several pictures is reported once, and the names come out
    // sorted.
    const std::set<std::string>& missing() const { return missing_; }

    // Fills the root with z values taken from the layout's y, which are negative for everything
    // standing on the field. That leaves the positive range free for hud() (100) and dialog()
    // (2000), which draw over the board.
    void board(int stage) {
        const StageLook& look = stageLook(stage);
        // The sheets are loaded before the first sprite is made, because sprite() finds only
        // frames that are already in the cache.
        sheet(std::string(look.background) + ".plist");
        sheet(std::string(look.items) + ".plist");
        // which creature each frame shows, its sheet and whether it has a bar, as the catalogue says
        const CreatureCatalogue creatures = CreatureCatalogue::loadFile();
        // Finds the kind that owns a frame by searching the frame lists in catalogue order; the
        // first match wins, and null means that no kind lists it. The list is held in a local so
        // that begin() and end() belong to the same vector.
        auto kindOf = [&](const std::string& frame) -> const CreatureKind* {
            for (const CreatureKind& kind : creatures.kinds()) {
                const std::vector<std::string> frames = kind.allFrames();
                if (std::find(frames.begin(), frames.end(), frame) != frames.end()) return &kind;
            }
            return nullptr;
        };
        // Loads the sheets of the whole catalogue, not just those this stage shows, so a creature
        // sheet that can't be loaded is reported whichever stage is drawn.
        for (const CreatureKind& kind : creatures.kinds()) sheet(kind.sheet + ".plist");
        sheet("monsters.plist");  // blood and the health bar
        sheet("specialWeapons.plist");
        // The largest y in use on the field is 380, which gives z -380, so -1000 keeps the
        // backdrop behind everything else.
        sprite(std::string(look.background) + ".png", centre(), {0.5f, 0.5f}, -1000);
        for (const Placed& p : look.scenery) {
            // The depth comes from the layout's y before the canvas offset is added, so the
            // drawing order is the same on every canvas size. A tree at y 330 gets z -330 and is
            // covered by a fence at y 60 with z -60.
            Sprite* item = sprite(p.frame, layout(p.x, p.y), {0, 0}, depthZ(p.y));
            // The crucifix gets a body hung on it as a child, so the two move and sort as one
            // item. p.frame is wrapped in a string to compare the text rather than the pointers.
            if (item && std::string(p.frame) == "crucifix.png") {
                sprite("hellbody2.png", {0, 0}, {0, 0}, 1, item);
            }
        }
        // Counts the living creatures whose kind has a health bar. It picks which of them show one
        // and also varies how full it is.
        int index = 0;
        for (const Placed& p : look.creatures) {
            Sprite* body = sprite(p.frame, layout(p.x, p.y), {0, 0}, depthZ(p.y));
            const CreatureKind* kind = kindOf(p.frame);
            // The picture stays on the board without a bar, but the entry in missing_ makes the
            // exit status 1, so a frame name that has drifted from the catalogue is noticed.
            if (!kind) {
                missing_.insert(std::string(p.frame) + " (in no kind of " + CreatureCatalogue::kFileName +
                                ")");
                continue;
            }
            const CreatureAnimation* death = kind->animation("death");
            // A creature is dying when the frame shown belongs to its kind's death animation; a
            // kind without such an animation is never dying here.
            const bool dying = death && std::find(death->frames.begin(), death->frames.end(), p.frame) !=
                                            death->frames.end();
            // The index moves on only when the tests before it pass, and the health is computed
            // after the increment. The first candidate gets a bar at 0.35 + 0.2 * 1 = 0.55, the
            // second none, the third 0.35 + 0 = 0.35, the fourth none and the fifth 0.35 + 0.2 * 2
            // = 0.75.
            if (body && kind->healthBar && !dying && index++ % 2 == 0)
                healthBar(body, 0.35f + 0.2f * float(index % 3));
        }
        // a splash of blood on the second creature, a flame or the rune per stage
        const Placed& hit = look.creatures[1];
        // One step in front of the creature it hits: in stage 1 that creature stands at y 200 with
        // z -200, so the blood gets -199 and is still covered by whatever stands clearly lower.
        Sprite* blood =
            sprite("blood4.png", layout(hit.x + 30, hit.y + 60), {0.148f, 0.18f}, depthZ(hit.y) + 1);
        if (blood) blood->setRotation(-50);
        if (stage == 3) {
            // z -999 puts the rune straight on the backdrop at -1000 and under the scenery and
            // creatures, like a mark on the ground.
            Sprite* rune = sprite("rune.png", centre(), {0.5f, 0.5f}, -999);
            if (rune) rune->setColor(Color3B(255, 0, 0));
        }
        // Anchored at the middle of its bottom edge, so y 200 is the foot of the flame, and the
        // same 200 is used for its depth.
        if (stage == 4 || stage == 2) sprite("fire2.png", layout(470, 200), {0.5f, 0}, depthZ(200));
        // Scenery and creatures of this stage stand at y 300 or lower, so a depth taken from 380
        // puts the explosion behind them.
        if (stage == 2) sprite("explosion5.png", layout(300, 380), {0.5f, 0.5f}, depthZ(380));
    }

    // Works from the canvas edges instead of layout(), so the controls stay in the corners on
    // larger canvases. Positions are chained, each control taking its place from the size of its
    // neighbour: pause, weapon mask, special mask along the top, and shoot, weapon, skill along
    // the bottom. A picture that isn't found counts as size zero, so the row closes up and the
    // rest is still drawn.
    void hud() {
        sheet("hud.plist");
        sheet("menus.plist");
        Node* display = Node::create();
        root_->addChild(display, 100);
        // The display draws its pictures through one batch of the HUD page:
        // a frame from another page would be refused there.
        Node* batch = engine::SpriteBatchNode::create("hud.pvr.ccz", 29);
        // A plain node stands in for the batch, so the code below can go on adding children
        // without testing for it.
        if (!batch) {
            missing_.insert("hud.pvr.ccz");
            batch = Node::create();
        }
        // The z values of 999 and 1000 used inside the batch order its own children only. Against
        // the pause button, the labels and the info box, which sit on display at z 11, the whole
        // batch counts as 10 and is drawn first.
        display->addChild(batch, 10);
        const float W = canvas_.width, H = canvas_.height;

        // Made at the origin and moved afterwards, because its place depends on its own size. The
        // other controls set against the right edge are handled the same way.
        Sprite* pause = sprite("mnPause.png", {0, 0}, {0, 0}, 11, display);
        const Size ps = sizeOf(pause);
        // The lower-left corner of the pause button, 10 points from the right edge and 20 from the
        // top. A 60x60 picture on a 960x640 canvas gives (890, 560). P.y is also the base line of
        // the weapon masks and the life bar.
        const Vec2 P(W - ps.width - 10, H - ps.height - 20);
        if (pause) pause->setPosition(P);

        Sprite* mask = sprite("normalWeaponMask.png", {0, 0}, {0, 0}, 1000, batch);
        // With P.x at 890 and a mask 100 wide this gives 890 - 100 - 10 = 780, leaving a gap of 10
        // points to the pause button.
        const Vec2 maskAt(P.x - sizeOf(mask).width - 10, P.y);
        if (mask) mask->setPosition(maskAt);
        // Anchored at its top-left corner and one z step below the mask, so the mask's frame is
        // drawn over the bar.
        Sprite* reload =
            sprite("reloadBar.png", {maskAt.x + 5, maskAt.y + sizeOf(mask).height - 10}, {0, 1}, 999, batch);
        if (reload) reload->setColor(Color3B(0, 195, 0));

        Sprite* special = sprite("specialWeaponMask.png", {0, 0}, {0, 0}, 1000, batch);
        const Vec2 specialAt(maskAt.x - sizeOf(special).width - 10, P.y);
        if (special) special->setPosition(specialAt);
        Sprite* specialBar =
            sprite("reloadBar.png", {specialAt.x + 5, specialAt.y + sizeOf(special).height - 10}, {0, 1}, 999,
                   batch);
        if (specialBar) {
            specialBar->setColor(Color3B(0, 195, 0));
            // Scaling keeps the left end in place because the anchor's x is 0: a bar 100 wide
            // shows its first 60 points.
            specialBar->setScaleX(0.6f);  // reloading
        }
        // Centred at three quarters of the mask's width and half its height. It goes on display,
        // not in the batch, since a label draws from its font's texture.
        label("3", "dialogsFont.fnt",
              {specialAt.x + sizeOf(special).width * 0.75f, specialAt.y + sizeOf(special).height * 0.5f},
              {0.5f, 0.5f}, 11, display);

        Sprite* lifeMask = sprite("lifeMask.png", {10, P.y}, {0, 0}, 1000, batch);
        // Hung from the top edge of the life mask by its top-left corner, and drawn under it. The
        // scale below therefore shortens the bar from the right, to 70% of its width.
        Sprite* life = sprite("life.png", {15, P.y + sizeOf(lifeMask).height}, {0, 1}, 999, batch);
        if (life) life->setScaleX(0.7f);

        Sprite* pad = sprite("controlPad.png", {20, 20}, {0, 0}, 1000, batch);
        Sprite* shoot = sprite("shootButton.png", {0, 20}, {0, 0}, 1000, batch);
        // Right to left along the bottom: with a shoot button 100 wide on a 960 canvas this x is
        // 850, and a weapon button 80 wide then starts at 850 - 80 - 10 = 760.
        const Vec2 shootAt(W - sizeOf(shoot).width - 10, 20);
        if (shoot) shoot->setPosition(shootAt);
        Sprite* weapon = sprite("shootSpecialWeaponButton.png", {0, 20}, {0, 0}, 1000, batch);
        const Vec2 weaponAt(shootAt.x - sizeOf(weapon).width - 10, 20);
        if (weapon) weapon->setPosition(weaponAt);
        Sprite* skill = sprite("shootSpecialSkillButtonDisabled.png", {0, 20}, {0, 0}, 1000, batch);
        if (skill) skill->setPosition(Vec2(weaponAt.x - sizeOf(skill).width - 10, 20));

        // the status label in its container, right of the pad
        Sprite* info =
            sprite("infoMask.png", {20 + sizeOf(pad).width + 10, shootAt.y + sizeOf(shoot).height * 0.5f},
                   {0, 0.5f}, 11, display);
        // The text is a child of the box, so its position counts from the box's lower-left corner:
        // 15 points in and halfway up.
        if (info) {
            Label* text = label("Monsters left: 23", "dialogsFont.fnt", {15, sizeOf(info).height / 2},
                                {0, 0.5f}, 1, info);
            // 30 is the 15-point margin on both sides: a box 200 wide leaves 170 for the text, and
            // a longer text is shrunk to that.
            fitLabel(text, sizeOf(info).width - 30);
        }

        sprite("crosshair.png", {W * 0.55f, H * 0.5f}, {0.5f, 0.5f}, 100, batch);
        // a blood stain on the screen and the shake hint that comes with it
        Sprite* stain = sprite("bloodspot2.png", {W * 0.3f, H * 0.62f}, {0.5f, 0.5f}, 500, batch);
        if (stain) stain->setRotation(35);
        // The anchor's y of -0.5 lies half a picture height below the picture's bottom edge.
        // Before the rotation, a hint 100 high therefore starts 50 points above the middle of the
        // screen. z 501 keeps it over the stain at 500.
        Sprite* hint = sprite("iphone.png", {W / 2, H / 2}, {0.5f, -0.5f}, 501, batch);
        if (hint) hint->setRotation(-30);
    }

    // Expects the board to be in the root already; it covers it with a dimming layer and puts the
    // face, text and button on that layer, so they share its z of 2000.
    void dialog() {
        sheet("faces.plist");
        sheet("menus.plist");
        const float W = canvas_.width, H = canvas_.height;
        // An alpha of 150 out of 255 covers about 59%, so the board stays visible but dim.
        engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), W, H);
        root_->addChild(overlay, 2000);
        Sprite* face = sprite("playerFace.png", {25, H - 25}, {0, 1}, 0, overlay);
        const float faceWidth = sizeOf(face).width;
        // The text starts 50 points after the face's width and is wrapped so that it ends 25
        // points from the right edge. With a face 200 wide on a 960 canvas it starts at 250 and is
        // 960 - 75 - 200 = 685 wide, which ends at 935.
        label(
            "¡Cuidado! Los muertos salen de la tierra del cementerio. Dispárales antes de que lleguen "
            "a la verja… ¿Preparado? «Ni un paso atrás», diría el abuelo.",
            "dialogsFont.fnt", {faceWidth + 50, H - 25}, {0, 1}, 0, overlay, W - 75 - faceWidth);
        // The button is anchored at its centre, so half its width plus 30 leaves a 30-point margin
        // on the right. A y equal to its full height leaves half a height free below it.
        button("menuButton.png", "CONTINUE", "buttonsFont.fnt", {0, 0}, overlay,
               [&](Sprite* b) { b->setPosition(Vec2(W - sizeOf(b).width / 2 - 30, sizeOf(b).height)); });
    }

    // Positions are taken from the centre plus or minus 480 and 320, the edges of the 960x640
    // layout, so on a larger canvas the menu stays together in the middle instead of spreading to
    // the corners.
    void menu() {
        sheet("selectStage.plist");
        sheet("menus.plist");
        const Vec2 c = centre();
        sprite("selectStage.png", c, {0.5f, 0.5f}, 0);
        Sprite* back = sprite("mnGoBack.png", c, {0.5f, 0.5f}, 1);
        // Top-left corner of the layout with a 30-point margin. On a 1280x720 canvas the layout
        // starts at x 640 - 480 = 160, so a button 80 wide is centred at 160 + 40 + 30 = 230 and
        // its left edge is at 190.
        if (back)
            back->setPosition(
                Vec2(c.x - 480 + sizeOf(back).width / 2 + 30, c.y + 320 - sizeOf(back).height / 2 - 30));
        button("menuButton.png", "ARMORY", "buttonsFont.fnt", c, root_.get(), [&](Sprite* b) {
            b->setPosition(Vec2(c.x + 480 - sizeOf(b).width / 2 - 30, c.y + 320 - sizeOf(b).height / 2 - 30));
        });
        button("menuButton.png", "TUTORIAL", "buttonsFont.fnt", c, root_.get(),
               [&](Sprite* b) { b->setPosition(Vec2(c.x, c.y + 320 - sizeOf(b).height / 2 - 30)); });
        // three big buttons stacked 30 points apart, the stack centred; the
        // second one shown pressed
        const char* captions[] = {"NORMAL MODE", "ENDLESS MODE", "GET COINS"};
        for (int i = 0; i < 3; ++i) {
            button(i == 1 ? "menuButtonBigSelected.png" : "menuButtonBig.png", captions[i],
                   "buttonsBigFont.fnt", c, root_.get(), [&](Sprite* b) {
                       const float h = sizeOf(b).height;
                       // The factor is 1, 0 and -1 from top to bottom. With buttons 100 high the
                       // centres lie 130 above, on and 130 below the middle, which leaves gaps of
                       // 30. The pressed middle button has factor 0, so its own height doesn't
                       // move it.
                       b->setPosition(Vec2(c.x, c.y + (1 - i) * (h + 30)));
                   });
        }
    }

    // page must be 1 to 4, since it indexes the captions unchecked; parseArgs() lets no other
    // value through.
    void tutorial(int page) {
        sheet("background_01.plist");
        sheet("tutorial.plist");
        sheet("hud.plist");
        sheet("menus.plist");
        const float W = canvas_.width, H = canvas_.height;
        sprite("background_01.png", centre(), {0.5f, 0.5f}, -1000);
        // The mock-up sits at z 10 between the backdrop and the page picture at 20, so the page's
        // highlight is drawn over the controls whatever z they have among themselves.
        Node* mockup = Node::create();
        root_->addChild(mockup, 10);
        // the pause button is only measured
        const Size ps = frameSize("mnPause.png");
        // The same formula as in hud(), so the weapon mask and life bar here land where the
        // display puts them. Changing one without the other would make the page's highlight miss.
        const Vec2 P(W - ps.width - 10, H - ps.height - 20);
        Sprite* mask = sprite("normalWeaponMask.png", {0, P.y}, {0, 0}, 1000, mockup);
        if (mask) mask->setPositionX(P.x - sizeOf(mask).width - 10);
        Sprite* reload = sprite("reloadBar.png", {0, 0}, {0, 1}, 999, mockup);
        if (reload && mask) {
            reload->setPosition(Vec2(mask->getPositionX() + 5, P.y + sizeOf(mask).height - 10));
            reload->setColor(Color3B(0, 195, 0));
        }
        Sprite* lifeMask = sprite("lifeMask.png", {10, P.y}, {0, 0}, 1000, mockup);
        sprite("life.png", {15, P.y + sizeOf(lifeMask).height}, {0, 1}, 999, mockup);
        sprite("controlPad.png", {20, 20}, {0, 0}, 1000, mockup);
        Sprite* shoot = sprite("shootButton.png", {0, 20}, {0, 0}, 1000, mockup);
        if (shoot) shoot->setPositionX(W - sizeOf(shoot).width - 20);

        // button() adds its picture at z 5, so the mock-up, the page picture and the caption are
        // drawn over it wherever they overlap.
        button("menuButton.png", "Continuar", "buttonsFont.fnt", centre(), root_.get(),
               [&](Sprite* b) { b->setPosition(Vec2(W / 2, sizeOf(b).height)); });
        static const char* const captions[] = {
            "Este es el pad de control.\nDesliza el pulgar sobre él para\ncontrolar el punto de mira.",
            "Aquesta és la teva barra de vida.",
            "Este es tu botón de acción.\nPúlsalo para disparar a los enemigos.",
            "Every shot you make, your weapon\nwill reload. This bar indicates\nwhen you can fire again."};
        const std::string picture = "tutorial" + std::to_string(page) + ".png";
        sprite(picture, centre(), {0.5f, 0.5f}, 20);
        Label* caption =
            label(captions[page - 1], "dialogsFont.fnt", centre(), {0.5f, 0.5f}, 21, root_.get());
        // label() makes left-aligned text, and these captions carry their own line breaks, so the
        // lines are centred against each other here.
        if (caption) caption->setAlignment(engine::TextAlignment::Center);
    }

  private:
    // Measures a picture without adding it to the scene. It returns the untrimmed size, so the
    // result doesn't depend on how tightly the sheet was packed, and records an unknown frame as
    // sprite() does.
    Size frameSize(const std::string& frame) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        if (!f) missing_.insert(frame);
        return f ? f->getOriginalSize() : Size();
    }

    Vec2 centre() const { return Vec2(canvas_.width / 2, canvas_.height / 2); }
    // Turns a layout position into a canvas position: on a 1280x720 canvas (100, 50) becomes (260,
    // 90).
    Vec2 layout(float x, float y) const { return Vec2(x + ox_, y + oy_); }
    // Field sprites draw what stands lower in front.
    static int depthZ(float y) { return -int(y); }
    // Accepts null and then gives an empty size, which lets the position sums run on when a
    // picture was not found.
    static Size sizeOf(Node* n) { return n ? n->getContentSize() : Size(); }

    void sheet(const std::string& plist) {
        // A failed load is noted and building goes on; frames that the sheet should have supplied
        // are then noted one by one by sprite().
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) missing_.insert(plist);
    }

    // Returns null for a frame that isn't in the cache, after noting it, so callers must test the
    // result before using it. Without a parent the sprite goes straight under the root. The parent
    // holds the sprite, and callers don't release it.
    Sprite* sprite(const std::string& frame, Vec2 at, Vec2 anchor, int z, Node* parent = nullptr) {
        if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
            missing_.insert(frame);
            return nullptr;
        }
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        (parent ? parent : root_.get())->addChild(s, z);
        return s;
    }

    // Like sprite(), returns null when the font file isn't there. The dialog passes a width to
    // wrap at; the other captions use 0.
    Label* label(const std::string& text, const std::string& font, Vec2 at, Vec2 anchor, int z, Node* parent,
                 float width = 0) {
        if (!engine::FileUtils::getInstance()->isFileExist(font)) {
            missing_.insert(font);
            return nullptr;
        }
        Label* l = Label::create(text, font, width, engine::TextAlignment::Left);
        l->setAnchorPoint(anchor);
        l->setPosition(at);
        parent->addChild(l, z);
        return l;
    }

    // A caption scaled down to fit, as the game's button captions are.
    static void fitLabel(Label* l, float width) {
        // Shrinks and never enlarges: a caption 300 wide in 170 points is scaled to about 0.57.
        // The test for a positive width keeps a box narrower than its margins from giving a zero
        // or negative scale.
        if (l && l->getContentSize().width > width && width > 0)
            l->setScale(width / l->getContentSize().width);
    }

    // A button picture with its caption centred between 15-point margins.
    template <class Place>
    void button(const std::string& frame, const std::string& caption, const std::string& font, Vec2 at,
                Node* parent, Place place) {
        Sprite* b = sprite(frame, at, {0.5f, 0.5f}, 5, parent);
        // Without the picture neither place nor the caption is reached, so the lambdas passed in
        // may use their sprite untested.
        if (!b) return;
        place(b);
        // The caption is a child placed at the middle of the button, so it follows wherever place
        // has put it.
        Label* l = label(caption, font, {sizeOf(b).width / 2, sizeOf(b).height / 2}, {0.5f, 0.5f}, 1, b);
        fitLabel(l, sizeOf(b).width - 30);
    }

    // Draws the bar as two copies of one picture hung 10 points below the creature: a black one at
    // full width and a red one shortened to the health, both starting at the left.
    void healthBar(Sprite* body, float health) {
        const Size bodySize = body->getContentSize();
        Sprite* back = sprite("monsterEnergyBar.png", {0, -10}, {0, 1}, 0, body);
        // Both copies have z 0, so the red one relies on being added second to be drawn over the
        // black one.
        Sprite* bar = sprite("monsterEnergyBar.png", {0, -10}, {0, 1}, 0, body);
        if (!back || !bar) return;
        // Stretches the bar to the creature's width: a body 120 wide and a bar 60 wide give 2. At
        // health 0.55 the red copy is scaled by 1.1 and covers 66 of the 120 points.
        const float scale = bodySize.width / back->getContentSize().width;
        back->setColor(Color3B(0, 0, 0));
        back->setScaleX(scale);
        bar->setColor(Color3B(200, 0, 0));
        bar->setScaleX(scale * health);
    }

    Size canvas_;
    // This reference keeps the tree alive while it is built and drawn.
    engine::RefPtr<Node> root_;
    float ox_ = 0, oy_ = 0;
    std::set<std::string> missing_;
};

// Returns false at the first argument it can't accept; o may be partly filled by then, so it must
// not be used. Options may stand before, between or after the two positional arguments, and a
// repeated option takes its last value.
bool parseArgs(const std::vector<std::string>& args, ComposeOptions& o) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it again as an
        // option or a file name. A value that is absent or empty is refused.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--set") {
            if (!value(o.set) || (o.set != "HD" && o.set != "SD")) return false;
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "960x640" converts two items and passes,
            // "960x640px" converts three and "960" one, and both are refused. The limits are
            // tested after the scan has succeeded.
            if (!value(text) || std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 480 ||
                h < 320 || w > 4096 || h > 4096) {
                return false;
            }
            o.width = float(w);
            o.height = float(h);
        } else if (a == "--stage") {
            // Exactly one character is accepted, so "10" and "04" are refused along with letters.
            if (!value(text) || text.size() != 1 || text[0] < '1' || text[0] > '4') return false;
            o.stage = text[0] - '0';
        } else if (a == "--page") {
            if (!value(text) || text.size() != 1 || text[0] < '1' || text[0] > '4') return false;
            o.page = text[0] - '0';
        } else if (a.rfind("--", 0) == 0) {
            // An unknown option is refused here instead of being taken for the scene or output
            // name.
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2 || o.resources.empty()) return false;
    o.scene = positional[0];
    o.out = positional[1];
    return o.scene == "board" || o.scene == "hud" || o.scene == "dialog" || o.scene == "menu" ||
           o.scene == "tutorial";
}

// Declared ahead because the two need each other: command stores the address of run(), and run()
// calls command.usageError().
int run(const std::vector<std::string>& args);
const hstool::Command command(
    "compose", "SCENE OUT.png --resources DIR [--set HD|SD] [--size WxH] [--stage N] [--page N]",
    "render a typical screen (board, hud, dialog, menu, tutorial) from built content, "
    "headless",
    &run);

int run(const std::vector<std::string>& args) {
    ComposeOptions o;
    if (!parseArgs(args, o)) return command.usageError();
    // The overloads taking an error code report a file system failure as a false result instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_directory(fs::path(o.resources) / o.set, ec)) {
        std::fprintf(stderr, "compose: %s has no %s folder\n", o.resources.c_str(), o.set.c_str());
        return 1;
    }

    // The picture is drawn into a render texture, so the window can be tiny and hidden; it is
    // there to provide a GL context.
    engine::GLContext::Options gl;
    gl.title = "compose";
    gl.width = 16;
    gl.height = 16;
    gl.hidden = true;
    if (!std::getenv("SDL_VIDEODRIVER")) gl.videoDriver = "offscreen";  // a picture, never a window
    // Held until run() returns, so it outlives the builder, the render texture and the cache
    // clearing below, which release GL objects and need a live context.
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(gl);
    if (!context) {
        std::fprintf(stderr, "compose: no GL ES 2 context (see the log above)\n");
        return 1;
    }

    const float scale = o.set == "SD" ? 0.5f : 1.f;
    engine::Director* director = engine::Director::getInstance();
    // Set before sheets are loaded and nodes built, since sizes in points depend on it.
    director->setContentScaleFactor(scale);
    director->setWinSize(Size(o.width, o.height));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(o.resources, ec).string());
    files->setSearchPaths({o.set, "Shaders"});

    // Copied out of the builder, which is destroyed at the end of the block, so the names can be
    // printed after the clean-up.
    std::set<std::string> missing;
    bool written = false;
    {
        // The block ends the life of the builder and the render texture before the caches are
        // emptied and the pool is drained.
        SceneBuilder builder(Size(o.width, o.height));
        if (o.scene == "board" || o.scene == "hud" || o.scene == "dialog") builder.board(o.stage);
        if (o.scene == "hud") builder.hud();
        if (o.scene == "dialog") builder.dialog();
        if (o.scene == "menu") builder.menu();
        if (o.scene == "tutorial") builder.tutorial(o.page);
        missing = builder.missing();

        // Created in points; the pixel size is asked back from the target afterwards. With the SD
        // set a 960x640 canvas is meant to give 480x320 pixels.
        engine::RefPtr<engine::RenderTexture> target =
            engine::RenderTexture::create(int(o.width), int(o.height));
        std::vector<std::uint8_t> pixels;
        if (target) {
            target->beginWithClear(0, 0, 0, 1);
            target->visit(builder.root());
            // The pixels are read before end(), while the target is still the one being drawn to.
            // The rectangle is in pixels, not points.
            target->readPixels(
                engine::Rect(0, 0, float(target->getPixelsWide()), float(target->getPixelsHigh())), pixels);
            target->end();
            // An empty buffer means that the read failed, and then no file is written.
            written =
                !pixels.empty() && engine::PngWriter::write(o.out, pixels.data(), target->getPixelsWide(),
                                                            target->getPixelsHigh(), true, false);
        }
        if (written) {
            std::printf("%s: %s (%s), %dx%d pixels\n", o.out.c_str(), o.scene.c_str(), o.set.c_str(),
                        target->getPixelsWide(), target->getPixelsHigh());
        }
    }
    // Frames go before the textures they refer to, and the pool is drained last to let go of
    // objects still waiting in it. All this happens before the GL context is destroyed.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    if (!written) {
        std::fprintf(stderr, "compose: %s could not be rendered or written\n", o.out.c_str());
        return 1;
    }
    for (const std::string& name : missing)
        std::fprintf(stderr, "compose: %s: missing from the tree\n", name.c_str());
    return missing.empty() ? 0 : 1;
}

}  // namespace
