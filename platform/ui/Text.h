#pragma once
// Text labels. `Text` is the plain label (markup off unless richText is set); `RichText`
// is the rich label, markup on, with inline sprites from its sprite sheet (sprite 0 is the
// coin, 2 the cash icon). Both lay their text out in their rectangle's width.
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <string>

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextBase : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text);

    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    const std::shared_ptr<const Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<const Font> font);
    bool richText() const { return m_richText; }
    void SetRichText(bool rich);
    bool wordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // The sprite sheet inline sprites come from (the backend knows it by name).
    std::string spriteSheet = "icons";

    // The parsed text (colours over the label's colour as it was when parsed).
    const std::vector<TextRun>& runs() const;
    // Laid out for the current rectangle width, positions relative to the block's top-left.
    const TextLayout& layout() const;
    // Size the text needs without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    // Offset of the text block's top-left corner from the rectangle's top-left corner,
    // after alignment (for drawing); LineOffsetX places one line within the rectangle.
    glm::vec2 AlignmentOffset() const;
    float LineOffsetX(const TextLine& line) const;

protected:
    explicit TextBase(bool rich);

private:
    void Dirty() { m_layoutValid = m_runsValid = false; }
    float LayoutWidth() const;

    std::string m_text;
    float m_fontSize = 36.0f;
    std::shared_ptr<const Font> m_font;
    bool m_richText = false;
    bool m_wordWrap = true;
    float m_lineSpacing = 1.0f;

    mutable std::vector<TextRun> m_runs;
    mutable glm::vec4 m_runsColor{-1.0f};
    mutable bool m_runsValid = false;
    mutable TextLayout m_layout;
    mutable float m_layoutWidth = -1.0f;
    mutable bool m_layoutValid = false;
};

class Text : public TextBase {
public:
    Text() : TextBase(false) {}
};

class RichText : public TextBase {
public:
    RichText() : TextBase(true) {}
};

} // namespace Engine
