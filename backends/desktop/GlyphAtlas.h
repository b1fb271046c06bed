#pragma once
// Glyphs of the game's fonts, baked on first use as signed distance fields into one
// single-channel atlas, so one bake draws sharp text from small labels to big titles.
// The font files are the ones the text layout measures with (Engine::Font::data()).
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
class Font;
}

namespace Desktop {

struct GlyphBox {
    glm::vec4 uv{0.0f};    // u0, v0 (top-left), u1, v1
    glm::vec4 plane{0.0f}; // x0, y0, x1, y1 in ems from the pen on the baseline, y up
    bool visible = false;  // false for spaces, unknown fonts and a full atlas
};

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr float kBakePixelsPerEm = 48.0f;
    static constexpr int kPadding = 6; // pixels of distance field around each glyph

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const GlyphBox& Glyph(const Engine::Font& font, uint32_t codepoint);

    const std::vector<uint8_t>& pixels() const { return m_pixels; } // kSize x kSize, top row first
    // Rows changed since the last TakeDirtyRows (first, end); empty when none.
    bool TakeDirtyRows(int& first, int& end);
    int glyphCount() const { return static_cast<int>(m_glyphs.size()); }

private:
    struct FontInfo;
    FontInfo* InfoFor(const Engine::Font& font);
    GlyphBox Bake(FontInfo& info, uint32_t codepoint);

    std::vector<uint8_t> m_pixels;
    std::unordered_map<const Engine::Font*, std::unique_ptr<FontInfo>> m_fonts;
    std::unordered_map<uint64_t, GlyphBox> m_glyphs;
    int m_penX = 0, m_penY = 0, m_rowHeight = 0;
    int m_dirtyFirst = 0, m_dirtyEnd = 0;
    bool m_fullReported = false;
};

} // namespace Desktop
