// MenuNavigator: focus, direction search and activation for keys and pads
// (see MenuNavigator.h).
#include "engine/nodes/MenuNavigator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/ControlInput.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr float kEpsilon = 0.01f;
// How much a sideways gap costs against distance in the pressed direction:
// an item in line a little further away beats one that is off to the side.
constexpr float kSidewaysWeight = 3.f;

TouchDispatcher* touches() {
    return Director::getInstance()->getTouchDispatcher();
}

bool usable(const Menu* menu, const MenuItem* item) {
    return item && item->getParent() == menu && item->isVisible() && item->isEnabled();
}

MenuItem* firstItem(const Menu* menu) {
    for (Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (usable(menu, item)) return item;
    }
    return nullptr;
}

// Menus in the order they are drawn (children below z 0 before their parent).
void collectMenus(Node* node, std::vector<Menu*>& out) {
    if (!node->isVisible()) return;
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectMenus(children[i], out);
    if (auto* menu = dynamic_cast<Menu*>(node)) out.push_back(menu);
    for (; i < children.size(); ++i) collectMenus(children[i], out);
}

bool takesKeys(const Menu* menu) {
    return menu->isRunning() && menu->isEnabled() && firstItem(menu);
}

// The layer a menu belongs to: its nearest Layer ancestor, else the root.
const Node* ownerLayer(const Menu* menu) {
    const Node* node = menu->getParent();
    const Node* root = menu;
    for (; node; node = node->getParent()) {
        if (dynamic_cast<const Layer*>(node)) return node;
        root = node;
    }
    return root;
}

// The front-most menu that takes keys and the others of its layer, in
// drawing order.
std::vector<Menu*> focusGroup() {
    std::vector<Menu*> group;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || !scene->isRunning()) return group;
    std::vector<Menu*> menus;
    collectMenus(scene, menus);
    const Node* owner = nullptr;
    for (auto it = menus.rbegin(); it != menus.rend() && !owner; ++it)
        if (takesKeys(*it)) owner = ownerLayer(*it);
    if (!owner) return group;
    for (Menu* menu : menus)
        if (takesKeys(menu) && ownerLayer(menu) == owner) group.push_back(menu);
    return group;
}

Rect worldRect(const Node* node) {
    Size s = node->getContentSize();
    return node->nodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

struct Span {
    float lo, hi;
    float mid() const { return (lo + hi) * 0.5f; }
    float length() const { return hi - lo; }
};

// The rectangle's extent along the direction (growing the way it points)
// and across it.
void project(const Rect& r, MenuNavigator::Direction d, Span& along, Span& across) {
    using D = MenuNavigator::Direction;
    Span x{r.minX(), r.maxX()}, y{r.minY(), r.maxY()};
    switch (d) {
        case D::Right:
            along = x;
            across = y;
            break;
        case D::Left:
            along = {-x.hi, -x.lo};
            across = y;
            break;
        case D::Up:
            along = y;
            across = x;
            break;
        case D::Down:
            along = {-y.hi, -y.lo};
            across = x;
            break;
    }
}

struct Candidate {
    Menu* menu = nullptr;
    MenuItem* item = nullptr;
};

// The nearest usable item of the group lying in the direction from `from`.
Candidate neighbour(const std::vector<Menu*>& group, const MenuItem* from, MenuNavigator::Direction d) {
    Span fromAlong, fromAcross;
    project(worldRect(from), d, fromAlong, fromAcross);
    Candidate best;
    float bestScore = std::numeric_limits<float>::max(), bestOffset = 0.f;
    for (Menu* menu : group)
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item == from || !usable(menu, item)) continue;
            Span along, across;
            project(worldRect(item), d, along, across);
            // In the direction: its centre is further that way, and it does not
            // mostly overlap the focus along the way (a wider button below a
            // left-aligned one is not to its right).
            if (along.mid() <= fromAlong.mid() + kEpsilon) continue;
            float overlap = fromAlong.hi - along.lo;
            if (overlap > 0.5f * std::min(fromAlong.length(), along.length()) + kEpsilon) continue;
            float gap = std::max(0.f, along.lo - fromAlong.hi);
            float sideways = std::max(0.f, std::max(across.lo - fromAcross.hi, fromAcross.lo - across.hi));
            float score = gap + kSidewaysWeight * sideways;
            float offset = std::fabs(across.mid() - fromAcross.mid());
            if (!best.item || score < bestScore - kEpsilon ||
                (score < bestScore + kEpsilon && offset < bestOffset - kEpsilon)) {
                best = {menu, item};
                bestScore = score;
                bestOffset = offset;
            }
        }
    return best;
}

}  // namespace

MenuNavigator* MenuNavigator::getInstance() {
    // Never destroyed, like the director whose dispatcher may still list it.
    static MenuNavigator* instance = new MenuNavigator();
    return instance;
}

void MenuNavigator::installFallback() {
    if (ControlInput::hasFallback()) return;
    MenuNavigator* navigator = getInstance();
    ControlInput::setFallback(
        [navigator](const ControlEvent& event) { return navigator->handleControl(event); });
}

void MenuNavigator::setFocus(Menu* menu, MenuItem* item, bool fromPointer) {
    focusFromPointer_ = fromPointer;
    if (menu == menu_.get() && item == item_.get()) return;
    RefPtr<Menu> oldMenu = menu_;
    RefPtr<MenuItem> oldItem = item_;
    menu_ = menu;
    item_ = item;
    if (oldMenu && oldItem) oldMenu->showFocus(oldItem.get(), false);
    if (menu && item) {
        menu->showFocus(item, true);
        if (!touches()->isRegistered(this))
            touches()->addTargetedDelegate(this, std::numeric_limits<int>::min(), false);
    } else {
        touches()->removeDelegate(this);
    }
}

void MenuNavigator::clearFocus() {
    setFocus(nullptr, nullptr);
}

void MenuNavigator::menuExited(Menu* menu) {
    if (menu && menu == menu_.get()) clearFocus();
}

bool MenuNavigator::onTouchBegan(Touch*) {
    clearFocus();
    return false;
}

std::vector<Menu*> MenuNavigator::prepare(bool& fresh) {
    fresh = false;
    if (touches()->activeTouchCount() > 0) return {};
    std::vector<Menu*> group = focusGroup();
    if (group.empty()) {
        clearFocus();
        return group;
    }
    bool inGroup = std::find(group.begin(), group.end(), menu_.get()) != group.end();
    if (!inGroup || !usable(menu_.get(), item_.get())) {
        setFocus(group.front(), firstItem(group.front()));
        fresh = true;
    }
    return group;
}

bool MenuNavigator::move(Direction direction) {
    bool fresh = false;
    std::vector<Menu*> group = prepare(fresh);
    if (group.empty()) return false;
    if (fresh) return true;
    Candidate next = neighbour(group, item_.get(), direction);
    if (next.item) setFocus(next.menu, next.item);
    return true;
}

bool MenuNavigator::hover(Vec2 worldPoint) {
    if (touches()->activeTouchCount() > 0) return false;
    const std::vector<Menu*> group = focusGroup();
    for (auto menu = group.rbegin(); menu != group.rend(); ++menu) {
        const auto& children = (*menu)->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            auto* item = dynamic_cast<MenuItem*>(*child);
            if (!usable(*menu, item) || !worldRect(item).containsPoint(worldPoint)) continue;
            setFocus(*menu, item, true);
            return true;
        }
    }
    if (focusFromPointer_) clearFocus();
    return false;
}

bool MenuNavigator::activate() {
    bool fresh = false;
    if (prepare(fresh).empty()) return false;
    if (fresh) return true;
    RefPtr<Menu> menu = menu_;
    RefPtr<MenuItem> item = item_;
    menu->showFocus(item.get(), false);
    item->activate();
    // The call-back may have closed the menu or moved the focus; otherwise
    // the item keeps it (a toggle shows its new state focused).
    if (menu_ == menu && item_ == item && menu->isRunning()) {
        if (usable(menu.get(), item.get()))
            menu->showFocus(item.get(), true);
        else
            clearFocus();
    }
    return true;
}

bool MenuNavigator::handleControl(const ControlEvent& event) {
    using Kind = ControlEvent::Kind;
    // The mouse's buttons reach menus as touch 0; its motion only hovers.
    if (event.device == ControlEvent::Device::Mouse) {
        if (event.kind == Kind::Motion) hover(event.position);
        return false;
    }
    if (event.kind == Kind::Axis) return handleStick(event);
    if (event.kind != Kind::Pressed) return false;
    if (event.device == ControlEvent::Device::Keyboard) {
        switch (event.code) {
            case SDLK_UP:
                return move(Direction::Up);
            case SDLK_DOWN:
                return move(Direction::Down);
            case SDLK_LEFT:
                return move(Direction::Left);
            case SDLK_RIGHT:
                return move(Direction::Right);
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                return event.repeat ? static_cast<bool>(menu_) : activate();
            default:
                return false;
        }
    }
    switch (event.code) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return move(Direction::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return move(Direction::Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return move(Direction::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return move(Direction::Right);
        case SDL_CONTROLLER_BUTTON_A:
            return activate();
        default:
            return false;
    }
}

bool MenuNavigator::handleStick(const ControlEvent& event) {
    if (event.device != ControlEvent::Device::Gamepad) return false;
    if (event.code != SDL_CONTROLLER_AXIS_LEFTX && event.code != SDL_CONTROLLER_AXIS_LEFTY) return false;
    Stick& stick = sticks_[event.deviceId];
    (event.code == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y) = event.value;
    float ax = std::fabs(stick.x), ay = std::fabs(stick.y);
    if (stick.pushed) {
        // One step per push: the stick comes back near the centre first.
        if (std::max(ax, ay) < kStickRest) stick.pushed = false;
        return false;
    }
    if (std::max(ax, ay) < kStickPush) return false;
    stick.pushed = true;
    // The stronger axis decides a diagonal push; y grows downwards.
    Direction d = ax >= ay ? (stick.x > 0 ? Direction::Right : Direction::Left)
                           : (stick.y > 0 ? Direction::Down : Direction::Up);
    return move(d);
}

}  // namespace engine
