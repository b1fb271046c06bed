#pragma once
// The game's pictures, painted at start-up into one RGBA atlas: white, rounded panels and
// buttons, circles and rings, the coin, cash, gem and key icons, a crown, a star, a heart,
// arrows, a check mark, a soft particle dot and flags (three stripes each). White shapes
// take the image's colour; the icons and the (green) button keep their own under a white tint.
//
// Names: ui_white, ui_button, ui_panel, ui_circle, ui_ring, ui_coin, ui_cash, ui_gem,
// ui_key, ui_crown, ui_star, ui_heart, ui_arrow, ui_check, ui_lock, particle, flag_0 ..
// flag_<kFlagCount - 1>, and the inline text sprites icons_0 (coin), icons_1 (gem),
// icons_2 (cash), icons_3 (key). A name the atlas does not know draws as ui_white.
//
// Flags 0 to 6 are the game's countries in its own order: the United States, France,
// Japan, Germany, Sweden, Vietnam and Switzerland (also named flag_us, flag_fr, flag_jp,
// flag_de, flag_se, flag_vn, flag_ch); the others are made-up three-stripe flags.
//
// Panel and button shapes have a border: they are drawn nine-sliced, so their corners stay
// round at any size.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Desktop {

struct SpriteCell {
    glm::vec4 uv{0.0f}; // u0, v0 (top-left), u1, v1 (bottom-right)
    glm::vec2 pixels{0.0f};
    // Nine-slice border in atlas pixels (left, bottom, right, top); zero for none.
    glm::vec4 border{0.0f};
    // Canvas units per atlas pixel of the border when sliced.
    float borderScale = 1.0f;
};

class SpriteAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kFlagCount = 32;

    SpriteAtlas();
    // The atlas never changes once painted, so one serves every renderer in the process.
    static const SpriteAtlas& Shared();

    // The cell for a name (ui_white when unknown; each unknown name is reported once).
    const SpriteCell& Find(std::string_view name) const;
    bool Has(std::string_view name) const;
    // An inline text sprite by index ("icons" sheet); ui_white when there is none.
    const SpriteCell& Icon(std::string_view sheet, int index) const;
    const SpriteCell& White() const { return m_white; }

    const std::vector<uint8_t>& pixels() const { return m_pixels; } // RGBA, kSize x kSize, top row first
    glm::vec4 PixelAt(int x, int y) const;

private:
    using Painter = glm::vec4 (*)(glm::vec2 p, int variant); // p in 0..1, y up; straight alpha
    void Add(std::string name, int w, int h, Painter paint, int variant = 0,
             glm::vec4 border = glm::vec4(0.0f), float borderScale = 1.0f);

    std::vector<uint8_t> m_pixels;
    std::unordered_map<std::string, SpriteCell> m_cells;
    SpriteCell m_white;
    int m_penX = 0, m_penY = 0, m_rowHeight = 0;
    mutable std::unordered_map<std::string, bool> m_reported;
};

} // namespace Desktop
