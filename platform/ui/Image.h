#pragma once
// A sprite drawn in its rectangle, tinted by the colour. A filled image shows only part of
// itself: fillAmount (0..1) of its width, height or sweep, for bars and round meters.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite sprite;
    // Shown instead of `sprite` while set (tab highlights and the like).
    Sprite overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const Sprite& activeSprite() const { return overrideSprite.valid() ? overrideSprite : sprite; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the active sprite's natural size (no-op without one).
    void SetNativeSize();

private:
    float m_fillAmount = 1.0f;
};

} // namespace Engine
