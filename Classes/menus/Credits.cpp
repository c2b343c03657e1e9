// Credits: who made the game (see Credits.h).
#include "menus/Credits.h"

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackButton.h"
#include "widgets/BackdropCover.h"

using namespace engine;

namespace {
// Builds a screen from a centred backdrop, a back button and two text labels that share one anchor
// point, so the line breaks in the two texts alone decide which name lands under which title. The
// button and the back key both end in goBack, which builds the settings scene before it gives up
// anything of this one. Once that succeeds, left_ closes the way for further calls, the children
// go and the scene is replaced.
constexpr const char* kTag = "Credits";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr Color3B kTitleColour(255, 255, 0);
}  // namespace

// Line 0 is the first title; each name sits on the line after its title, and
// the song's entry takes the three lines under its title.
const char* const Credits::kNames =
    "\n"
    "The Hollowstrike team\n"
    "\n\n"
    "The Hollowstrike sound workshop\n"
    "\n\n"
    "The Hollowstrike art workshop\n"
    "\n\n"
    "\"Restless Conga\" - The Hollowstrike sound workshop\n"
    "Lettering: free fonts under the SIL Open Font License 1.1\n"
    "openfontlicense.org\n"
    "\n\n"
    "Everyone who plays until dawn";

Credits* Credits::create() {
    return createAutoreleased<Credits>();
}

Scene* Credits::scene() {
    return ScreenScene::create(ScreenId::Credits, create());
}

bool Credits::init() {
    if (!Layer::init()) return false;
    showBackground();
    showMenu();
    showText();
    setKeypadEnabled(true);
    return true;
}

void Credits::showBackground() {
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png");
}

void Credits::showMenu() {
    backMenu_ = BackButton::addTopLeft(this, [this](Ref* sender) { goBack(sender); });
}

void Credits::showText() {
    const Size win = Director::getInstance()->getWinSize();
    // The corner belongs to a 960x640 area centred in the window, not to the window itself. In a
    // 1136x640 window it is x = 568 + 480 - 20 = 1028 and y = 320 + 320 - 20 = 620.
    const Vec2 corner(win.width / 2 + 480 - kTextMargin, win.height / 2 + 320 - kTextMargin);
    titles_ = Label::create(LocalizedStrings::getLocalizedString("creditstitles"), "creditsFont.fnt", 0,
                            TextAlignment::Right);
    titles_->setAnchorPoint(Vec2(1, 1));
    titles_->setPosition(corner);
    titles_->setColor(kTitleColour);
    addChild(titles_);
    names_ = Label::create(kNames, "creditsFont.fnt", 0, TextAlignment::Right);
    names_->setAnchorPoint(Vec2(1, 1));
    names_->setPosition(corner);
    addChild(names_);
}

void Credits::goBack(Ref*) {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // A null result leaves left_ false and the children in place, so the player can press back
    // again.
    Scene* next = ScreenGraph::build(ScreenId::Settings);
    if (!next) {
        logWarning(kTag, "the settings screen is not available: staying on the credits");
        return;
    }
    left_ = true;
    // Holds the new scene through the purge until the director has been given it.
    RefPtr<Scene> keep(next);
    // The children go before the purge, so that this screen no longer holds their pictures when
    // unused ones are dropped. The member pointers do not own the children and are cleared with
    // them.
    removeAllChildren();
    backMenu_ = nullptr;
    titles_ = names_ = nullptr;
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}

void Credits::keyBackClicked() {
    goBack(nullptr);
}
