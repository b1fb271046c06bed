// Typed readers and writers of a single tag line, and ToString read back.
#include "qv/TagText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace QV;

namespace {
// A fatal ASSERT_TRUE returns without a value and would not compile in a function that returns a
// TagLine, so a failed parse is reported with its text and the line is handed back as it stands.
TagLine Line(std::string_view text) {
    TagLine line;
    EXPECT_TRUE(line.ParseFromLine(text)) << text;
    return line;
}
} // namespace

TEST(TagLineParse, NameAndArguments) {
    // Both kinds of quotes are stripped from the arguments, while the bracket group stays one
    // argument with its brackets and inner space.
    TagLine line = Line("  KEY \"a b\" 'c' [1 2] // note");
    EXPECT_EQ(line.m_name, "KEY");
    EXPECT_EQ(line.m_tags, (std::vector<std::string>{"a b", "c", "[1 2]"}));
    // The same object still holds three arguments here, so this shows that a line holding just a
    // comment returns false and also drops the old arguments.
    EXPECT_FALSE(line.ParseFromLine("   # nothing"));
    EXPECT_TRUE(line.m_tags.empty());
}

TEST(TagLineRead, Strings) {
    // In these literals \\n is a backslash followed by the letter n. GetArgString turns that pair
    // into a real line break, while m_name and GetOrgArg show the two characters as stored.
    TagLine line("Who\\nis");
    line.AddTag("first\\nsecond");
    line.AddTag("quoted", true);
    line.AddTag("\"");
    line.AddTag("");
    // The argument is a, backslash, backslash, n, b, backslash. The second backslash pairs with
    // the n, so the first one survives, and the last has no partner and stays.
    line.AddTag("a\\\\nb\\");
    std::string s;
    EXPECT_TRUE(line.GetArgString(0, s));
    EXPECT_EQ(s, "first\nsecond");
    EXPECT_TRUE(line.GetArgString(1, s));
    EXPECT_EQ(s, "quoted");
    EXPECT_TRUE(line.GetArgString(2, s)); // a lone quote is not a quoted pair
    EXPECT_EQ(s, "\"");
    EXPECT_TRUE(line.GetArgString(3, s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(line.GetArgString(4, s));
    EXPECT_EQ(s, "a\\\nb\\");
    EXPECT_EQ(line.m_name, "Who\\nis"); // names are never converted
    EXPECT_EQ(line.GetOrgArg(0), "first\\nsecond");
    // With five arguments, index 5 is the first one past the end. The stale text proves that a
    // failed read clears the result as well as returning false.
    s = "stale";
    EXPECT_FALSE(line.GetArgString(5, s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(line.GetOrgArg(-1), "");
}

TEST(TagLineRead, Integers) {
    struct Case {
        const char* arg;
        bool ok32;
        int32_t v32;
        bool okU;
        uint32_t vU;
        bool ok64;
        int64_t v64;
    };
    // The long numbers sit on the type limits: 2147483648 is one too many for int32_t but fits the
    // other two, 4294967296 fits int64_t alone, and 9223372036854775808 fits none. One leading
    // plus is accepted, but a second sign, a hex prefix or trailing letters fail the whole
    // argument.
    const Case cases[] = {
        {"42", true, 42, true, 42u, true, 42},
        {"-7", true, -7, false, 0u, true, -7},
        {"+3", true, 3, true, 3u, true, 3},
        {"0", true, 0, true, 0u, true, 0},
        {"2147483647", true, 2147483647, true, 2147483647u, true, 2147483647},
        {"2147483648", false, 0, true, 2147483648u, true, 2147483648LL},
        {"-2147483648", true, std::numeric_limits<int32_t>::min(), false, 0u, true, -2147483648LL},
        {"4294967296", false, 0, false, 0u, true, 4294967296LL},
        {"9223372036854775808", false, 0, false, 0u, false, 0},
        {"", false, 0, false, 0u, false, 0},
        {"1.5", false, 0, false, 0u, false, 0},
        {"12a", false, 0, false, 0u, false, 0},
        {"+-1", false, 0, false, 0u, false, 0},
        {"++1", false, 0, false, 0u, false, 0},
        {"0x10", false, 0, false, 0u, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        TagLine line("N");
        line.AddTag(c.arg);
        // No row expects 99, so a reader that left its result untouched on failure instead of
        // setting it to 0 would be caught.
        int32_t v32 = 99;
        uint32_t vU = 99;
        int64_t v64 = 99;
        EXPECT_EQ(line.GetArgInt(0, v32), c.ok32);
        EXPECT_EQ(v32, c.v32);
        EXPECT_EQ(line.GetArgDword(0, vU), c.okU);
        EXPECT_EQ(vU, c.vU);
        EXPECT_EQ(line.GetArgInt64(0, v64), c.ok64);
        EXPECT_EQ(v64, c.v64);
    }
}

TEST(TagLineRead, Floats) {
    struct Case {
        const char* arg;
        bool ok;
        float value;
    };
    // Digits may be missing on one side of the point, as in "+.25" and "7.". The words inf and nan
    // are refused, and so is 1e39, which is beyond the largest float of about 3.4e38.
    const Case cases[] = {
        {"1.5", true, 1.5f},   {"-2e3", true, -2000.0f}, {"+.25", true, 0.25f}, {"7.", true, 7.0f},
        {"3E-2", true, 0.03f}, {"10", true, 10.0f},      {"", false, 0.0f},     {"abc", false, 0.0f},
        {"inf", false, 0.0f},  {"nan", false, 0.0f},     {"1e39", false, 0.0f}, {"1.5f", false, 0.0f},
        {"1,5", false, 0.0f},  {"-", false, 0.0f},       {"+-1", false, 0.0f},  {"--1", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        TagLine line("N");
        line.AddTag(c.arg);
        float v = 99.0f;
        EXPECT_EQ(line.GetArgFloat(0, v), c.ok);
        EXPECT_EQ(v, c.value);
    }
}

TEST(TagLineRead, Bools) {
    struct Case {
        const char* arg;
        bool ok;
        bool value;
    };
    // Case matters for the single letters: "Y" and "N" are accepted but "y" and "n" are not,
    // although "yEs" and "no" are.
    const Case cases[] = {
        {"TRUE", true, true}, {"true", true, true}, {"yEs", true, true},     {"1", true, true},
        {"12", true, true},   {"Yup", true, true},  {"Y", true, true},       {"FALSE", true, false},
        {"no", true, false},  {"0", true, false},   {"Nope", true, false},   {"N", true, false},
        {"y", false, false},  {"n", false, false},  {"maybe", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        TagLine line("N");
        line.AddTag(c.arg);
        // Starting from the opposite of the expected value makes an untouched result fail, also in
        // the rows where the read fails and must give false.
        bool v = !c.value;
        EXPECT_EQ(line.GetArgBool(0, v), c.ok);
        EXPECT_EQ(v, c.value);
    }
}

TEST(TagLineRead, Vectors) {
    struct Case {
        const char* arg;
        bool ok;
        glm::vec3 value;
    };
    // Opening and closing brackets need not match in kind, and runs of commas, spaces and tabs
    // separate components. A failed read keeps the components it got to and leaves the rest 0: "(1
    // 2)" gives 1, 2, 0, and "(1 2 3 4)" fills all three but still fails. Without both brackets
    // nothing is read.
    const Case cases[] = {
        {"(1,2,3)", true, {1, 2, 3}},   {"[1 2 3]", true, {1, 2, 3}},
        {"(1, 2 ,3]", true, {1, 2, 3}}, {"[ -1.5e1,,  .5\t3 ]", true, {-15, 0.5f, 3}},
        {"(1 2)", false, {1, 2, 0}},    {"(1 2 3 4)", false, {1, 2, 3}},
        {"(1 x 3)", false, {1, 0, 0}},  {"(1 - 3)", true, {1, 0, 3}}, // a run that is no number reads as 0
        {"(1f 2 3)", true, {0, 2, 3}},  {"1 2 3", false, {0, 0, 0}},
        {"(1 2 3", false, {0, 0, 0}},   {"", false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        TagLine line("N");
        line.AddTag(c.arg);
        glm::vec3 v(9.0f);
        EXPECT_EQ(line.GetArgVector3(0, v), c.ok);
        EXPECT_EQ(v, c.value);
    }
    TagLine line = Line("N [4 5] (1 2 3)");
    glm::vec2 v2(9.0f);
    EXPECT_TRUE(line.GetArgVector2(0, v2));
    EXPECT_EQ(v2, glm::vec2(4, 5));
    // A group of three is too long for a two-component reader, which fails but still delivers the
    // first two numbers.
    EXPECT_FALSE(line.GetArgVector2(1, v2));
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_FALSE(line.GetArgVector2(2, v2));
    EXPECT_EQ(v2, glm::vec2(0, 0));
}

TEST(TagLineRead, ColoursAndQuaternions) {
    TagLine line = Line("N [255 128 0 255] (1, 0.5, 0, 1) [2 0 0 0] [0 0 3 4] [0 0 0 0] [1 2]");
    glm::vec4 c;
    // With false as the last argument, a component above 1 marks the colour as 0 to 255, so 128
    // becomes 128 / 255, about 0.50196. With true, as further down, the numbers come back
    // unscaled.
    EXPECT_TRUE(line.GetArgColor(0, c, false));
    EXPECT_EQ(c, glm::vec4(1.0f, 0.5019608f, 0.0f, 1.0f));
    EXPECT_TRUE(line.GetArgRawFloatColor(1, c));
    EXPECT_EQ(c, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(line.GetArgColor(0, c, true));
    EXPECT_EQ(c, glm::vec4(255, 128, 0, 255));
    EXPECT_TRUE(line.GetArgColor(2, c, false)); // one component above 1 scales all four
    EXPECT_EQ(c, glm::vec4(2 * 0.003921569f, 0, 0, 0));
    // A missing colour reads as opaque white, not as zeros like a missing vector.
    EXPECT_FALSE(line.GetArgColor(9, c, false));
    EXPECT_EQ(c, glm::vec4(1, 1, 1, 1));

    glm::quat q;
    EXPECT_TRUE(line.GetArgQuaternion(3, q, false));
    // The components are written in the order x, y, z, w, and comparing them by name keeps the
    // check independent of the order in which glm stores a quaternion.
    EXPECT_EQ(glm::vec4(q.x, q.y, q.z, q.w), glm::vec4(0, 0, 3, 4));
    // The length of (0, 0, 3, 4) is 5, so normalising gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
    EXPECT_TRUE(line.GetArgQuaternion(3, q, true));
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    // All components are 0, so dividing by the length would give NaN; the read must succeed with a
    // real number instead.
    EXPECT_TRUE(line.GetArgQuaternion(4, q, true));
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_FALSE(line.GetArgQuaternion(5, q, false));
    EXPECT_FALSE(line.GetArgQuaternion(-1, q, false));
    // A failed read leaves the identity rotation, as seen here after the call with index -1.
    EXPECT_EQ(glm::vec4(q.x, q.y, q.z, q.w), glm::vec4(0, 0, 0, 1));
}

TEST(TagLineRead, UnsupportedReadersLeaveTheirResult) {
    TagLine line = Line("N [1 2] 3");
    // Both arguments hold readable numbers, so unchanged results show that these two readers
    // neither parse nor reset, unlike the readers tested above.
    glm::ivec2 i2(7, 8);
    uint16_t w = 5;
    EXPECT_FALSE(line.GetArgInt2(0, i2));
    EXPECT_FALSE(line.GetArgWord(1, w));
    EXPECT_EQ(i2, glm::ivec2(7, 8));
    EXPECT_EQ(w, 5);
}

TEST(TagLineWrite, ToStringJoinsWithSingleSpaces) {
    TagLine app("APP");
    app.AddTag("Quiz Party", true);
    app.AddTagInt(3);
    // The old text must be gone afterwards: ToString replaces the string and does not append to
    // it.
    std::string out = "old";
    app.ToString(out);
    EXPECT_EQ(out, "APP \"Quiz Party\" 3");

    TagLine bare("ALONE");
    bare.ToString(out);
    EXPECT_EQ(out, "ALONE");

    TagLine all("W");
    all.AddTagDword(4000000000u);
    all.AddTagBool(true);
    all.AddTagBool(false);
    all.AddTagFloat(0.5f);
    all.AddTagVector2({1.5f, -2.0f});
    all.AddTagInt2({-1, 2});
    all.AddTagInt3({3, 4, 5});
    all.ToString(out);
    EXPECT_EQ(out, "W 4000000000 1 0 0.5 [1.5 -2] [-1 2] [3 4 5]");
}

// Whatever the writers produce reads back to the same values through the parser.
TEST(TagLineWrite, RoundTripThroughTheReaders) {
    // Values such as 0.1f have no exact decimal form of a few digits, so the writer must give
    // enough digits for the reader to land on the very same float.
    const float floats[] = {0.1f, -3.5e-7f, 1e10f, 123456.78f, std::numeric_limits<float>::max(), -0.0f};
    TagLine out("ROW");
    out.AddTag("two words \\n here", true);
    out.AddTagInt(std::numeric_limits<int32_t>::min());
    out.AddTagDword(std::numeric_limits<uint32_t>::max());
    for (float f : floats)
        out.AddTagFloat(f);
    out.AddTagBool(true);
    out.AddTagVector2({0.1f, 1e10f});
    out.AddTagVector3({-1e-10f, 2.5f, 3e20f});
    out.AddTagColor({0.2f, 0.4f, 0.6f, 0.8f});
    glm::quat q;
    q.x = 0.1f, q.y = -0.2f, q.z = 0.3f, q.w = 0.9f;
    out.AddTagQuaternion(q);

    std::string text;
    out.ToString(text);
    TagFile file;
    // Wrapping the text in a directory sends it through the file parser, so quoting and bracket
    // groups are tested together with the number formats.
    ASSERT_EQ(file.LoadFromData("T\n{\n" + text + "\n}"), 0);
    const TagLine* in = file.GetDir()->GetTag("ROW");
    ASSERT_NE(in, nullptr);

    // The index moves on with each read, so the reads must keep the order of the writes above.
    int arg = 0;
    std::string s;
    EXPECT_TRUE(in->GetArgString(arg++, s));
    EXPECT_EQ(s, "two words \n here");
    int32_t i = 0;
    EXPECT_TRUE(in->GetArgInt(arg++, i));
    EXPECT_EQ(i, std::numeric_limits<int32_t>::min());
    uint32_t u = 0;
    EXPECT_TRUE(in->GetArgDword(arg++, u));
    EXPECT_EQ(u, std::numeric_limits<uint32_t>::max());
    for (float f : floats) {
        float r = 1.0f;
        EXPECT_TRUE(in->GetArgFloat(arg++, r));
        EXPECT_EQ(r, f);
        // Negative zero compares equal to zero, so only the sign bit shows that the minus
        // survived.
        EXPECT_EQ(std::signbit(r), std::signbit(f));
    }
    bool b = false;
    EXPECT_TRUE(in->GetArgBool(arg++, b));
    EXPECT_TRUE(b);
    glm::vec2 v2;
    EXPECT_TRUE(in->GetArgVector2(arg++, v2));
    EXPECT_EQ(v2, glm::vec2(0.1f, 1e10f));
    glm::vec3 v3;
    EXPECT_TRUE(in->GetArgVector3(arg++, v3));
    EXPECT_EQ(v3, glm::vec3(-1e-10f, 2.5f, 3e20f));
    glm::vec4 c;
    // No component is above 1, so the colour is not scaled even though scaling is allowed here.
    EXPECT_TRUE(in->GetArgColor(arg++, c, false));
    EXPECT_EQ(c, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
    glm::quat rq;
    // The squares add up to 0.95, so this quaternion is not of unit length and normalising it
    // would change the values.
    EXPECT_TRUE(in->GetArgQuaternion(arg++, rq, false));
    EXPECT_EQ(glm::vec4(rq.x, rq.y, rq.z, rq.w), glm::vec4(0.1f, -0.2f, 0.3f, 0.9f));
    // One string, two integers, six floats, a bool and four groups make 14 arguments; a group
    // split at its spaces would give more.
    EXPECT_EQ(static_cast<std::size_t>(arg), in->m_tags.size());
}
