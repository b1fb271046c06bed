/*
 * Reads a TrueType file through stb_truetype and turns its metrics from font units into ems, so a
 * size in pixels scales them with one multiplication. Load fills the vertical metrics and the
 * advances below 256 up front; Advance and Kerning look up the rest on first use and keep it in
 * mutable maps, so these const calls still write. Without a parsed font the same calls answer from
 * constants. The define makes stb emit its function bodies here, so it must stand in just one
 * source file of a program.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/ui/Font.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"

#include <map>
#include <set>

namespace Engine {

// The stb info points into m_data, so those bytes must stay in place for as long as it is used.
struct Font::Impl {
    stbtt_fontinfo info{};
    float unitsToEm = 0.0f;
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

namespace {
constexpr float kFallbackAdvance = 0.5f;
}

std::shared_ptr<const Font> Font::Load(std::string_view relativePath) {
    static std::map<std::string, std::shared_ptr<const Font>, std::less<>> cache;
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;

    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> font(new Font());
    font->m_name = std::string(relativePath);
    if (std::optional<std::string> bytes = Resources::LoadBytes(relativePath)) {
        font->m_data.assign(bytes->begin(), bytes->end());
        auto impl = std::make_unique<Impl>();
        const unsigned char* d = font->m_data.data();
        // An empty file gives -1 without being read; index 0 takes the first font of a collection.
        const int offset = font->m_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(d, 0);
        if (offset >= 0 && stbtt_InitFont(&impl->info, d, offset)) {
            int unitsPerEm = 0;
            // The em square lives in the head table (offset 18).
            const stbtt_uint8* head = d + impl->info.head;
            // A big-endian 16-bit value: bytes 8 and 0 give 8 * 256 + 0 = 2048. An advance of 1024
            // units is then 0.5 em, or 8 pixels at size 16.
            unitsPerEm = head[18] * 256 + head[19];
            if (unitsPerEm <= 0) unitsPerEm = 2048;
            impl->unitsToEm = 1.0f / static_cast<float>(unitsPerEm);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
            font->m_ascent = static_cast<float>(ascent) * impl->unitsToEm;
            font->m_descent = static_cast<float>(descent) * impl->unitsToEm;
            font->m_lineGap = static_cast<float>(gap) * impl->unitsToEm;
            // Set together with m_loaded, so a null m_impl means fallback metrics everywhere else.
            font->m_impl = std::move(impl);
            font->m_loaded = true;
        }
    }
    if (!font->m_loaded) {
        static std::set<std::string, std::less<>> warned;
        // Failed loads come back here on each retry; insert reports true only the first time, so
        // each name is warned about once.
        if (warned.insert(font->m_name).second)
            Debug::LogWarning("Font: cannot read " + font->m_name + "; using fallback metrics");
    }

    font->m_asciiAdvance.resize(256, kFallbackAdvance);
    for (uint32_t cp = 0; cp < 256; ++cp) {
        if (!font->m_impl) break;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font->m_impl->info, static_cast<int>(cp), &advance, &bearing);
        font->m_asciiAdvance[cp] = static_cast<float>(advance) * font->m_impl->unitsToEm;
    }
    // A missing file is tried again next time (the data root may be set later).
    if (font->m_loaded) cache.emplace(font->m_name, font);
    return font;
}

std::shared_ptr<const Font> Font::Default() { return Load("Fonts/DejaVuSans.ttf"); }

std::shared_ptr<const Font> Font::DefaultBold() { return Load("Fonts/DejaVuSans-Bold.ttf"); }

float Font::Advance(uint32_t cp, float size) const {
    if (cp < 256) return m_asciiAdvance[cp] * size;
    if (!m_impl) return kFallbackAdvance * size;
    auto it = m_advanceCache.find(cp);
    if (it == m_advanceCache.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&m_impl->info, static_cast<int>(cp), &advance, &bearing);
        it = m_advanceCache.emplace(cp, static_cast<float>(advance) * m_impl->unitsToEm).first;
    }
    return it->second * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!m_impl) return 0.0f;
    // The pair is ordered: "AV" and "VA" get separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = m_kernCache.find(key);
    if (it == m_kernCache.end()) {
        const int k =
            stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left), static_cast<int>(right));
        it = m_kernCache.emplace(key, static_cast<float>(k) * m_impl->unitsToEm).first;
    }
    return it->second * size;
}

bool Font::HasGlyph(uint32_t cp) const {
    if (!m_impl) return cp >= 32 && cp < 127;
    // Glyph 0 is the font's missing-glyph shape.
    return stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(cp)) != 0;
}

} // namespace Engine
