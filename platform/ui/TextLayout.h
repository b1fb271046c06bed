#pragma once
// Lays text runs out in lines for a font size and a width: words wrap at spaces (a word
// longer than the width breaks between characters), sprites are one em wide, line heights
// follow the largest glyph on the line. Positions are in pixels from the top-left corner of
// the text block, y growing downwards to each line's baseline.
#include "platform/ui/RichText.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <vector>

namespace Engine {

class Font;

struct TextGlyph {
    uint32_t codepoint = 0; // 0 for a sprite
    int sprite = -1;
    float x = 0.0f;        // left edge of the advance
    float baseline = 0.0f; // y of the line's baseline
    float size = 0.0f;     // pixels per em
    float advance = 0.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f; // without trailing spaces
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0.0f;  // widest line
    float height = 0.0f; // all lines
};

struct TextLayoutSettings {
    float fontSize = 36.0f;
    // No wrapping when not positive or when wrap is off.
    float maxWidth = std::numeric_limits<float>::infinity();
    bool wrap = true;
    float lineSpacing = 1.0f;
    std::shared_ptr<const Font> font;     // the default font when null
    std::shared_ptr<const Font> boldFont; // the default bold font when null
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

// Next code point of a UTF-8 string at `i` (advanced); malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

} // namespace Engine
