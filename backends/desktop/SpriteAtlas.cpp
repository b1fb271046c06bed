/*
 * Paints sprites from small shape formulas into one RGBA image and looks them up by name. The
 * constructor passes each painter to Add, which samples it over a cell, copies the cell's edge
 * outwards and files its place in m_cells; the pen members carry the packing position from one Add
 * to the next. ui_white has to be painted first, because its cell is kept as the answer for names
 * that are not found. Once construction ends the pixels and cells stay as they are, and lookups
 * change only the record of names already reported.
 */
#include "backends/desktop/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Desktop {
namespace {

using glm::vec2;
using glm::vec4;

constexpr int kGutter = 1; // edge pixels copied around each cell, so filtering never bleeds

// Negative inside, zero on the edge. `half` includes the rounding, so r must not exceed the
// shorter half side. The length measures the way out past a corner or side, the min term the depth
// inside: at the centre of a 0.47 box with r 0.4, q is -0.07 and the result -0.07 - 0.4 = -0.47.
float RoundedBox(vec2 p, vec2 half, float r) { // signed distance, p from the centre
    const vec2 q = glm::abs(p) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Even-odd rule: follows a ray from p towards +x and flips at each edge it crosses. An edge counts
// only when its ends lie on different sides of p.y, so a level edge never reaches the division and
// a shared corner is not counted twice.
bool InPolygon(vec2 p, const vec2* pts, int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            in = !in;
    }
    return in;
}

// Clamping t to 0..1 keeps the nearest point on the segment, so the stroke gets round ends. a and
// b must differ, since their squared distance is the divisor.
float SegmentDistance(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
// With alpha 0 these samples carry no weight in Add's colour average, so their black does not
// reach a shape's edge.
const vec4 kNone(0.0f);
const vec4 kWhite(1.0f);

vec4 PaintWhite(vec2, int) { return kWhite; }

vec4 PaintButton(vec2 p, int) {
    if (RoundedBox(p - vec2(0.5f), vec2(0.47f), 0.4f) > 0.0f) return kNone;
    // Green, so white labels read on it at the default tint; a darker lip along the bottom
    // reads as something to press.
    return p.y < 0.14f ? Rgb(0.18f, 0.55f, 0.24f) : Rgb(0.3f, 0.75f, 0.36f);
}

vec4 PaintPanel(vec2 p, int) {
    return RoundedBox(p - vec2(0.5f), vec2(0.48f), 0.36f) > 0.0f ? kNone : kWhite;
}

vec4 PaintCircle(vec2 p, int) { return glm::length(p - vec2(0.5f)) <= 0.48f ? kWhite : kNone; }

vec4 PaintRing(vec2 p, int) {
    const float r = glm::length(p - vec2(0.5f));
    return r <= 0.48f && r >= 0.36f ? kWhite : kNone;
}

// The tests run from the rim inwards and the first match wins, so the stripe has to come before
// the inner ring and face it covers.
vec4 PaintCoin(vec2 p, int) {
    const float r = glm::length(p - vec2(0.5f));
    if (r > 0.48f) return kNone;
    if (r > 0.40f) return Rgb(0.86f, 0.55f, 0.08f);
    // A raised stripe in the middle, like a coin's mark.
    if (std::fabs(p.x - 0.5f) < 0.06f && std::fabs(p.y - 0.5f) < 0.22f) return Rgb(0.93f, 0.66f, 0.1f);
    return r > 0.33f ? Rgb(1.0f, 0.76f, 0.16f) : Rgb(1.0f, 0.84f, 0.25f);
}

vec4 PaintCash(vec2 p, int) {
    const vec2 c = p - vec2(0.5f);
    if (RoundedBox(c, vec2(0.47f, 0.3f), 0.05f) > 0.0f) return kNone;
    if (RoundedBox(c, vec2(0.41f, 0.24f), 0.03f) > 0.0f) return Rgb(0.13f, 0.55f, 0.25f);
    // Stretching y by 1.4 turns the circles into flat ovals: the one of 0.14 reaches 0.14 sideways
    // but only 0.1 up and down.
    const float r = glm::length(c * vec2(1.0f, 1.4f));
    if (r < 0.14f) return Rgb(0.1f, 0.45f, 0.2f);
    return r < 0.19f ? Rgb(0.7f, 0.92f, 0.7f) : Rgb(0.35f, 0.78f, 0.42f);
}

vec4 PaintGem(vec2 p, int) {
    static const vec2 outline[] = {
        {0.2f, 0.68f}, {0.35f, 0.85f}, {0.65f, 0.85f}, {0.8f, 0.68f}, {0.5f, 0.12f}};
    if (!InPolygon(p, outline, 5)) return kNone;
    // The outline is widest at y 0.68, so this separates the flat top from the point below it,
    // which is then split into a lighter and a darker half at x 0.5.
    if (p.y > 0.68f) return Rgb(0.55f, 0.9f, 1.0f);
    return p.x < 0.5f ? Rgb(0.2f, 0.65f, 0.95f) : Rgb(0.1f, 0.45f, 0.85f);
}

vec4 PaintKey(vec2 p, int) {
    const vec4 gold = Rgb(1.0f, 0.78f, 0.2f);
    const float r = glm::length(p - vec2(0.28f, 0.5f));
    if (r <= 0.2f && r >= 0.09f) return gold;
    // The shaft starts at 0.44, inside the ring's outer edge at 0.28 + 0.2 = 0.48, so the two join
    // without a gap. The teeth likewise start from the shaft's centre line.
    if (p.x >= 0.44f && p.x <= 0.92f && std::fabs(p.y - 0.5f) <= 0.055f) return gold;
    if ((std::fabs(p.x - 0.8f) <= 0.04f || std::fabs(p.x - 0.68f) <= 0.04f) && p.y <= 0.5f && p.y >= 0.32f)
        return gold;
    return kNone;
}

vec4 PaintCrown(vec2 p, int) {
    static const vec2 outline[] = {{0.1f, 0.2f}, {0.9f, 0.2f},  {0.92f, 0.72f}, {0.7f, 0.48f},
                                   {0.5f, 0.8f}, {0.3f, 0.48f}, {0.08f, 0.72f}};
    const vec4 gold = Rgb(1.0f, 0.78f, 0.18f);
    // The balls on the tips reach beyond the outline, so they are tested before the polygon
    // rejects the point.
    for (vec2 tip : {vec2(0.08f, 0.74f), vec2(0.5f, 0.83f), vec2(0.92f, 0.74f)})
        if (glm::length(p - tip) < 0.07f) return gold;
    if (!InPolygon(p, outline, 7)) return kNone;
    if (p.y < 0.3f) return Rgb(0.9f, 0.6f, 0.1f);
    return glm::length(p - vec2(0.5f, 0.4f)) < 0.06f ? Rgb(0.9f, 0.2f, 0.25f) : gold;
}

vec4 PaintStar(vec2 p, int) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts straight up (pi / 2) and turns by pi / 5 a step, with even points on the outer
        // radius and odd ones on the inner: point 1 lies at 126 degrees on radius 0.2.
        const float a = 1.5707963f + static_cast<float>(i) * 0.6283185f;
        const float r = (i % 2 == 0) ? 0.48f : 0.2f;
        pts[i] = vec2(0.5f) + r * vec2(std::cos(a), std::sin(a));
    }
    return InPolygon(p, pts, 10) ? kWhite : kNone;
}

// The cell maps to x from -1.3 to 1.3 and y from -1.17 to 1.43, which leaves room around the whole
// curve.
vec4 PaintHeart(vec2 p, int) {
    // The classic implicit heart, (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0.
    const float x = (p.x - 0.5f) * 2.6f, y = (p.y - 0.45f) * 2.6f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f ? kWhite : kNone;
}

vec4 PaintArrow(vec2 p, int) {
    static const vec2 outline[] = {{0.08f, 0.38f}, {0.55f, 0.38f}, {0.55f, 0.15f}, {0.94f, 0.5f},
                                   {0.55f, 0.85f}, {0.55f, 0.62f}, {0.08f, 0.62f}};
    return InPolygon(p, outline, 7) ? kWhite : kNone;
}

vec4 PaintCheck(vec2 p, int) {
    // Taking the nearer of the two strokes merges them into one shape with a rounded joint.
    const float d = std::min(SegmentDistance(p, {0.15f, 0.5f}, {0.4f, 0.22f}),
                             SegmentDistance(p, {0.4f, 0.22f}, {0.87f, 0.8f}));
    return d < 0.09f ? kWhite : kNone;
}

vec4 PaintLock(vec2 p, int) {
    // The body comes first, so it covers the foot of the shackle; the keyhole is a real hole that
    // shows what lies behind the sprite.
    if (RoundedBox(p - vec2(0.5f, 0.33f), vec2(0.34f, 0.25f), 0.06f) <= 0.0f)
        return glm::length(p - vec2(0.5f, 0.36f)) < 0.07f ? kNone : kWhite;
    const float r = glm::length(p - vec2(0.5f, 0.6f));
    // The half ring is cut at y 0.55, below the body's top at 0.33 + 0.25 = 0.58, so no gap shows
    // between them.
    return p.y > 0.55f && r <= 0.26f && r >= 0.15f ? kWhite : kNone;
}

// Only alpha fades and the colour stays white, so a tint keeps its hue out to the rim. Half way
// out alpha is 0.5 x 0.5 = 0.25.
vec4 PaintParticle(vec2 p, int) {
    const float r = std::min(glm::length(p - vec2(0.5f)) / 0.5f, 1.0f);
    return {1.0f, 1.0f, 1.0f, (1.0f - r) * (1.0f - r)};
}

// A runner's shadow on the ground: dark in the middle, fading smoothly to nothing at the rim.
vec4 PaintBlobShadow(vec2 p, int) {
    const float r = std::min(glm::length(p - vec2(0.5f)) / 0.5f, 1.0f);
    // Squaring r keeps the middle fuller than in PaintParticle: half way out alpha is 0.75 x 0.75
    // = 0.5625.
    const float a = 1.0f - r * r;
    return {1.0f, 1.0f, 1.0f, a * a};
}

// Three stripes, top to bottom or left to right.
struct FlagColours {
    vec4 stripes[3];
    bool vertical = false;
};

FlagColours MadeUpFlag(int index) {
    static const vec4 palette[] = {
        Rgb(0.85f, 0.1f, 0.15f), Rgb(1.0f, 1.0f, 1.0f),    Rgb(0.0f, 0.3f, 0.65f), Rgb(0.0f, 0.55f, 0.3f),
        Rgb(1.0f, 0.8f, 0.0f),   Rgb(0.05f, 0.05f, 0.05f), Rgb(1.0f, 0.5f, 0.0f),  Rgb(0.35f, 0.7f, 0.95f),
    };
    // Combination (37 i mod 784) of orientation, first colour and two colours that differ
    // from their neighbour stripe: 37 is prime to 784, so no two flags repeat.
    int j = (index * 37) % 784;
    FlagColours f;
    // j is taken apart digit by digit, 2 x 8 x 7 x 7 = 784. Index 7 gives j = 259: vertical, then
    // 129 gives a = 1, 16 gives b = (1 + 1 + 2) % 8 = 4, and 2 gives c = (4 + 1 + 2) % 8 = 7.
    f.vertical = j % 2 == 1;
    j /= 2;
    const int a = j % 8;
    j /= 8;
    // The step from the neighbour is 1 to 7 in a palette of 8, so it cannot land on the same
    // colour again. The two outer stripes may still match.
    const int b = (a + 1 + j % 7) % 8;
    j /= 7;
    const int c = (b + 1 + j % 7) % 8;
    f.stripes[0] = palette[a];
    f.stripes[1] = palette[b];
    f.stripes[2] = palette[c];
    return f;
}

vec4 PaintFlag(vec2 p, int variant) {
    // Flags are 3:2; `q` measures in flag heights from the centre, so round things stay round.
    const vec2 q((p.x - 0.5f) * 1.5f, p.y - 0.5f);
    switch (variant) {
    case 0: { // United States: thirteen stripes and the canton
        if (p.x < 0.4f && p.y > 6.0f / 13.0f) return Rgb(0.24f, 0.23f, 0.43f);
        // Counts stripes from the top, 0 to 12; the even ones are red, so both the first and the
        // last are. The canton ends at y 6/13, seven stripes down.
        return static_cast<int>((1.0f - p.y) * 13.0f) % 2 == 0 ? Rgb(0.7f, 0.13f, 0.2f) : kWhite;
    }
    case 1: // France
        return p.x < 1.0f / 3.0f ? Rgb(0.0f, 0.33f, 0.64f)
                                 : (p.x < 2.0f / 3.0f ? kWhite : Rgb(0.94f, 0.25f, 0.21f));
    case 2: // Japan
        return glm::length(q) < 0.3f ? Rgb(0.74f, 0.0f, 0.18f) : kWhite;
    case 3: // Germany
        return p.y > 2.0f / 3.0f ? Rgb(0.05f, 0.05f, 0.05f)
                                 : (p.y > 1.0f / 3.0f ? Rgb(0.87f, 0.0f, 0.0f) : Rgb(1.0f, 0.81f, 0.0f));
    case 4: // Sweden
        // Measured in p, not q: the arms are 0.125 of the width and 0.2 of the height, which on a
        // 48 x 32 cell is 6 and 6.4 pixels, so they look equally thick.
        return (std::fabs(p.x - 0.375f) < 0.0625f || std::fabs(p.y - 0.5f) < 0.1f) ? Rgb(1.0f, 0.8f, 0.0f)
                                                                                   : Rgb(0.0f, 0.42f, 0.65f);
    case 5: { // Vietnam
        // The same construction as PaintStar, but around the origin because q is already centred.
        vec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            const float a = 1.5707963f + static_cast<float>(i) * 0.6283185f;
            pts[i] = (i % 2 == 0 ? 0.3f : 0.12f) * vec2(std::cos(a), std::sin(a));
        }
        return InPolygon(q, pts, 10) ? Rgb(1.0f, 0.8f, 0.0f) : Rgb(0.85f, 0.15f, 0.11f);
    }
    case 6: // Switzerland
        return ((std::fabs(q.x) < 0.07f && std::fabs(q.y) < 0.25f) ||
                (std::fabs(q.y) < 0.07f && std::fabs(q.x) < 0.25f))
                   ? kWhite
                   : Rgb(1.0f, 0.0f, 0.0f);
    default: {
        const FlagColours f = MadeUpFlag(variant);
        // p.y grows upwards while stripe 0 is the top one, hence the reversal. A t of 0.5 gives
        // stripe 1; the clamp keeps a t of exactly 1 in the array.
        const float t = f.vertical ? p.x : 1.0f - p.y;
        return f.stripes[std::clamp(static_cast<int>(t * 3.0f), 0, 2)];
    }
    }
}

} // namespace

SpriteAtlas::SpriteAtlas() : m_pixels(static_cast<size_t>(kSize) * kSize * 4, 0) {
    Add("ui_white", 8, 8, PaintWhite);
    // A copy for Find to fall back on. at() throws if the cell is missing, so this must follow the
    // Add above.
    m_white = m_cells.at("ui_white");
    // Corners of about 40 reference pixels on a 1080-wide layout.
    Add("ui_button", 96, 96, PaintButton, 0, vec4(44.0f), 1.0f);
    // The border has to hold the whole rounded corner, or slicing would stretch the curve: a
    // radius of 0.36 x 96 = 34.6 pixels plus a margin of 0.02 x 96 = 1.9 fits in 40.
    Add("ui_panel", 96, 96, PaintPanel, 0, vec4(40.0f), 1.0f);
    Add("ui_circle", 128, 128, PaintCircle);
    Add("ui_ring", 128, 128, PaintRing);
    Add("ui_coin", 96, 96, PaintCoin);
    Add("ui_cash", 96, 96, PaintCash);
    Add("ui_gem", 96, 96, PaintGem);
    Add("ui_key", 96, 96, PaintKey);
    Add("ui_crown", 128, 128, PaintCrown);
    Add("ui_star", 96, 96, PaintStar);
    Add("ui_heart", 96, 96, PaintHeart);
    Add("ui_arrow", 96, 96, PaintArrow);
    Add("ui_check", 96, 96, PaintCheck);
    Add("ui_lock", 96, 96, PaintLock);
    Add("particle", 64, 64, PaintParticle);
    Add("blob_shadow", 64, 64, PaintBlobShadow);
    for (int i = 0; i < kFlagCount; ++i)
        Add("flag_" + std::to_string(i), 48, 32, PaintFlag, i);
    // The order must match the cases of PaintFlag. Each alias copies only the cell, so both names
    // point at the same pixels.
    const char* countries[] = {"us", "fr", "jp", "de", "se", "vn", "ch"};
    for (int i = 0; i < 7; ++i)
        m_cells[std::string("flag_") + countries[i]] = m_cells.at("flag_" + std::to_string(i));
    // The button is green already: the pages that ask for the green one by name get it.
    m_cells["ui_button_green"] = m_cells.at("ui_button");
    // The number is the index Icon appends to the sheet name, so changing this order changes which
    // picture a text's sprite index shows.
    m_cells["icons_0"] = m_cells.at("ui_coin");
    m_cells["icons_1"] = m_cells.at("ui_gem");
    m_cells["icons_2"] = m_cells.at("ui_cash");
    m_cells["icons_3"] = m_cells.at("ui_key");
}

// Fills the atlas in rows from the top left. The cell is registered only after painting, and a
// name used twice would point at the later cell.
void SpriteAtlas::Add(std::string name, int w, int h, Painter paint, int variant, vec4 border,
                      float borderScale) {
    if (m_penX + w + 2 * kGutter > kSize) {
        m_penX = 0;
        m_penY += m_rowHeight;
        m_rowHeight = 0;
    }
    // A cell without room is reported and left out, so Find later answers its name with ui_white.
    // The pen stays put, and a smaller cell may still fit.
    if (m_penY + h + 2 * kGutter > kSize) {
        std::fprintf(stderr, "sprite atlas: no room for %s\n", name.c_str());
        return;
    }
    const int x0 = m_penX + kGutter, y0 = m_penY + kGutter;
    constexpr int kSamples = 4;
    auto put = [this](int x, int y, const vec4& c) {
        uint8_t* px = &m_pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
        for (int k = 0; k < 4; ++k)
            px[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Supersampled; colour averaged by coverage so edges do not darken.
            vec4 sum(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Each sample sits in the middle of its sub-square, and y is flipped because
                    // rows run downwards. In an 8 x 8 cell the first sample is at x 0.125 / 8 =
                    // 0.0156 and y 0.9844.
                    const vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                     static_cast<float>(w),
                                 1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                            static_cast<float>(h));
                    const vec4 c = paint(p, variant);
                    sum += vec4(glm::vec3(c) * c.w, 0.0f);
                    alpha += c.w;
                }
            // Back to straight alpha: with 8 of 16 samples white and the rest empty, the colour
            // stays 1 and alpha is 0.5. An empty pixel becomes clear white, so filtering next to a
            // white shape pulls in no black.
            const vec4 c =
                alpha > 0.0f ? vec4(glm::vec3(sum) / alpha, alpha / (kSamples * kSamples)) : vec4(1, 1, 1, 0);
            put(x0 + x, y0 + y, c);
        }
    // The gutter repeats the cell's edge.
    for (int y = -kGutter; y < h + kGutter; ++y)
        for (int x = -kGutter; x < w + kGutter; ++x) {
            if (x >= 0 && x < w && y >= 0 && y < h) continue;
            // Clamping both axes also fills the corners. The source is a pixel inside the cell,
            // already painted, so the order of this loop does not matter.
            const int sx = std::clamp(x, 0, w - 1), sy = std::clamp(y, 0, h - 1);
            const uint8_t* src =
                &m_pixels[(static_cast<size_t>(y0 + sy) * kSize + static_cast<size_t>(x0 + sx)) * 4];
            uint8_t* dst = &m_pixels[(static_cast<size_t>(y0 + y) * kSize + static_cast<size_t>(x0 + x)) * 4];
            std::copy(src, src + 4, dst);
        }
    SpriteCell cell;
    const float k = 1.0f / static_cast<float>(kSize);
    // The gutter is left out: ui_white, the first cell, starts at pixel 1 and spans 1/1024 to
    // 9/1024 both ways.
    cell.uv = {static_cast<float>(x0) * k, static_cast<float>(y0) * k, static_cast<float>(x0 + w) * k,
               static_cast<float>(y0 + h) * k};
    cell.pixels = {static_cast<float>(w), static_cast<float>(h)};
    cell.border = border;
    cell.borderScale = borderScale;
    m_cells[std::move(name)] = cell;
    m_penX += w + 2 * kGutter;
    m_rowHeight = std::max(m_rowHeight, h + 2 * kGutter);
}

const SpriteAtlas& SpriteAtlas::Shared() {
    // Painted on the first call; the language makes concurrent first calls wait for the one that
    // builds it.
    static const SpriteAtlas atlas;
    return atlas;
}

bool SpriteAtlas::Has(std::string_view name) const {
    return m_cells.find(std::string(name)) != m_cells.end();
}

const SpriteCell& SpriteAtlas::Find(std::string_view name) const {
    const std::string key(name);
    if (auto it = m_cells.find(key); it != m_cells.end()) return it->second;
    // emplace succeeds only for a new name, so a sprite missing on each frame prints one line. An
    // empty name gets the white cell without a message.
    if (!name.empty() && m_reported.emplace(key, true).second)
        std::fprintf(stderr, "sprite atlas: no sprite named \"%s\"; drawing it plain\n", key.c_str());
    return m_white;
}

const SpriteCell& SpriteAtlas::Icon(std::string_view sheet, int index) const {
    // An empty sheet means "icons", so index 2 looks up icons_2, the cash cell.
    return Find(std::string(sheet.empty() ? "icons" : sheet) + "_" + std::to_string(index));
}

glm::vec4 SpriteAtlas::PixelAt(int x, int y) const {
    // Points outside the atlas read as fully transparent; y counts from the top row.
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return glm::vec4(0.0f);
    const uint8_t* px = &m_pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
    return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

} // namespace Desktop
