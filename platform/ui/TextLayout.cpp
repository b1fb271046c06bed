/*
 * Places styled runs into lines in one pass. LayoutText turns each run into glyphs and feeds them
 * to LineBuilder, which tracks the pen and the open line and closes that line at a break or when a
 * glyph would overflow. A glyph's x is set as it is added, but its baseline has to wait for
 * EndLine, since it depends on the tallest glyph of the line.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"

#include <algorithm>

namespace Engine {

// Needs i < s.size() on entry. At least one byte is consumed, so a loop over the string ends.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

namespace {

// Glyphs from lineStart to the end of out.glyphs form the open line. The members are references,
// so the settings, fonts and output must outlive the builder.
struct LineBuilder {
    const TextLayoutSettings& st;
    const Font& regular;
    const Font& bold;
    TextLayout& out;
    float pen = 0.0f;
    int lineStart = 0;
    int breakAfter = -1; // last glyph index (a space) after which the line may break
    float top = 0.0f;

    bool Wraps() const {
        return st.wrap && st.maxWidth > 0.0f && st.maxWidth < std::numeric_limits<float>::infinity();
    }
    const Font& FontFor(const TextGlyph& g) const { return g.bold ? bold : regular; }

    static bool IsSpace(const TextGlyph& g) { return g.codepoint == ' ' || g.codepoint == '\t'; }

    float Width(int from, int to) const { // visible width of glyphs [from, to)
        while (to > from && IsSpace(out.glyphs[static_cast<size_t>(to - 1)]))
            --to;
        if (to <= from) return 0.0f;
        const TextGlyph& last = out.glyphs[static_cast<size_t>(to - 1)];
        return last.x + last.advance - out.glyphs[static_cast<size_t>(from)].x;
    }

    void Add(TextGlyph g) {
        // Kerning against the previous glyph of the same line and font.
        const int n = static_cast<int>(out.glyphs.size());
        if (n > lineStart && g.codepoint != 0) {
            const TextGlyph& prev = out.glyphs.back();
            // Kerning needs one font and one size; sprites have code point 0 and get none.
            if (prev.codepoint != 0 && prev.bold == g.bold && prev.size == g.size)
                pen += FontFor(g).Kerning(prev.codepoint, g.codepoint, g.size);
        }
        g.x = pen;
        // Spaces don't trigger a wrap and may hang past the edge. The small tolerance keeps
        // rounding from wrapping text that just fits, and n > lineStart lets a glyph wider than
        // the limit stand alone on its line.
        if (Wraps() && n > lineStart && !IsSpace(g) && pen + g.advance > st.maxWidth + 1e-3f) {
            if (breakAfter >= lineStart && breakAfter < n) {
                // Move the word after the last space to a new line.
                const int moveFrom = breakAfter + 1;
                EndLine(moveFrom);
                // With advances of 20, no kerning and a limit of 100, the last b of "aa bbb" would
                // end at 120. The first two b's move from 60 and 80 to 0 and 20, and the pen drops
                // from 100 to 40.
                const float shift = moveFrom < n ? out.glyphs[static_cast<size_t>(moveFrom)].x : pen;
                for (int k = moveFrom; k < n; ++k)
                    out.glyphs[static_cast<size_t>(k)].x -= shift;
                pen -= shift;
            } else {
                // With no space to break at, the line ends right before this glyph.
                EndLine(n);
                pen = 0.0f;
            }
            g.x = pen;
        }
        pen += g.advance;
        out.glyphs.push_back(g);
        if (IsSpace(g)) breakAfter = static_cast<int>(out.glyphs.size()) - 1;
    }

    // Closes the line made of glyphs [lineStart, end); the rest start the next line.
    void EndLine(int end) {
        TextLine line;
        line.firstGlyph = lineStart;
        line.glyphCount = end - lineStart;
        line.width = Width(lineStart, end);
        float ascent = 0.0f, descent = 0.0f, gap = 0.0f;
        // An empty line has no glyphs to measure, so the regular font at the base size gives it
        // its height.
        if (line.glyphCount == 0) {
            ascent = regular.Ascent(st.fontSize);
            descent = -regular.Descent(st.fontSize);
            gap = regular.LineHeight(st.fontSize) - ascent - descent;
        }
        for (int k = lineStart; k < end; ++k) {
            const TextGlyph& g = out.glyphs[static_cast<size_t>(k)];
            const Font& f = FontFor(g);
            if (g.sprite >= 0) {
                // A sprite of size 40 reaches 32 above the baseline and 8 below.
                ascent = std::max(ascent, g.size * 0.8f);
                descent = std::max(descent, g.size * 0.2f);
                continue;
            }
            ascent = std::max(ascent, f.Ascent(g.size));
            descent = std::max(descent, -f.Descent(g.size));
            // Descent counts as negative here: line height 48, ascent 36 and descent -9 leave a
            // gap of 3.
            gap = std::max(gap, f.LineHeight(g.size) - f.Ascent(g.size) + f.Descent(g.size));
        }
        line.top = top;
        line.height = (ascent + descent + gap) * st.lineSpacing;
        // Line spacing stretches the distance to the next line but does not move this baseline.
        line.baseline = top + ascent;
        for (int k = lineStart; k < end; ++k)
            out.glyphs[static_cast<size_t>(k)].baseline = line.baseline;
        top += line.height;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
        lineStart = end;
        breakAfter = -1;
    }
};

} // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    // These local pointers keep the fonts alive while the builder refers to them.
    const std::shared_ptr<const Font> regular = settings.font ? settings.font : Font::Default();
    const std::shared_ptr<const Font> bold = settings.boldFont ? settings.boldFont : Font::DefaultBold();
    TextLayout out;
    LineBuilder b{settings, *regular, *bold, out};
    for (const TextRun& run : runs) {
        const float size = settings.fontSize * run.sizeScale;
        switch (run.kind) {
        case TextRun::Kind::LineBreak:
            b.EndLine(static_cast<int>(out.glyphs.size()));
            // EndLine leaves the pen alone, because a wrap may still carry a word over.
            b.pen = 0.0f;
            break;
        case TextRun::Kind::Sprite: {
            TextGlyph g;
            g.sprite = run.sprite;
            g.size = size;
            g.advance = size;
            g.color = run.color;
            b.Add(g);
            break;
        }
        case TextRun::Kind::Text: {
            const Font& f = run.bold ? *bold : *regular;
            for (size_t i = 0; i < run.text.size();) {
                TextGlyph g;
                g.codepoint = DecodeUtf8(run.text, i);
                g.size = size;
                g.advance = f.Advance(g.codepoint, size);
                g.color = run.color;
                g.bold = run.bold;
                b.Add(g);
            }
            break;
        }
        }
    }
    // Closes the last line even when empty, so empty input yields one line and a trailing break
    // adds a blank one.
    b.EndLine(static_cast<int>(out.glyphs.size()));
    out.height = b.top;
    return out;
}

} // namespace Engine
