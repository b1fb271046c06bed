// Parsing whole tag texts into trees, path lookups and the loaders.
#include "qv/TagText.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace QV;

namespace {

// A compact picture of a tree: Dir[:attr]{node;node} and line(arg|arg); a line
// without arguments has no parentheses. Checks the owning lists and parent links on the way.
std::string Dump(const TagDir& dir) {
    std::string out = dir.m_name;
    if (dir.m_attribute) out += ":" + *dir.m_attribute;
    out += "{";
    // The loop follows m_nodes, which holds both kinds in text order, while these counters step
    // through the two owning lists. Each node must be the next unused entry of its own list, so a
    // wrong order or a missing entry shows up.
    std::size_t lines = 0, dirs = 0;
    for (std::size_t i = 0; i < dir.m_nodes.size(); ++i) {
        const TagNode* node = dir.m_nodes[i];
        EXPECT_EQ(node->m_parent, &dir);
        if (i) out += ";";
        if (node->m_type == TagNodeType::TYPE_TAGDIR) {
            EXPECT_LT(dirs, dir.m_dirs.size());
            EXPECT_EQ(dir.m_dirs[dirs++].get(), node);
            // This recurses once per level and suits shallow trees; the deep nesting test walks
            // its tree in a loop instead.
            out += Dump(static_cast<const TagDir&>(*node));
        } else {
            EXPECT_LT(lines, dir.m_lines.size());
            EXPECT_EQ(dir.m_lines[lines++].get(), node);
            const auto& line = static_cast<const TagLine&>(*node);
            out += line.m_name;
            // A line with one empty argument prints as L() and a line with none as L, so the two
            // stay distinguishable.
            if (!line.m_tags.empty()) {
                out += "(";
                for (std::size_t t = 0; t < line.m_tags.size(); ++t)
                    out += (t ? "|" : "") + line.m_tags[t];
                out += ")";
            }
        }
    }
    // Both counters must have reached the end, or a list would own a node that m_nodes does not
    // mention.
    EXPECT_EQ(lines, dir.m_lines.size());
    EXPECT_EQ(dirs, dir.m_dirs.size());
    return out + "}";
}

// An empty tree string can stand for failure because Dump puts out at least a name's braces, even
// for an empty directory.
struct ParseCase {
    const char* what;
    std::string text;
    std::string tree; // empty: the load must fail
};

// This string and the next must stay above kCases, which joins them into its rows during its own
// initialisation; variables like these are initialised in the order of their definitions.
const std::string kQuestion = "\"Capital of Peru?\" \"Lima\" \"Cusco\"";
const std::string kQuestionTree = "Trivia{Capital of Peru?(Lima|Cusco)}";

// Texts with a NUL need explicit lengths, since a plain literal would end there: "Trivia", NUL,
// brace, NUL is 9 characters. The "\x1f" literal is split because the following b would count as
// another hex digit. Comments may stand between the root header and its brace, but below the root
// they turn the header into a plain line: in "Sub", comment, "{", the brace becomes a line of its
// own, the next "}" closes T, and "y 2" is ignored.
const ParseCase kCases[] = {
    {"four plain lines", "Trivia\n{\n" + kQuestion + "\n}\n", kQuestionTree},
    {"CR LF line ends", "Trivia\r\n{\r\n" + kQuestion + "\r\n}\r\n", kQuestionTree},
    {"blank lines between", "Trivia\n\n\n{\n\n" + kQuestion + "\n\n\n}\n\n", kQuestionTree},
    {"no closing brace", "Trivia\n{\n" + kQuestion, kQuestionTree},
    {"NUL separates lines", std::string("Trivia\0{\0", 9) + kQuestion + std::string("\0}", 2), kQuestionTree},
    {"comment lines before the brace", "Trivia\n// note\n   \n# more\n{\n" + kQuestion + "\n}",
     kQuestionTree},
    {"text after the braces ignored", "Trivia\n{ opens\n" + kQuestion + "\n} closes", kQuestionTree},
    {"everything after the root ignored", "Trivia\n{\n" + kQuestion + "\n}\nMore\n{\nx 1\n}", kQuestionTree},
    {"two-word header gives the attribute", "Menu Eng\n{\nKEY text\n}", "Menu:Eng{KEY(text)}"},
    {"empty body", "T\n{\n}", "T{}"},

    {"text starts with a line break", "\nTrivia\n{\n}", ""},
    {"first line is a comment", "// banks\nTrivia\n{\n}", ""},
    {"first line is a hash comment", "# banks\nTrivia\n{\n}", ""},
    {"first line only whitespace", "   \t\nTrivia\n{\n}", ""},
    {"three-word header", "A B C\n{\n}", ""},
    {"quoted header word is still a name", "\"Trivia\"\n{\n}", "Trivia{}"},
    {"header name with a dot", "Tri.via\n{\n}", ""},
    {"no brace after the header", "Trivia\nline\n{\n}", ""},
    {"header only", "Trivia", ""},
    {"header then blank lines only", "Trivia\n\n  \n// c\n", ""},
    {"empty text", "", ""},

    {"quotes protect comment marks", "T\n{\nL \"a//b\" \"c#d\" e//f g\n}", "T{L(a//b|c#d|e)}"},
    {"hash outside quotes", "T\n{\nL a#b c\n}", "T{L(a)}"},
    {"single quotes do not protect a hash", "T\n{\nL 'x  # y'\n}", "T{L(x)}"},
    {"single-quoted token", "T\n{\nL 'two words' x\n}", "T{L(two words|x)}"},
    {"unclosed double quote", "T\n{\nL \"never closed  \n}", "T{L(never closed)}"},
    {"groups keep their brackets", "T\n{\nL (1, 2) [3 4] x\n}", "T{L((1, 2)|[3 4]|x)}"},
    {"unclosed group runs to the end", "T\n{\nL (1 2\n}", "T{L((1 2)}"},
    {"groups do not nest", "T\n{\nL ((a) b)\n}", "T{L(((a)|b))}"},
    {"quotes inside a plain token", "T\n{\nL it's a\"b\n}", "T{L(it's|a\"b)}"},
    {"token after a closing quote", "T\n{\nL \"a\"b\n}", "T{L(a|b)}"},
    {"empty quoted argument", "T\n{\nL \"\"\n}", "T{L()}"},
    {"single slashes are ordinary", "T\n{\nL a/b c/\n}", "T{L(a/b|c/)}"},
    {"tab is whitespace, 31 is not",
     "T\n{\nL\ta\x1f"
     "b\n}",
     "T{L(a\x1f"
     "b)}"},
    {"a quoted sentence names a line", "T\n{\n\"Who? \" 1\n}", "T{Who? (1)}"},
    {"comment-only body lines vanish", "T\n{\n// x\n   # y\nL\n}", "T{L}"},

    {"nested directory", "T\n{\nSub\n{\nx 1\n}\ny 2\n}", "T{Sub{x(1)};y(2)}"},
    {"nested header with attribute", "T\n{\nSub A1\n\n  {\nx\n}\n}", "T{Sub:A1{x}}"},
    {"brace on the header line is an argument", "T\n{\nSub {\nx\n}\n}", "T{Sub({);x}"},
    {"comment between header and brace", "T\n{\nSub\n// c\n{\nx 1\n}\ny 2\n}", "T{Sub;{;x(1)}"},
    {"non-name before a brace is a line", "T\n{\nSub!\n{\nx\n}\n}", "T{Sub!;{;x}"},
    {"quoted name before a brace opens a directory", "T\n{\n\"Sub\"\n{\nx\n}\n}", "T{Sub{x}}"},
    {"missing braces at depth", "T\n{\nA\n{\nB\n{\nx", "T{A{B{x}}}"},
    {"lines after a nested directory", "T\n{\na\nA\n{\n}\nb\nB\n{\n}\nc\n}", "T{a;A{};b;B{};c}"},
    {"nested header with three tokens", "T\n{\nA B C\n{\n}\n}", ""},
};

} // namespace

TEST(TagTextParse, TreesFromTexts) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TagFile file;
        const int result = file.LoadFromData(c.text);
        if (c.tree.empty()) {
            EXPECT_EQ(result, 1);
        } else {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(Dump(file.m_root), c.tree);
            // The root is a member of the file and has no parent, so code that climbs the parent
            // links can stop at null.
            EXPECT_EQ(file.m_root.m_parent, nullptr);
        }
    }
}

TEST(TagTextParse, FailedLoadKeepsWhatWasReadBefore) {
    TagFile file;
    // The line "first 1" is stored before the three-word header "A B C" fails the load. Parsing
    // stops there, so "last" is not reached and no half-built directory is left behind.
    ASSERT_EQ(file.LoadFromData("T\n{\nfirst 1\nA B C\n{\n}\nlast\n}"), 1);
    EXPECT_EQ(file.m_root.m_name, "T");
    ASSERT_EQ(file.m_root.m_lines.size(), 1u);
    EXPECT_EQ(file.m_root.m_lines[0]->m_name, "first");
    EXPECT_TRUE(file.m_root.m_dirs.empty());
}

TEST(TagTextParse, ReloadEmptiesTheTree) {
    TagFile file;
    // The first text has an attribute and a subdirectory, and the dump after the second load would
    // show either if it were left over.
    ASSERT_EQ(file.LoadFromData("Menu Eng\n{\na\nD\n{\n}\n}"), 0);
    ASSERT_EQ(file.LoadFromData("Other\n{\nb\n}"), 0);
    EXPECT_EQ(Dump(file.m_root), "Other{b}");
}

// Nesting depth is bounded by memory, not by the call stack: parsing and freeing a
// tree deeper than any stack could recurse must work.
TEST(TagTextParse, VeryDeepNesting) {
    constexpr int kDepth = 200000;
    std::string text;
    // Each level takes four characters, "d", a line break, a brace and a line break; the 8 extra
    // leave room for "leaf 1".
    text.reserve(kDepth * 4 + 8);
    for (int i = 0; i < kDepth; ++i)
        text += "d\n{\n";
    text += "leaf 1";
    // Holding the file by pointer lets the test free the tree at a chosen point, as freeing is
    // half of what is tested.
    auto file = std::make_unique<TagFile>();
    // None of the 200000 braces is closed; the end of the text closes all open levels.
    ASSERT_EQ(file->LoadFromData(text), 0);
    const TagDir* dir = &file->m_root;
    int depth = 0;
    while (!dir->m_dirs.empty()) {
        dir = dir->m_dirs.front().get();
        ++depth;
    }
    // The first "d" is the root itself, so 199999 steps lead down to the innermost directory.
    EXPECT_EQ(depth, kDepth - 1);
    ASSERT_EQ(dir->m_lines.size(), 1u);
    EXPECT_EQ(dir->m_lines[0]->m_name, "leaf");
    file.reset();
}

// Long runs of whitespace-only lines would make a naive look-ahead quadratic.
TEST(TagTextParse, WhitespaceRunsAndBinaryText) {
    // The blank lines follow "first" because a valid name may be a directory header: the parser
    // has to look past blank lines for a brace before it can treat the word as a line.
    std::string text = "T\n{\nfirst\n";
    for (int i = 0; i < 200000; ++i)
        text += "  \t \n";
    text += "last 1\n}";
    TagFile file;
    ASSERT_EQ(file.LoadFromData(text), 0);
    EXPECT_EQ(Dump(file.m_root), "T{first;last(1)}");

    std::string binary = "T\n{\n";
    // The multiplier is odd, so each 256 steps go through every byte value once, and 4096 steps do
    // so 16 times, including NUL, quotes, brackets and braces.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) & 0xff);
    TagFile other;
    other.LoadFromData(binary); // may fail on a nested header of three words; must not crash
    // The header is read before the binary part, so the name holds whether or not the load
    // succeeded.
    EXPECT_EQ(other.m_root.m_name, "T");
}

TEST(TagTextParse, BufferTakesLinesAndRecordsRawText) {
    // The text holds a NUL, so its length is given: 7 characters up to the second CR LF, 4 for
    // "two" and its break, 1 for the NUL and 5 for "three".
    TagTextBuffer buffer(std::string_view("one\r\n\r\ntwo\n\0three", 17));
    std::string used;
    EXPECT_EQ(TagNode::GetLine(buffer, &used), "one");
    // Taking a line also consumes the whole run of line ends after it, which is why the next call
    // gives "two" and not an empty line. The raw text records that run too.
    EXPECT_EQ(used, "one\r\n\r\n");
    EXPECT_EQ(TagNode::GetLine(buffer), "two");
    EXPECT_EQ(TagNode::GetLine(buffer), "three");
    EXPECT_TRUE(buffer.Empty());
    // An exhausted buffer gives an empty line just as a leading break does, so a caller needs
    // Empty() to tell them apart.
    EXPECT_EQ(TagNode::GetLine(buffer), "");

    TagTextBuffer leading("\n\nx");
    // Breaks at the very start are not skipped: they end an empty first line, and both are
    // consumed with it. This is why a text that starts with a line break has no valid root header.
    EXPECT_EQ(TagNode::GetLine(leading), "");
    EXPECT_EQ(TagNode::GetLine(leading), "x");
}

TEST(TagTextParse, HelperRules) {
    EXPECT_TRUE(TagNode::IsWhiteSpace(' '));
    EXPECT_TRUE(TagNode::IsWhiteSpace('\t'));
    EXPECT_TRUE(TagNode::IsWhiteSpace(static_cast<char>(30)));
    EXPECT_FALSE(TagNode::IsWhiteSpace(static_cast<char>(31)));
    // Where char is signed, 0xA0 is negative, so a plain comparison with 30 would wrongly take it
    // for whitespace.
    EXPECT_FALSE(TagNode::IsWhiteSpace(static_cast<char>(0xA0)));
    EXPECT_TRUE(TagNode::IsValidTagName("Ab_9-z"));
    EXPECT_FALSE(TagNode::IsValidTagName(""));
    EXPECT_FALSE(TagNode::IsValidTagName("a b"));
    // The two escaped bytes are one accented letter in UTF-8; a letter outside ASCII makes the
    // name invalid.
    EXPECT_FALSE(TagNode::IsValidTagName("na\xc3\xafve"));
    EXPECT_EQ(TagNode::CleanString("  a \"x // y\" // z  "), "a \"x // y\"");
    // The third quote opens a string that is not closed, so the hash after it still counts as
    // quoted and stays.
    EXPECT_EQ(TagNode::CleanString("\"odd\" \" # kept"), "\"odd\" \" # kept");
    std::vector<std::string> tokens;
    EXPECT_FALSE(TagNode::TokenizeLine("   // only a comment", tokens));
    EXPECT_TRUE(tokens.empty());
}

TEST(TagTextLookup, GetDirAndGetTag) {
    TagFile file;
    // Three directories share the name Lang, two with an attribute and one without, so the lookups
    // below can tell which namesake was chosen.
    ASSERT_EQ(file.LoadFromData("Root\n{\n"
                                "Apps\n{\nAPP one\napp two\n}\n"
                                "Lang eng\n{\nHELLO hi\n}\n"
                                "Lang FRA\n{\nHELLO salut\nSub\n{\nx\n}\n}\n"
                                "Lang\n{\nHELLO plain\n}\n"
                                "}"),
              0);
    TagDir* apps = file.GetDir("apps");
    ASSERT_NE(apps, nullptr);
    // Directory names are matched without regard to case, but tag names exactly: "APP" and "app"
    // are two different lines and "App" finds neither.
    EXPECT_EQ(apps->GetTag("APP")->GetOrgArg(0), "one");
    EXPECT_EQ(apps->GetTag("app")->GetOrgArg(0), "two");
    EXPECT_EQ(apps->GetTag("App"), nullptr);

    struct Lookup {
        const char* path;
        std::optional<std::string_view> attr;
        const char* hello; // nullptr: no directory
    };
    // No attribute means that any will do, so "Lang" gives the English directory and not the one
    // without an attribute. An attribute that matches none gives null rather than a fallback, and
    // "Lan" and "Langs" show that the whole name must match.
    const Lookup lookups[] = {
        {"Lang", std::nullopt, "hi"}, // first namesake
        {"LANG", std::string_view("fra"), "salut"},
        {"lang", std::string_view("ENG"), "hi"},
        {"Lang", std::string_view("deu"), nullptr},
        {"Lan", std::nullopt, nullptr},
        {"Langs", std::nullopt, nullptr},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.path);
        TagDir* dir = file.GetDir(l.path, l.attr);
        if (!l.hello) {
            EXPECT_EQ(dir, nullptr);
            continue;
        }
        ASSERT_NE(dir, nullptr);
        EXPECT_EQ(dir->GetTag("HELLO")->GetOrgArg(0), l.hello);
    }
    // Intermediate steps take the first namesake and never look further.
    EXPECT_EQ(file.GetDir("Lang/Sub"), nullptr);
    // Sub lies in the second Lang, so stopping at the first one gives null with a backslash as
    // well.
    EXPECT_EQ(file.GetDir("Lang\\Sub"), nullptr);
    TagDir* fra = file.GetDir("Lang", std::string_view("FRA"));
    ASSERT_NE(fra, nullptr);
    EXPECT_EQ(fra->GetDir("sub"), fra->m_dirs[0].get());
    // A slash at the end of a path adds no further step.
    EXPECT_EQ(fra->GetDir("sub/"), fra->m_dirs[0].get());

    // An empty path is the directory itself, attribute permitting.
    EXPECT_EQ(file.GetDir(), &file.m_root);
    // The root has no attribute, so asking for one fails even though the empty path names the root
    // itself.
    EXPECT_EQ(file.GetDir("", std::string_view("x")), nullptr);
    EXPECT_EQ(fra->GetDir("", std::string_view("fra")), fra);
}

TEST(TagTextLookup, BuiltByHand) {
    TagDir root("Root");
    // AddLine and AddDir return plain pointers to nodes that the directory owns, so line and sub
    // must not be used after Clear.
    TagLine* line = root.AddLine("KEY");
    TagDir* sub = root.AddDir("Sub", "attr");
    EXPECT_EQ(line->m_parent, &root);
    EXPECT_EQ(sub->m_parent, &root);
    ASSERT_EQ(root.m_nodes.size(), 2u);
    EXPECT_EQ(root.m_nodes[0], line);
    EXPECT_EQ(root.m_nodes[1], sub);
    EXPECT_EQ(root.GetDir("SUB", std::string_view("ATTR")), sub);
    root.Clear();
    EXPECT_TRUE(root.m_nodes.empty());
    EXPECT_TRUE(root.m_lines.empty());
    EXPECT_TRUE(root.m_dirs.empty());
}

TEST(TagTextLoad, FilesAndResources) {
    const TempDir dir;
    std::filesystem::create_directories(dir / "Text" / "Eng");
    {
        // The unnamed stream is destroyed at the end of the statement, which writes out and closes
        // the file before it is loaded. Binary mode keeps the CR LF pairs as given on all
        // platforms.
        std::ofstream(dir / "Text" / "Eng" / "Menu.txt", std::ios::binary)
            << "Menu\r\n{\r\nHELLO \"Hi\\nthere\"\r\n}";
    }
    TagFile file;
    EXPECT_EQ(file.Load((dir / "Text" / "Eng" / "Menu.txt").string()), 0);
    EXPECT_EQ(Dump(file.m_root), "Menu{HELLO(Hi\\nthere)}");
    EXPECT_EQ(file.Load((dir / "missing.txt").string()), 1);
    // The file held the menu before, so a load that finds no file must still have emptied the
    // tree.
    EXPECT_TRUE(file.m_root.m_nodes.empty());

    // The resource root is shared by the whole program. It is put back at the end of the test,
    // because later tests such as the one for the shipped bank load from the usual root.
    const std::filesystem::path oldRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(dir.path());
    // The name is given without ".txt" and relative to the root, yet finds the Menu.txt written
    // above.
    EXPECT_EQ(file.LoadResource("Text/Eng/Menu"), 0);
    EXPECT_EQ(file.GetDir()->GetTag("HELLO")->GetOrgArg(0), "Hi\\nthere");
    EXPECT_EQ(file.LoadResource("Text/Eng/Nothing"), 1);
    {
        // The inner scope limits the log capture to this one load, whose path leads out of the
        // resource root.
        Engine::ScopedLogCapture log;
        EXPECT_EQ(file.LoadResource("../outside"), 1);
    }
    Engine::Resources::SetRoot(oldRoot);
}

// The shipped trivia banks are tag texts of one line per question.
TEST(TagTextLoad, ShippedBankParses) {
    TagFile file;
    ASSERT_EQ(file.LoadResource("Text/Eng/MediumTriviaDesc"), 0);
    EXPECT_EQ(file.m_root.m_name, "TriviaDesc");
    // Stopping here on a short list keeps the loop below from passing with nothing to check.
    ASSERT_GT(file.m_root.m_lines.size(), 10u);
    // The question is the line's name, so two arguments mean at least two further words besides
    // the question.
    for (const auto& line : file.m_root.m_lines)
        EXPECT_GE(line->m_tags.size(), 2u) << line->m_name;
}
