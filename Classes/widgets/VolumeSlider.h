// VolumeSlider: a 0..100 bar with its caption and value written on it
// ("Music: 70"). A press on the bar, or a drag along it, sets the value under
// the pointer; the bar gives it to its owner while moving (preview) and once
// more when the press ends (final), so an owner can store only the final one.
// Keys and pads change it through the owner's step buttons (step()).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class VolumeSlider : public engine::Layer {
  public:
    static constexpr int kMax = 100;
    static constexpr int kStep = 10;
    static constexpr float kGrab = 16.f;  // points around the bar that still take a press

    using Changed = std::function<void(int value, bool final)>;

    // The bar's bottom-left corner sits at the node's position.
    static VolumeSlider* create(const std::string& caption, float width, float height, int value,
                                Changed changed);
    using engine::Layer::init;
    bool init(const std::string& caption, float width, float height, int value, Changed changed);

    int value() const { return value_; }
    // Clamped to 0..100; tells the owner (final) when the value changed.
    void setValue(int value);
    // One step up (+1) or down (-1), rounded to the step grid.
    void step(int direction);
    engine::Label* label() const { return label_; }
    engine::Size barSize() const { return size_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

  private:
    int valueAt(engine::Touch* touch) const;
    void show();
    void change(int value, bool final);

    std::string caption_;
    engine::Size size_;
    int value_ = kMax;
    int pressValue_ = kMax;  // the value when the press began
    bool dragging_ = false;
    Changed changed_;
    engine::LayerColor* fill_ = nullptr;  // children
    engine::Label* label_ = nullptr;
};
