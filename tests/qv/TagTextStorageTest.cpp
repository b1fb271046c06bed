// Where a parsed tree keeps its words: the file's own copy of the text and its arena.
// Lines and words read from a file must stay readable for as long as the file, copies
// must outlive it, and reloading must neither keep nor lose the wrong things.
#include "qv/TagText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

using namespace QV;

// Nodes point at their parents and views into the file: a moved file would leave both behind.
static_assert(!std::is_copy_constructible_v<TagFile> && !std::is_move_constructible_v<TagFile>);
static_assert(!std::is_copy_assignable_v<TagFile> && !std::is_move_assignable_v<TagFile>);

TEST(TagTextStorage, TreeOutlivesTheTextItWasReadFrom) {
    TagFile file;
    {
        std::string text = "Menu Eng\n{\nHELLO \"Hi\\nthere\" [1 2 3]\nSub\n{\nx 'y z'\n}\n}\n";
        ASSERT_EQ(file.LoadFromData(text), 0);
        text.assign(text.size(), '#'); // the caller reuses its buffer
    }
    const TagLine* hello = file.GetDir()->GetTag("HELLO");
    ASSERT_NE(hello, nullptr);
    std::string s;
    EXPECT_TRUE(hello->GetArgString(0, s));
    EXPECT_EQ(s, "Hi\nthere");
    glm::vec3 v;
    EXPECT_TRUE(hello->GetArgVector3(1, v));
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
    EXPECT_EQ(file.m_root.m_name, "Menu");
    EXPECT_FALSE(file.m_root.m_name.OwnsText()); // a view of the file's copy
    ASSERT_NE(file.GetDir("Sub"), nullptr);
    EXPECT_EQ(file.GetDir("Sub")->m_lines[0]->m_tags, (std::vector<std::string>{"y z"}));
}

TEST(TagTextStorage, CopiesOutliveTheirFile) {
    auto file = std::make_unique<TagFile>();
    ASSERT_EQ(file->LoadFromData("T\n{\nKEY \"a long enough answer\" 7\n}"), 0);
    const TagLine& parsed = *file->GetDir()->GetTag("KEY");
    TagLine copy = parsed;
    TagStr word = parsed.m_tags[0];
    std::string asString = parsed.m_name;
    file.reset();

    EXPECT_TRUE(copy.m_name.OwnsText());
    EXPECT_TRUE(word.OwnsText());
    EXPECT_EQ(copy.m_name, "KEY");
    EXPECT_EQ(copy.m_tags, (std::vector<std::string>{"a long enough answer", "7"}));
    EXPECT_EQ(word, "a long enough answer");
    EXPECT_EQ(asString, "KEY");
    int32_t n = 0;
    EXPECT_TRUE(copy.GetArgInt(1, n));
    EXPECT_EQ(n, 7);
}

TEST(TagTextStorage, ReloadingReplacesTheTreeAndKeepsTheRootName) {
    TagFile file;
    ASSERT_EQ(file.LoadFromData("First\n{\na 1\nD\n{\nb 2\n}\n}"), 0);
    ASSERT_EQ(file.LoadFromData("Second\n{\nc 3\n}"), 0);
    ASSERT_EQ(file.m_root.m_lines.size(), 1u);
    EXPECT_EQ(file.m_root.m_lines[0]->m_name, "c");
    EXPECT_TRUE(file.m_root.m_dirs.empty());

    // A load that fails before a header is read keeps the name read last, although the
    // text that name came from is gone.
    struct Failing {
        const char* what;
        std::string text;
    };
    const Failing failing[] = {
        {"blank first line", "\nX\n{\n}"}, {"bad header", "A B C\n{\n}"}, {"empty", ""}};
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(file.LoadFromData("Second\n{\nc 3\n}"), 0);
        EXPECT_EQ(file.LoadFromData(f.text), 1);
        EXPECT_EQ(file.m_root.m_name, "Second");
        EXPECT_TRUE(file.m_root.m_nodes.empty());
    }
    EXPECT_EQ(file.Load("/nonexistent/dir/none.txt"), 1);
    EXPECT_EQ(file.m_root.m_name, "Second");

    // The same file parsed again from a view of its own words.
    ASSERT_EQ(file.LoadFromData("T\n{\nL \"U\\n{\\nx 1\\n}\"\n}"), 0);
    std::string inner;
    file.GetDir()->GetTag("L")->GetArgString(0, inner);
    ASSERT_EQ(file.LoadFromData(inner), 0);
    EXPECT_EQ(file.m_root.m_name, "U");
    EXPECT_EQ(file.GetDir()->GetTag("x")->GetOrgArg(0), "1");
}

// Parsed lines and directories live in the file's arena, lines added by hand on the heap;
// both kinds sit in the same lists and each must be freed its own way.
TEST(TagTextStorage, ParsedAndAddedNodesMix) {
    auto file = std::make_unique<TagFile>();
    ASSERT_EQ(file->LoadFromData("T\n{\nold a b\nD\n{\nin 1\n}\n}"), 0);
    TagLine* old = file->GetDir()->GetTag("old");
    old->AddTag("c");
    old->AddTagInt(4);
    EXPECT_EQ(old->m_tags, (std::vector<std::string>{"a", "b", "c", "4"}));
    old->m_name = "renamed";
    EXPECT_EQ(file->GetDir()->GetTag("renamed"), old);

    TagLine* added = file->GetDir("D")->AddLine("added");
    added->AddTag("x y", true);
    file->m_root.m_lines.push_back(std::make_unique<TagLine>("pushed"));
    file->m_root.AddDir("Extra", "att")->AddLine("deep")->AddTagFloat(0.5f);
    std::string s;
    added->ToString(s);
    EXPECT_EQ(s, "added \"x y\"");

    // Reparsing a parsed line from its own words.
    TagLine* in = file->GetDir("D")->GetTag("in");
    ASSERT_TRUE(in->ParseFromLine(in->m_name.view()));
    EXPECT_EQ(in->m_name, "in");
    EXPECT_TRUE(in->m_tags.empty());
    file.reset(); // frees arena and heap nodes alike
}

// A directory parsed on its own, with no file to keep the text, owns copies of its words.
TEST(TagTextStorage, DirectoryParsedWithoutAFileOwnsItsWords) {
    TagDir dir;
    {
        std::string text = "Menu\n{\nHELLO \"Hi there\"\nSub\n{\nx 1\n}\n}";
        TagTextBuffer buffer(text);
        ASSERT_TRUE(dir.ParseRecursive(buffer));
        text.assign(text.size(), '#');
    }
    EXPECT_EQ(dir.m_name, "Menu");
    EXPECT_TRUE(dir.m_name.OwnsText());
    EXPECT_EQ(dir.GetTag("HELLO")->GetOrgArg(0), "Hi there");
    EXPECT_TRUE(dir.GetTag("HELLO")->m_tags[0].OwnsText());
    EXPECT_EQ(dir.GetDir("sub")->GetTag("x")->GetOrgArg(0), "1");
}

// The parser reads each line and cleans it in one pass; it must give exactly what taking
// the line and cleaning it gives, wherever the marks fall in the scanned blocks.
TEST(TagTextStorage, CleanLineInOnePassMatchesTheTwoSteps) {
    const char alphabet[] = {'a', 'b',  ' ',  '\t', '"',  '"', '#',   '/',
                             '/', '\'', '\r', '\n', '\0', '{', '\x1f'};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t length = next() % 90;
        for (std::size_t i = 0; i < length; ++i)
            text += (next() % 3 == 0) ? alphabet[next() % sizeof alphabet] : 'x';
        TagTextBuffer once(text), twice(text);
        while (!twice.Empty()) {
            const std::string_view expected = TagNode::CleanString(twice.TakeLine());
            const std::string_view got = once.TakeCleanLine();
            ASSERT_EQ(got, expected) << "round " << round;
            ASSERT_EQ(got.data() - text.data(), expected.data() - text.data()) << "round " << round;
            ASSERT_EQ(once.Position(), twice.Position()) << "round " << round;
        }
        EXPECT_TRUE(once.Empty());
    }
}
