/*
 * Caches a label in two stages, parsed runs and then the laid-out glyphs, and rebuilds them when
 * they are read. New text or a new markup mode invalidates both stages; font, size, wrap and
 * spacing invalidate only the layout. Colour and rectangle width can change without a setter here,
 * so each is compared with the value last used.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace Engine {

TextBase::TextBase(bool rich) : m_font(Font::Default()), m_richText(rich) {}

void TextBase::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Dirty();
}

void TextBase::SetFontSize(float size) {
    // Written as a negation so that NaN is rejected too.
    if (!(size > 0.0f) || size == m_fontSize) return;
    m_fontSize = size;
    m_layoutValid = false;
}

void TextBase::SetFont(std::shared_ptr<const Font> font) {
    if (!font) font = Font::Default();
    m_font = std::move(font);
    m_layoutValid = false;
}

void TextBase::SetRichText(bool rich) {
    if (rich == m_richText) return;
    m_richText = rich;
    Dirty();
}

void TextBase::SetWordWrap(bool wrap) {
    if (wrap == m_wordWrap) return;
    m_wordWrap = wrap;
    m_layoutValid = false;
}

void TextBase::SetLineSpacing(float spacing) {
    if (!(spacing > 0.0f) || spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    m_layoutValid = false;
}

const std::vector<TextRun>& TextBase::runs() const {
    if (!m_runsValid || m_runsColor != color) {
        m_runs = ParseRichText(m_text, color, m_richText);
        m_runsColor = color;
        m_runsValid = true;
        // Glyphs copy their colour from the runs, so a reparse makes the layout stale.
        m_layoutValid = false;
    }
    return m_runs;
}

float TextBase::LayoutWidth() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().width : 0.0f;
}

const TextLayout& TextBase::layout() const {
    // Must come before the validity check, because runs() may clear m_layoutValid.
    const std::vector<TextRun>& r = runs();
    const float width = LayoutWidth();
    if (!m_layoutValid || width != m_layoutWidth) {
        TextLayoutSettings s;
        s.fontSize = m_fontSize;
        s.maxWidth = width > 0.0f ? width : std::numeric_limits<float>::infinity();
        s.wrap = m_wordWrap;
        s.lineSpacing = m_lineSpacing;
        s.font = m_font;
        m_layout = LayoutText(r, s);
        m_layoutWidth = width;
        m_layoutValid = true;
    }
    return m_layout;
}

// Leaves maxWidth at infinity and uses a separate layout, so the cached one is not overwritten.
float TextBase::preferredWidth() const {
    TextLayoutSettings s;
    s.fontSize = m_fontSize;
    s.wrap = false;
    s.lineSpacing = m_lineSpacing;
    s.font = m_font;
    return LayoutText(runs(), s).width;
}

float TextBase::preferredHeight() const { return layout().height; }

glm::vec2 TextBase::AlignmentOffset() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const TextLayout& l = layout();
    const int a = static_cast<int>(alignment);
    // Relies on the enum listing rows of three: LowerCenter is 7, giving column 1 and row 2.
    const int col = a % 3, row = a / 3;
    // A 120 wide block in a 200 wide rectangle starts at 40 when centred and at 80 when
    // right-aligned; a wider block gets a negative offset.
    const float x = col == 0 ? 0.0f : (col == 1 ? (r.width - l.width) * 0.5f : r.width - l.width);
    const float y = row == 0 ? 0.0f : (row == 1 ? (r.height - l.height) * 0.5f : r.height - l.height);
    return {x, y};
}

float TextBase::LineOffsetX(const TextLine& line) const {
    const RectTransform* rt = rectTransform();
    const float w = rt ? rt->rect().width : 0.0f;
    const int col = static_cast<int>(alignment) % 3;
    return col == 0 ? 0.0f : (col == 1 ? (w - line.width) * 0.5f : w - line.width);
}

} // namespace Engine
