/*
 * Checks the two textures the desktop backend draws its UI from: a sheet of named sprite pictures,
 * and a sheet of glyphs baked from a font when first asked for. The sprite tests share one
 * ready-made atlas, find a cell by name and turn a point within the cell into a texel through its
 * uv rectangle. The glyph test makes its own atlas, because its dirty rows and glyph count must
 * start from nothing, and its steps depend on their order.
 */
#include "backends/desktop/GlyphAtlas.h"
#include "backends/desktop/SpriteAtlas.h"
#include "platform/ui/Font.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Desktop;

namespace {
// Alpha at a point of a cell, 0..1 across it, y from the top.
float AlphaAt(const SpriteAtlas& atlas, const SpriteCell& cell, float u, float v) {
    // The uv rectangle holds left, top, right and bottom as fractions of the atlas, so u and v
    // blend between its edges and kSize scales the result to texels. The cast rounds down.
    const float x = cell.uv.x + u * (cell.uv.z - cell.uv.x), y = cell.uv.y + v * (cell.uv.w - cell.uv.y);
    return atlas.PixelAt(static_cast<int>(x * SpriteAtlas::kSize), static_cast<int>(y * SpriteAtlas::kSize))
        .w;
}
} // namespace

TEST(SpriteAtlas, PaintsEveryNamedPicture) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    for (const char* name :
         {"ui_white", "ui_button", "ui_panel", "ui_circle", "ui_ring",  "ui_coin",  "ui_cash", "ui_gem",
          "ui_key",   "ui_crown",  "ui_star",  "ui_heart",  "ui_arrow", "ui_check", "ui_lock", "particle",
          "icons_0",  "icons_1",   "icons_2",  "icons_3",   "flag_0",   "flag_31"})
        EXPECT_TRUE(atlas.Has(name)) << name;
    // Together with flag_31 above, this pins where the numbered flags end.
    EXPECT_FALSE(atlas.Has("flag_32"));
    // Equal uv rectangles mean the same cell, not just a similar picture. An index with no icon,
    // such as 9, falls back to the white cell.
    EXPECT_EQ(atlas.Icon("icons", 0).uv, atlas.Find("ui_coin").uv);
    EXPECT_EQ(atlas.Icon("icons", 2).uv, atlas.Find("ui_cash").uv);
    EXPECT_EQ(atlas.Icon("icons", 9).uv, atlas.White().uv);

    struct Case {
        const char* name;
        float centre, corner; // alpha at the middle and at the top-left corner
    };
    // The ring is clear in its middle as well as at its corner, while the flag fills its cell
    // right into the corner.
    for (const Case c : {Case{"ui_white", 1, 1}, Case{"ui_circle", 1, 0}, Case{"ui_coin", 1, 0},
                         Case{"ui_button", 1, 0}, Case{"ui_ring", 0, 0}, Case{"flag_3", 1, 1}}) {
        SCOPED_TRACE(c.name);
        const SpriteCell& cell = atlas.Find(c.name);
        EXPECT_NEAR(AlphaAt(atlas, cell, 0.5f, 0.5f), c.centre, 0.01f);
        // Sampling at 2% instead of 0 keeps the point just inside the cell.
        EXPECT_NEAR(AlphaAt(atlas, cell, 0.02f, 0.02f), c.corner, 0.01f);
    }
    // A border above zero is what lets a sprite be sliced; the coin has none and stretches whole.
    EXPECT_GT(atlas.Find("ui_button").border.x, 0.0f);
    EXPECT_EQ(atlas.Find("ui_coin").border, glm::vec4(0.0f));
}

TEST(SpriteAtlas, FlagsAreAllDifferentAndTheCountriesLookLikeThemselves) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    auto colour = [&](const char* name, float u, float v) {
        const SpriteCell& cell = atlas.Find(name);
        const float x = cell.uv.x + u * (cell.uv.z - cell.uv.x), y = cell.uv.y + v * (cell.uv.w - cell.uv.y);
        return glm::vec3(atlas.PixelAt(static_cast<int>(x * SpriteAtlas::kSize),
                                       static_cast<int>(y * SpriteAtlas::kSize)));
    };
    // Each flag is reduced to 25 samples with every channel cut to a digit from 0 to 8, so 0.74
    // becomes 5. Differences smaller than a step may vanish, and insert reports false when an
    // earlier flag gave the same digits.
    std::set<std::string> seen;
    for (int i = 0; i < SpriteAtlas::kFlagCount; ++i) {
        const std::string name = "flag_" + std::to_string(i);
        std::string signature;
        for (float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                const glm::vec3 c = colour(name.c_str(), u, v);
                signature += std::to_string(static_cast<int>(c.x * 8)) +
                             std::to_string(static_cast<int>(c.y * 8)) +
                             std::to_string(static_cast<int>(c.z * 8));
            }
        EXPECT_TRUE(seen.insert(signature).second) << name << " looks like another flag";
    }
    struct Spot {
        const char* flag;
        float u, v; // v from the top
        glm::vec3 colour;
    };
    const glm::vec3 white(1.0f), red(0.74f, 0.0f, 0.18f);
    for (const Spot s :
         {Spot{"flag_jp", 0.5f, 0.5f, red}, Spot{"flag_jp", 0.05f, 0.05f, white},
          Spot{"flag_fr", 0.1f, 0.5f, {0.0f, 0.33f, 0.64f}}, Spot{"flag_fr", 0.5f, 0.5f, white},
          Spot{"flag_de", 0.5f, 0.1f, {0.05f, 0.05f, 0.05f}},
          Spot{"flag_de", 0.5f, 0.9f, {1.0f, 0.81f, 0.0f}}, Spot{"flag_ch", 0.5f, 0.5f, white},
          Spot{"flag_ch", 0.1f, 0.1f, {1.0f, 0.0f, 0.0f}}}) {
        const glm::vec3 c = colour(s.flag, s.u, s.v);
        EXPECT_NEAR(c.x, s.colour.x, 0.02f) << s.flag;
        EXPECT_NEAR(c.y, s.colour.y, 0.02f) << s.flag;
        EXPECT_NEAR(c.z, s.colour.z, 0.02f) << s.flag;
    }
    // The number and the country code are two names for one cell.
    EXPECT_EQ(atlas.Find("flag_2").uv, atlas.Find("flag_jp").uv);
}

TEST(GlyphAtlas, BakesEachGlyphOnceAsADistanceField) {
    const auto font = Engine::Font::Default();
    const auto bold = Engine::Font::DefaultBold();
    ASSERT_TRUE(font->loaded()) << "the tests need data/Fonts (QZ_DATA_DIR)";
    GlyphAtlas atlas;
    int first = 0, end = 0;
    // A fresh atlas has nothing to upload.
    EXPECT_FALSE(atlas.TakeDirtyRows(first, end));

    const GlyphBox l = atlas.Glyph(*font, 'l');
    ASSERT_TRUE(l.visible);
    // A tall thin stem from the baseline up to about the ascender, plus the field's margin.
    EXPECT_LT(l.plane.x, l.plane.z);
    // The plane is measured in ems from the baseline, so the padding in pixels is divided by the
    // baked pixels per em.
    EXPECT_NEAR(l.plane.y, -static_cast<float>(GlyphAtlas::kPadding) / GlyphAtlas::kBakePixelsPerEm, 0.03f);
    EXPECT_NEAR(l.plane.w, 0.76f + static_cast<float>(GlyphAtlas::kPadding) / GlyphAtlas::kBakePixelsPerEm,
                0.05f);
    EXPECT_TRUE(atlas.TakeDirtyRows(first, end));
    EXPECT_LT(first, end);
    // Taking the dirty rows clears them, so a second call finds none until another glyph is baked.
    EXPECT_FALSE(atlas.TakeDirtyRows(first, end));

    // Inside the stroke the field is above the edge value, at the cell's corner below it.
    auto texel = [&](float u, float v) {
        const int x = static_cast<int>(u * GlyphAtlas::kSize), y = static_cast<int>(v * GlyphAtlas::kSize);
        return atlas.pixels()[static_cast<size_t>(y) * GlyphAtlas::kSize + static_cast<size_t>(x)];
    };
    EXPECT_GT(texel(0.5f * (l.uv.x + l.uv.z), 0.5f * (l.uv.y + l.uv.w)), 128);
    EXPECT_LT(texel(l.uv.x, l.uv.y), 128);

    EXPECT_EQ(atlas.Glyph(*font, 'l').uv, l.uv); // cached
    // Counted before the bold face is asked for, since that bakes a second glyph.
    EXPECT_EQ(atlas.glyphCount(), 1);
    EXPECT_NE(atlas.Glyph(*bold, 'l').uv, l.uv); // the bold face is its own
    // A space has no shape to bake, and a font that could not be loaded yields an invisible box
    // too.
    EXPECT_FALSE(atlas.Glyph(*font, ' ').visible);
    EXPECT_FALSE(atlas.Glyph(*Engine::Font::Load("Fonts/NoSuchFont.ttf"), 'l').visible);
}
