/*
 * Checks the desktop sprite and glyph atlases by reading back their cell rectangles and pixels.
 * The sprite tests share one atlas and look pictures up by name or number, with AlphaAt turning a
 * point in a cell into a pixel. The glyph test makes its own atlas, so its glyph count and changed
 * rows start from nothing. Its steps depend on their order, since taking the changed rows also
 * clears them.
 */
#include "backends/desktop/GlyphAtlas.h"
#include "backends/desktop/SpriteAtlas.h"
#include "platform/ui/Font.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Desktop;

namespace {
// Alpha at a point of a cell, 0..1 across it, y from the top.
float AlphaAt(const SpriteAtlas& atlas, const SpriteCell& cell, float u, float v) {
    // The cell's uv holds left, top, right and bottom as fractions of the atlas. A cell from 0.25
    // to 0.5 probed at u = 0.5 gives 0.375, which is then scaled by kSize and cut down to a whole
    // pixel. A probe at exactly 1 could fall in the neighbouring cell.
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
    // Flag numbers start at 0, so flag_31 above is the last of them and flag_32 the first that
    // must be missing.
    EXPECT_FALSE(atlas.Has("flag_32"));
    EXPECT_EQ(atlas.Icon("icons", 0).uv, atlas.Find("ui_coin").uv);
    EXPECT_EQ(atlas.Icon("icons", 2).uv, atlas.Find("ui_cash").uv);
    // An icon number without a picture of its own gives the white cell, so the caller still gets
    // something to draw.
    EXPECT_EQ(atlas.Icon("icons", 9).uv, atlas.White().uv);

    struct Case {
        const char* name;
        float centre, corner; // alpha at the middle and at the top-left corner
    };
    // Two probes tell the shapes apart: a filled round shape is solid in the middle and clear at
    // the corner, a ring is clear at both, and a flag fills its cell.
    for (const Case c : {Case{"ui_white", 1, 1}, Case{"ui_circle", 1, 0}, Case{"ui_coin", 1, 0},
                         Case{"ui_button", 1, 0}, Case{"ui_ring", 0, 0}, Case{"flag_3", 1, 1}}) {
        SCOPED_TRACE(c.name);
        const SpriteCell& cell = atlas.Find(c.name);
        EXPECT_NEAR(AlphaAt(atlas, cell, 0.5f, 0.5f), c.centre, 0.01f);
        EXPECT_NEAR(AlphaAt(atlas, cell, 0.02f, 0.02f), c.corner, 0.01f);
    }
    EXPECT_GT(atlas.Find("ui_button").border.x, 0.0f);
    EXPECT_EQ(atlas.Find("ui_coin").border, glm::vec4(0.0f));
}

TEST(SpriteAtlas, FlagsAreAllDifferentWithDistinctNeighbourStripes) {
    std::set<std::string> seen;
    for (int i = 0; i < SpriteAtlas::kFlagCount; ++i) {
        const FlagColours f = FlagFor(i);
        // Only touching stripes must differ; the first and third may share a colour.
        EXPECT_NE(f.stripes[0], f.stripes[1]) << i;
        EXPECT_NE(f.stripes[1], f.stripes[2]) << i;
        // The key joins the stripe direction with the red, green and blue of the three stripes.
        // Two flags with the same colours still count as different if one is vertical, and alpha
        // is ignored.
        std::string key = f.vertical ? "v" : "h";
        for (const glm::vec4& s : f.stripes)
            key += std::to_string(s.x) + std::to_string(s.y) + std::to_string(s.z);
        EXPECT_TRUE(seen.insert(key).second) << "flag " << i << " repeats another";
    }
    // A negative number wraps round, so -1 gives the last flag.
    EXPECT_EQ(FlagFor(-1).stripes[0], FlagFor(SpriteAtlas::kFlagCount - 1).stripes[0]);
}

TEST(GlyphAtlas, BakesEachGlyphOnceAsADistanceField) {
    const auto font = Engine::Font::Default();
    const auto bold = Engine::Font::DefaultBold();
    ASSERT_TRUE(font->loaded()) << "the tests need data/Fonts (QZ_DATA_DIR)";
    GlyphAtlas atlas;
    int first = 0, end = 0;
    EXPECT_FALSE(atlas.TakeDirtyRows(first, end));

    const GlyphBox l = atlas.Glyph(*font, 'l');
    ASSERT_TRUE(l.visible);
    // A tall thin stem from the baseline up to about the ascender, plus the field's margin.
    EXPECT_LT(l.plane.x, l.plane.z);
    // The plane is measured in ems from the baseline, so the padding pixels are divided by the
    // bake size. A padding of 4 at 40 pixels per em, for example, would put the bottom at -0.1.
    EXPECT_NEAR(l.plane.y, -static_cast<float>(GlyphAtlas::kPadding) / GlyphAtlas::kBakePixelsPerEm, 0.03f);
    EXPECT_NEAR(l.plane.w, 0.76f + static_cast<float>(GlyphAtlas::kPadding) / GlyphAtlas::kBakePixelsPerEm,
                0.05f);
    EXPECT_TRUE(atlas.TakeDirtyRows(first, end));
    EXPECT_LT(first, end);
    EXPECT_FALSE(atlas.TakeDirtyRows(first, end));

    // Inside the stroke the field is above the edge value, at the cell's corner below it.
    auto texel = [&](float u, float v) {
        const int x = static_cast<int>(u * GlyphAtlas::kSize), y = static_cast<int>(v * GlyphAtlas::kSize);
        return atlas.pixels()[static_cast<size_t>(y) * GlyphAtlas::kSize + static_cast<size_t>(x)];
    };
    // An 'l' is a single upright stroke, so the middle of its cell lies inside the ink.
    EXPECT_GT(texel(0.5f * (l.uv.x + l.uv.z), 0.5f * (l.uv.y + l.uv.w)), 128);
    EXPECT_LT(texel(l.uv.x, l.uv.y), 128);

    EXPECT_EQ(atlas.Glyph(*font, 'l').uv, l.uv); // cached
    // The count is still 1 after two requests, so the second one baked nothing.
    EXPECT_EQ(atlas.glyphCount(), 1);
    EXPECT_NE(atlas.Glyph(*bold, 'l').uv, l.uv); // the bold face is its own
    EXPECT_FALSE(atlas.Glyph(*font, ' ').visible);
    // A font that could not be loaded gives an invisible glyph, the same answer as a space.
    EXPECT_FALSE(atlas.Glyph(*Engine::Font::Load("Fonts/NoSuchFont.ttf"), 'l').visible);
}
