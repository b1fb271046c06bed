#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::SetFillAmount(float amount) {
    // NaN would make every later comparison false; treat it as empty.
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const Sprite& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!rt || !s.valid() || s.size.x <= 0.0f || s.size.y <= 0.0f) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s.size);
}

} // namespace Engine
