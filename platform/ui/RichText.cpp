/*
 * Turns markup into styled runs in one left-to-right pass. The parser keeps a stack of styles
 * whose top is stamped on each new run: an opening tag pushes a changed copy and its closing tag
 * pops it. Characters extend the last run while the style stays the same. When a tag is refused,
 * its '<' is appended as ordinary text and scanning goes on from the next character.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cstdlib>

namespace Engine {
namespace {

// Holds the complete look at one nesting level, so closing a tag needs no more than a pop.
struct Style {
    glm::vec4 color;
    float sizeScale;
    bool bold;
};

bool HexDigit(char c, int& v) {
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return false;
    return true;
}

bool ParseHexColor(std::string_view v, glm::vec4& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    // Alpha stays 1 when only six digits are given.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < v.size() / 2; ++i) {
        int hi = 0, lo = 0;
        if (!HexDigit(v[2 * i], hi) || !HexDigit(v[2 * i + 1], lo)) return false;
        // FF gives 15 * 16 + 15 = 255, hence 1.0; 80 gives 128 / 255, about 0.502.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

bool ParseNumber(std::string_view v, float& out) {
    if (v.empty()) return false;
    // from_chars for float is spotty on older standard libraries; strtof on a copy is fine.
    const std::string s(v);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole string must be consumed, so 50x fails; the comparison also rejects negatives and
    // NaN.
    return end == s.c_str() + s.size() && out >= 0.0f;
}

bool ParseIndex(std::string_view v, int& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    // from_chars stops at the first character it can't use, so 3x reads 3 but fails the end check;
    // overflow is reported in ec.
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && out >= 0;
}

class Parser {
public:
    Parser(const glm::vec4& base, bool rich) : m_rich(rich) { m_stack.push_back({base, 1.0f, false}); }

    std::vector<TextRun> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            // Dropped so that "\r\n" gives a single line break.
            if (c == '\r') {
                ++i;
                continue;
            }
            if (c == '\n') {
                Push(TextRun::Kind::LineBreak);
                ++i;
                continue;
            }
            if (m_rich && c == '<') {
                const size_t close = text.find('>', i + 1);
                const size_t nextOpen = text.find('<', i + 1);
                // Another '<' before the next '>' makes this one literal: in "a < b <b>" the first
                // '<' is text and the second starts the tag.
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || close < nextOpen) &&
                    Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(c);
            ++i;
        }
        return std::move(m_runs);
    }

private:
    const Style& Top() const { return m_stack.back(); }

    void Append(char c) {
        // Text after a sprite or line break starts a new run even in the same style.
        if (m_runs.empty() || m_runs.back().kind != TextRun::Kind::Text || !SameStyle(m_runs.back())) {
            Push(TextRun::Kind::Text);
        }
        m_runs.back().text.push_back(c);
    }
    bool SameStyle(const TextRun& r) const {
        // Compares values rather than nesting depth, so "x<b></b>y" remains one run.
        return r.color == Top().color && r.sizeScale == Top().sizeScale && r.bold == Top().bold;
    }
    TextRun& Push(TextRun::Kind kind) {
        TextRun r;
        r.kind = kind;
        r.color = Top().color;
        r.sizeScale = Top().sizeScale;
        r.bold = Top().bold;
        m_runs.push_back(std::move(r));
        return m_runs.back();
    }
    // Closing tags must match the innermost open tag of their kind.
    bool Pop(char kind) {
        // The last opened tag must be of this kind: in "<b><color=#FF0000>x</b>" it is 'c', so the
        // </b> is refused and shows as text.
        if (m_kinds.empty() || m_kinds.back() != kind) return false;
        m_kinds.pop_back();
        m_stack.pop_back();
        return true;
    }
    void Open(char kind, Style s) {
        m_kinds.push_back(kind);
        m_stack.push_back(s);
    }

    // Returns true when the tag was consumed. On false neither the stacks nor the runs have
    // changed, which lets Run print the tag literally. Names must match exactly, including case.
    bool Tag(std::string_view t) {
        if (t == "/color") return Pop('c');
        if (t == "/size") return Pop('s');
        if (t == "/b") return Pop('b');
        if (t == "b") {
            Style s = Top();
            s.bold = true;
            Open('b', s);
            return true;
        }
        if (t == "br") {
            Push(TextRun::Kind::LineBreak);
            return true;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = t.substr(0, eq);
        const std::string_view value = t.substr(eq + 1);
        if (name == "color") {
            Style s = Top();
            if (!ParseHexColor(value, s.color)) return false;
            Open('c', s);
            return true;
        }
        if (name == "size") {
            // Needs at least one character before the percent sign; 150% becomes a scale of 1.5.
            if (value.size() < 2 || value.back() != '%') return false;
            float pct = 0.0f;
            if (!ParseNumber(value.substr(0, value.size() - 1), pct)) return false;
            Style s = Top();
            s.sizeScale = pct / 100.0f; // relative to the label's size, not the enclosing tag
            Open('s', s);
            return true;
        }
        if (name == "sprite") {
            int index = -1;
            if (!ParseIndex(value, index)) return false;
            Push(TextRun::Kind::Sprite).sprite = index;
            return true;
        }
        return false;
    }

    bool m_rich;
    // The bottom entry is the base style. This stack stays one longer than m_kinds, and Pop
    // refuses when m_kinds is empty, so Top() has an entry to return.
    std::vector<Style> m_stack;
    std::vector<char> m_kinds;
    std::vector<TextRun> m_runs;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor, bool rich) {
    return Parser(baseColor, rich).Run(text);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The colour is arbitrary here because only kind and text are read.
    for (const TextRun& r : ParseRichText(text, glm::vec4(1.0f), true)) {
        if (r.kind == TextRun::Kind::Text)
            out += r.text;
        else if (r.kind == TextRun::Kind::LineBreak)
            out += '\n';
    }
    return out;
}

} // namespace Engine
