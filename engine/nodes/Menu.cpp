// Menu: touch handling and layout of menu items (see Menu.h).
#include "engine/nodes/Menu.h"

#include "engine/base/Create.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

// Turns touches on its MenuItem children into selection and activation. A claimed touch takes
// state_ from Waiting to TrackingTouch, moves shift selectedItem_ to whatever itemForTouch finds,
// and an end, a cancel or leaving the scene returns to Waiting. Moves, ends and cancels are
// ignored unless a touch is being tracked. Entering and leaving the scene also keeps MenuNavigator
// informed, and the align methods lay the children out around the menu's origin.
Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = createAutoreleased<Menu>();
    if (m && !m->initWithArray(items)) return nullptr;
    return m;
}

Menu::Menu() = default;

bool Menu::init() {
    return Layer::init();
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Size win = Director::getInstance()->getWinSize();
    // With the anchor ignored, the position places the menu's own origin. On a 960 x 640 canvas it
    // lies at (480, 320), so an item at (0, 0) appears in the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(win.width * 0.5f, win.height * 0.5f);
    // Rising z puts later items above earlier ones. A null entry uses up no number: {a, null, b}
    // gets z 0 and 1.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    setTouchEnabled(true);
    state_ = State::Waiting;
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kHandlerPriority, true);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    if (!touch) return nullptr;
    Vec2 location = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space lets the touch area follow its scale and rotation, which
        // MenuItem::rect() does not cover.
        Vec2 local = item->convertToNodeSpace(location);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (state_ != State::Waiting || !visible_ || !enabled_) return false;
    // visible_ tells only about the menu itself, so a hidden ancestor has to be looked for up the
    // parent chain.
    for (Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    state_ = State::TrackingTouch;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* current = itemForTouch(touch);
    // Also covers a finger that stays off the items, where both sides are null.
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (current) current->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    // State and selection are reset before the call-back runs, so if it removes the menu, onExit
    // finds no touch in progress. The local reference keeps the item alive meanwhile.
    state_ = State::Waiting;
    RefPtr<Menu> keep(this);  // the call-back may take the menu away
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        // Unselecting comes first because activate() may change what the item shows: a
        // MenuItemToggle moves on to its next sub-item, and the pressed look must leave the old
        // one.
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    state_ = State::Waiting;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    MenuNavigator::installFallback();
}

void Menu::onExit() {
    // Without this reset, a menu that left in mid-touch would come back in TrackingTouch and
    // refuse new touches in onTouchBegan.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
    }
    MenuNavigator::getInstance()->menuExited(this);
    Layer::onExit();
}

void Menu::showFocus(MenuItem* item, bool focused) {
    if (!item) return;
    if (focused)
        item->selected();
    else
        item->unselected();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    // Starting at -padding leaves one gap fewer than there are children. Heights 40 and 60 with
    // padding 5 total 105, so y starts at 52.5 and the centres land at 32.5 and -22.5, first child
    // on top. Hidden children take up room too. The positions are centres, which suits the items'
    // default anchor.
    float height = -padding;
    for (Node* c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height * 0.5f;
    for (Node* c : children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    float width = -padding;
    for (Node* c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    // Runs from the left edge rightwards: widths 40 and 60 with padding 5 start at -52.5 and give
    // centres -32.5 and 22.5.
    float x = -width * 0.5f;
    for (Node* c : children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w * 0.5f, 0);
        x += w + padding;
    }
}

}  // namespace engine
