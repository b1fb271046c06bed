/*
 * Follows text from markup to placed glyphs: a parser splits a string into styled runs, a layout
 * step breaks the runs into lines, and labels do both for the rectangle they sit in. Parser and
 * layout are called directly, with no runtime; the label test needs one, along with a canvas.
 * Widths are compared with each other more often than with fixed numbers, so the tests depend
 * little on exact font metrics.
 */
#include "UIKit.h"

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace Engine;
using Kind = TextRun::Kind;

namespace {
const glm::vec4 kWhite(1.0f);
// What the parser should give for #F8F68C: F8 is 248, F6 is 246 and 8C is 140, each over 255. The
// tag has no alpha digits, so alpha is 1.
const glm::vec4 kCoin(248 / 255.0f, 246 / 255.0f, 140 / 255.0f, 1.0f);

// Builds an expected text run and leaves its kind at the default. The defaults describe text
// outside any tag, so a case spells out just what its tags change.
TextRun T(std::string s, glm::vec4 c = kWhite, float size = 1.0f, bool bold = false) {
    TextRun r;
    r.text = std::move(s);
    r.color = c;
    r.sizeScale = size;
    r.bold = bold;
    return r;
}
// A sprite takes the colour and size in force around it, as text does, but its text stays empty.
TextRun S(int sprite, glm::vec4 c = kWhite, float size = 1.0f) {
    TextRun r;
    r.kind = Kind::Sprite;
    r.sprite = sprite;
    r.color = c;
    r.sizeScale = size;
    return r;
}
// A break carries the current colour too, since whole runs are compared.
TextRun Br(glm::vec4 c = kWhite) {
    TextRun r;
    r.kind = Kind::LineBreak;
    r.color = c;
    return r;
}
} // namespace

// Tags nest, and a closing tag restores the style from before its opening one. In the fourth case
// c has the red of b at half size, d is back to full size, and e is white again; the 80 at the end
// of the colour is alpha 128/255. Rejected tags do not split the text: "<size=50%>a</color>" gives
// a single half-size run that includes the stray tag.
TEST(RichText, ParsesTagsIntoStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", {T("plain")}},
        {"<color=#F8F68C>150<sprite=0></color>", {T("150", kCoin), S(0, kCoin)}},
        {"3<size=70%>/8</size>", {T("3"), T("/8", kWhite, 0.7f)}},
        {"a<color=#FF000080>b<size=50%>c</size>d</color>e",
         {T("a"), T("b", {1, 0, 0, 128 / 255.0f}), T("c", {1, 0, 0, 128 / 255.0f}, 0.5f),
          T("d", {1, 0, 0, 128 / 255.0f}), T("e")}},
        {"one\ntwo<br>three", {T("one"), Br(), T("two"), Br(), T("three")}},
        {"<b>GO</b>!", {T("GO", kWhite, 1.0f, true), T("!")}},
        {"<sprite=12><sprite=2>", {S(12), S(2)}},
        // Unknown, malformed or unmatched tags stay as text.
        {"<i>x</i>", {T("<i>x</i>")}},
        {"<color=red>x", {T("<color=red>x")}},
        {"<color=#12345>x", {T("<color=#12345>x")}},
        {"<size=70>x</size>", {T("<size=70>x</size>")}},
        {"<sprite=-1><sprite=a>", {T("<sprite=-1><sprite=a>")}},
        {"x</color>", {T("x</color>")}},
        {"<size=50%>a</color>", {T("a</color>", kWhite, 0.5f)}},
        {"1 < 2 <b>3</b>", {T("1 < 2 "), T("3", kWhite, 1.0f, true)}},
        {"open <color=#FFFFFF", {T("open <color=#FFFFFF")}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs) << c.text;

    // Plain labels only break lines.
    EXPECT_EQ(ParseRichText("<b>x</b>\ny", kWhite, false),
              (std::vector<TextRun>{T("<b>x</b>"), Br(), T("y")}));
    // The sprite leaves nothing behind; the space in the result is the one after the closing tag.
    EXPECT_EQ(StripRichText("<color=#F8F68C>+50<sprite=0></color> coins"), "+50 coins");
}

TEST(TextLayout, MeasuresWithTheShippedFont) {
    const auto font = Font::Default();
    ASSERT_TRUE(font->loaded()) << "data/Fonts/DejaVuSans.ttf";
    ASSERT_TRUE(Font::DefaultBold()->loaded());
    EXPECT_TRUE(font->HasGlyph('A'));
    // Glyphs are looked up by code point, not by UTF-8 byte.
    EXPECT_TRUE(font->HasGlyph(0x00E9)); // é
    // DejaVu Sans: 'W' is wider than 'i'; bold is wider than regular.
    EXPECT_GT(font->Advance('W', 40), 2.5f * font->Advance('i', 40));
    EXPECT_GT(Font::DefaultBold()->Advance('a', 40), font->Advance('a', 40));
    // Advances scale in proportion to the size, which rounding to whole pixels would break.
    EXPECT_NEAR(font->Advance('a', 80), 2.0f * font->Advance('a', 40), 1e-4f);
    EXPECT_GT(font->Ascent(40), 0.0f);
    // Descent is signed and lies below the baseline, so it must not be treated as a positive
    // depth.
    EXPECT_LT(font->Descent(40), 0.0f);
}

TEST(TextLayout, WrapsWordsAndBreaksLines) {
    TextLayoutSettings s;
    s.fontSize = 40;
    const auto runs = ParseRichText("HELLO QUIZ WORLD", kWhite);
    const TextLayout oneLine = LayoutText(runs, s);
    ASSERT_EQ(oneLine.lines.size(), 1u);
    const float full = oneLine.width;

    // Just under the full width: the last word goes down; a narrow box gives one word a line.
    s.maxWidth = full - 1.0f;
    // One unit short of the full width is enough to push the last word down, and no further.
    const TextLayout two = LayoutText(runs, s);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[1].glyphCount, 5); // "WORLD"
    // A line points into the shared glyph list through firstGlyph. An x of 0 and a count of 5 show
    // that the space at the break does not start the new line.
    EXPECT_FLOAT_EQ(two.glyphs[static_cast<size_t>(two.lines[1].firstGlyph)].x, 0.0f);
    EXPECT_LE(two.lines[0].width, s.maxWidth);
    // Baselines grow down the page, unlike the upward y axis of the rectangles.
    EXPECT_GT(two.lines[1].baseline, two.lines[0].baseline);
    EXPECT_NEAR(two.height, 2.0f * oneLine.height, 1e-3f);

    s.maxWidth = 10.0f; // narrower than any word: characters break
    const TextLayout narrow = LayoutText(ParseRichText("ABC", kWhite), s);
    EXPECT_EQ(narrow.lines.size(), 3u);

    // With no width limit, the line feeds alone break the text. The empty middle line has no
    // glyphs but keeps its height, so blank lines still take up space.
    s.maxWidth = std::numeric_limits<float>::infinity();
    const TextLayout broken = LayoutText(ParseRichText("A\n\nB", kWhite), s);
    EXPECT_EQ(broken.lines.size(), 3u);
    EXPECT_EQ(broken.lines[1].glyphCount, 0);
    EXPECT_GT(broken.lines[1].height, 0.0f);

    // A smaller run is narrower and a sprite is one em of its run's size.
    const TextLayout sized = LayoutText(ParseRichText("3<size=50%>3</size><sprite=0>", kWhite), s);
    ASSERT_EQ(sized.glyphs.size(), 3u);
    EXPECT_NEAR(sized.glyphs[1].advance, sized.glyphs[0].advance * 0.5f, 1e-3f);
    EXPECT_EQ(sized.glyphs[2].sprite, 0);
    // The sprite comes after the closing size tag, so its scale is 1 and one em is the full font
    // size of 40.
    EXPECT_FLOAT_EQ(sized.glyphs[2].advance, 40.0f);
}

TEST(Text, LabelLaysOutInItsRectangle) {
    Runtime rt;
    Canvas* canvas = UIKit::MakeCanvas();
    GameObject* go = GameObject::Create("Label", canvas->transform());
    go->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
    RichText* label = go->AddComponent<RichText>();
    label->SetFontSize(48);
    label->SetText("FINISH THE <color=#FF0000>RACE</color> FIRST");
    // The layout is ready when asked for; no tick is needed after SetText or after the resize
    // below.
    EXPECT_GT(label->layout().lines.size(), 1u);
    // The preferred width ignores the wrapping, so it is larger than the 300 the label has.
    EXPECT_GT(label->preferredWidth(), 300.0f);
    const std::size_t wrapped = label->layout().lines.size();
    go->GetComponent<RectTransform>()->SetSizeDelta({2000, 200});
    EXPECT_EQ(label->layout().lines.size(), 1u) << "a wider rectangle lays out again";
    label->alignment = TextAnchor::MiddleCenter;
    EXPECT_NEAR(label->LineOffsetX(label->layout().lines[0]), (2000.0f - label->layout().width) / 2.0f,
                1e-3f);
    EXPECT_GT(wrapped, 1u);

    Text* plain = go->AddComponent<Text>();
    plain->SetText("<color=#FF0000>x</color>");
    // The whole string, tags included, forms one run until rich text is switched on; after that
    // the tags are gone and "x" remains.
    EXPECT_EQ(plain->runs().size(), 1u) << "a plain label shows markup as text";
    plain->SetRichText(true);
    EXPECT_EQ(plain->runs().front().text, "x");
}
