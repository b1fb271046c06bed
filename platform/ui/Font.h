#pragma once
// A TrueType font from the game data, with the glyph metrics the text layout measures by.
// The same file feeds the window's glyph atlas, so what is measured is what is drawn.
// A font file that cannot be read leaves a font with plain fallback metrics (every glyph
// half an em wide), so text still lays out headless without the data folder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a font by its path under the data root ("Fonts/DejaVuSans.ttf"); fonts are kept
    // once loaded. Never null.
    static std::shared_ptr<const Font> Load(std::string_view relativePath);
    static std::shared_ptr<const Font> Default();     // DejaVu Sans
    static std::shared_ptr<const Font> DefaultBold(); // DejaVu Sans Bold

    const std::string& name() const { return m_name; }
    // False when the file could not be read and fallback metrics are in use.
    bool loaded() const { return m_loaded; }

    // Metrics for a font size in pixels per em; descent is negative (below the baseline).
    float Ascent(float size) const { return m_ascent * size; }
    float Descent(float size) const { return m_descent * size; }
    float LineHeight(float size) const { return (m_ascent - m_descent + m_lineGap) * size; }
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    // The font file, for backends that bake glyph atlases.
    const std::vector<unsigned char>& data() const { return m_data; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    std::vector<unsigned char> m_data;
    bool m_loaded = false;
    // In ems.
    float m_ascent = 0.8f, m_descent = -0.2f, m_lineGap = 0.0f;
    std::vector<float> m_asciiAdvance; // codepoints below 256
    mutable std::unordered_map<uint32_t, float> m_advanceCache;
    mutable std::unordered_map<uint64_t, float> m_kernCache;
};

} // namespace Engine
