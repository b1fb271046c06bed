// A private copy of stb_truetype: the UI layer has its own, and neither depends on the other.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "backends/desktop/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cstdio>

namespace Desktop {

// stbtt_fontinfo keeps pointers into the font's bytes and copies nothing, so the Engine::Font and
// its data must stay in place as long as this entry is used.
struct GlyphAtlas::FontInfo {
    stbtt_fontinfo info{};
    float scale = 0.0f; // font units to atlas pixels
    // Forms the upper half of the glyph cache key, which keeps the same codepoint of two fonts
    // apart.
    uint32_t index = 0;
};

GlyphAtlas::GlyphAtlas() : m_pixels(static_cast<size_t>(kSize) * kSize, 0) {}
GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas::FontInfo* GlyphAtlas::InfoFor(const Engine::Font& font) {
    if (auto it = m_fonts.find(&font); it != m_fonts.end()) return it->second.get();
    // Fonts without data (a missing file) are not remembered: the same address may later
    // hold a font that loaded.
    const std::vector<unsigned char>& data = font.data();
    if (!font.loaded() || data.empty()) return nullptr;
    auto info = std::make_unique<FontInfo>();
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info->info, data.data(), offset)) return nullptr;
    info->scale = stbtt_ScaleForMappingEmToPixels(&info->info, kBakePixelsPerEm);
    // Taken before the insertion, so the first font gets 0; entries are never erased, so no number
    // is given twice.
    info->index = static_cast<uint32_t>(m_fonts.size());
    FontInfo* raw = info.get();
    m_fonts.emplace(&font, std::move(info));
    return raw;
}

// A glyph that came back invisible is cached as well, so a space is not baked again on each use.
// The reference stays valid as more glyphs are added, because unordered_map does not move its
// elements when it grows.
const GlyphBox& GlyphAtlas::Glyph(const Engine::Font& font, uint32_t codepoint) {
    static const GlyphBox kNothing;
    FontInfo* info = InfoFor(font);
    if (!info) return kNothing;
    const uint64_t key = (static_cast<uint64_t>(info->index) << 32) | codepoint;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    return m_glyphs.emplace(key, Bake(*info, codepoint)).first->second;
}

GlyphBox GlyphAtlas::Bake(FontInfo& f, uint32_t codepoint) {
    GlyphBox box;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value changes by 128 / 6, about 21.3, per pixel of
    // distance, so it reaches 0 just at the outer edge of the padding.
    constexpr float kDistScale = 128.0f / static_cast<float>(kPadding);
    unsigned char* sdf = stbtt_GetCodepointSDF(&f.info, f.scale, static_cast<int>(codepoint), kPadding, 128,
                                               kDistScale, &w, &h, &xoff, &yoff);
    if (!sdf || w <= 0 || h <= 0) {
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        return box; // a space, or nothing to draw
    }
    // Glyphs fill shelves from left to right. The extra pixel keeps neighbours apart, and a new
    // shelf starts one row below the tallest glyph of the last.
    if (m_penX + w + 1 > kSize) {
        m_penX = 0;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (m_penY + h > kSize || w > kSize) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!m_fullReported) std::fprintf(stderr, "glyph atlas: full; further glyphs are not drawn\n");
        m_fullReported = true;
        return box;
    }
    for (int y = 0; y < h; ++y)
        std::copy(sdf + static_cast<size_t>(y) * static_cast<size_t>(w),
                  sdf + static_cast<size_t>(y + 1) * static_cast<size_t>(w),
                  m_pixels.begin() + static_cast<std::ptrdiff_t>((m_penY + y) * kSize + m_penX));
    stbtt_FreeSDF(sdf, nullptr);

    const float k = 1.0f / static_cast<float>(kSize);
    box.uv = {static_cast<float>(m_penX) * k, static_cast<float>(m_penY) * k,
              static_cast<float>(m_penX + w) * k, static_cast<float>(m_penY + h) * k};
    const float em = 1.0f / kBakePixelsPerEm;
    // stb measures yoff downwards from the baseline, while plane has y up, hence the signs. With
    // yoff = -40 and h = 46 the bottom is -6 / 48 = -0.125 em and the top 40 / 48 = 0.83 em.
    box.plane = {static_cast<float>(xoff) * em, -static_cast<float>(yoff + h) * em,
                 static_cast<float>(xoff + w) * em, -static_cast<float>(yoff) * em};
    box.visible = true;

    // An empty range is replaced rather than widened; otherwise its zeros would pull row 0 into
    // each upload. Later glyphs stretch one span, which may include untouched rows between them.
    if (m_dirtyEnd <= m_dirtyFirst) {
        m_dirtyFirst = m_penY;
        m_dirtyEnd = m_penY + h;
    } else {
        m_dirtyFirst = std::min(m_dirtyFirst, m_penY);
        m_dirtyEnd = std::max(m_dirtyEnd, m_penY + h);
    }
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    return box;
}

// Hands the range over and clears it, so the caller must upload those rows now. On false, first
// and end are left as they were.
bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
    if (m_dirtyEnd <= m_dirtyFirst) return false;
    first = m_dirtyFirst;
    end = m_dirtyEnd;
    m_dirtyFirst = m_dirtyEnd = 0;
    return true;
}

} // namespace Desktop
