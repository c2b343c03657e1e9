// VolumeSlider: a 0..100 bar set by pressing and dragging (see VolumeSlider.h).
#include "widgets/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/runtime/Touch.h"

using namespace engine;

namespace {

// The menus' dark plate, a blood-red fill and a pale rim, as the buttons have them.
constexpr Color4B kRim{196, 180, 170, 255};
constexpr Color4B kTrack{34, 18, 20, 255};
constexpr Color4B kFill{150, 22, 30, 255};
constexpr float kRimWidth = 3.f;

}  // namespace

VolumeSlider* VolumeSlider::create(const std::string& caption, float width, float height, int value,
                                   Changed changed) {
    return createAutoreleased<VolumeSlider>(caption, width, height, value, std::move(changed));
}

bool VolumeSlider::init(const std::string& caption, float width, float height, int value, Changed changed) {
    if (!Layer::init()) return false;
    caption_ = caption;
    size_ = Size(width, height);
    changed_ = std::move(changed);
    // The starting value is stored directly, not through change(), so building the bar never calls
    // changed_; show() below puts it on screen.
    value_ = std::clamp(value, 0, kMax);
    setContentSize(size_);

    LayerColor* rim = LayerColor::create(kRim, width, height);
    addChild(rim);
    LayerColor* track = LayerColor::create(kTrack, width - 2 * kRimWidth, height - 2 * kRimWidth);
    track->setPosition(kRimWidth, kRimWidth);
    addChild(track);
    fill_ = LayerColor::create(kFill, width - 2 * kRimWidth, height - 2 * kRimWidth);
    fill_->setPosition(kRimWidth, kRimWidth);
    addChild(fill_);
    label_ = Label::create("", "buttonsFont.fnt");
    label_->setPosition(width / 2, height / 2);
    addChild(label_, 1);
    show();
    setTouchEnabled(true);
    return true;
}

// Brings the fill and the text in line with value_. In a bar 206 wide the inner width is 200, so a
// value of 70 gives a fill 140 wide.
void VolumeSlider::show() {
    const float inner = size_.width - 2 * kRimWidth;
    fill_->changeWidth(std::max(inner * static_cast<float>(value_) / kMax, 0.f));
    fill_->setVisible(value_ > 0);
    label_->setString(caption_ + ": " + std::to_string(value_));
    // Kept inside the bar in every language.
    const float room = size_.width - 4 * kRimWidth;
    const float natural = label_->getContentSize().width;
    // Set on each call, back to 1 when the text fits, so a short text is not left squeezed by a
    // longer one before it.
    label_->setScaleX(natural > room ? room / natural : 1.f);
}

// Both setValue() and the touch handlers end here. value_ is stored before changed_ runs, so an
// owner that calls value() inside it reads the new one. A final call is reported even when nothing
// moved, because the last preview has already stored that value.
void VolumeSlider::change(int value, bool final) {
    value = std::clamp(value, 0, kMax);
    const bool moved = value != value_;
    value_ = value;
    if (moved) show();
    if (changed_ && (moved || final)) changed_(value_, final);
}

void VolumeSlider::setValue(int value) {
    // Compared after clamping: 150 on a full bar counts as no change, and the owner hears nothing.
    if (std::clamp(value, 0, kMax) == value_) return;
    change(value, true);
}

void VolumeSlider::step(int direction) {
    // Going down rounds up to the grid first, so a value between grid points moves to its nearest
    // neighbour in that direction: 73 steps up to 80 (70 + 10) and down to 70 (80 - 10), while 70
    // steps down to 60.
    const int grid = (value_ + (direction > 0 ? 0 : kStep - 1)) / kStep * kStep;
    setValue(grid + (direction > 0 ? kStep : -kStep));
}

int VolumeSlider::valueAt(Touch* touch) const {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // Measured inside the rim, as the fill is, so the fill's edge lands under the pointer;
    // positions beyond either end clamp to 0 or kMax.
    const float t = (local.x - kRimWidth) / (size_.width - 2 * kRimWidth);
    return static_cast<int>(std::lround(std::clamp(t, 0.f, 1.f) * kMax));
}

bool VolumeSlider::onTouchBegan(Touch* touch) {
    // A second touch is refused while one drags the bar.
    if (dragging_) return false;
    // The parents are checked too, since a hidden ancestor leaves this node's own flag set.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (local.x < -kGrab || local.x > size_.width + kGrab || local.y < -kGrab ||
        local.y > size_.height + kGrab)
        return false;
    dragging_ = true;
    // Must be taken before change() overwrites value_; a cancelled touch returns to it.
    pressValue_ = value_;
    change(valueAt(touch), false);
    return true;
}

void VolumeSlider::onTouchMoved(Touch* touch) {
    if (dragging_) change(valueAt(touch), false);
}

void VolumeSlider::onTouchEnded(Touch* touch) {
    if (!dragging_) return;
    dragging_ = false;
    change(valueAt(touch), true);
}

void VolumeSlider::onTouchCancelled(Touch*) {
    if (!dragging_) return;
    dragging_ = false;
    // Sent as final even if the value never moved, so an owner that followed the previews ends on
    // the value from before the press.
    change(pressValue_, true);
}
