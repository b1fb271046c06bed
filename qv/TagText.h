#pragma once
// Tag text: our small hierarchical text format (trivia banks, menu texts, the
// cross-promotion list). A text is one top directory:
//
//   Menu                       <- header: name [attribute]
//   {
//     KEY "some text" 3 [1 2 3]  <- tag line: name and arguments
//     Nested
//     {
//       ...
//     }
//   }
//
// Sections: buffer, words and argument lists (TagStr, TagArgs), the arena, shared
// helpers (TagNode), lines (TagLine), directories (TagDir), whole texts (TagFile).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV {

class TagDir;
class TagFile;

// The remaining text of a parse. Lines are taken from the front by moving an
// offset, so reading a whole text stays linear however large it is.
class TagTextBuffer {
public:
    TagTextBuffer() = default;
    explicit TagTextBuffer(std::string_view text) : m_text(text) {}

    bool Empty() const { return m_pos >= m_text.size(); }
    std::string_view Remaining() const { return m_text.substr(m_pos); }
    std::size_t Position() const { return m_pos; }
    // Puts back what was read since `pos` (a nested header is read twice).
    void Rewind(std::size_t pos) { m_pos = pos < m_pos ? pos : m_pos; }

    // Takes the text up to the next LF, CR or NUL and drops the whole run of
    // separators after it. With `usedAppend`, the removed raw text is appended there.
    std::string_view TakeLine(std::string* usedAppend = nullptr);
    // TagNode::CleanString(TakeLine()) in one pass over the line.
    std::string_view TakeCleanLine();
    // Position of the next non-whitespace character, or the end.
    std::size_t NextNonWhitespace();

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    // Last look-ahead: everything in [m_scanFrom, m_scanTo) is whitespace, so a
    // later look-ahead from inside that stretch need not scan it again.
    std::size_t m_scanFrom = 0;
    std::size_t m_scanTo = 0;
};

// One word of a tag text. A parsed file's words view the file's own copy of the text;
// everything else (a line built in code, ParseFromLine, a copy) owns its characters.
// So copying a word or a line never dangles, while a moved or pointed-to word lives
// as long as the file it came from.
class TagStr {
public:
    TagStr() = default;
    explicit TagStr(std::string_view text) { Own(text); }
    TagStr(const TagStr& other) { Own(other.view()); }
    TagStr(TagStr&& other) noexcept : m_data(other.m_data), m_bits(other.m_bits) {
        other.m_data = nullptr;
        other.m_bits = 0;
    }
    TagStr& operator=(const TagStr& other) { return *this = other.view(); }
    TagStr& operator=(TagStr&& other) noexcept;
    TagStr& operator=(std::string_view text);
    ~TagStr() { Release(); }

    const char* data() const { return m_data; }
    std::size_t size() const { return m_bits & ~kOwned; }
    bool empty() const { return size() == 0; }
    char operator[](std::size_t i) const { return m_data[i]; }
    char front() const { return m_data[0]; }
    char back() const { return m_data[size() - 1]; }
    const char* begin() const { return m_data; }
    const char* end() const { return m_data + size(); }
    std::string_view view() const { return {m_data, size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }
    // False for a word that views the text of a file.
    bool OwnsText() const { return (m_bits & kOwned) != 0; }

    friend bool operator==(const TagStr& a, std::string_view b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const TagStr& a, std::string_view b) {
        return a.view().compare(b) <=> 0; // the browser build's library has no <=> on views
    }
    friend std::string operator+(std::string_view a, const TagStr& b) { return std::string(a) += b.view(); }
    friend std::string operator+(const TagStr& a, std::string_view b) { return a.str() += b; }
    friend std::string operator+(const TagStr& a, const TagStr& b) { return a.str() += b.view(); }

private:
    friend class TagDir;
    static constexpr std::size_t kOwned = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
    // A view of `text`, which must outlive it.
    static TagStr Borrow(std::string_view text) {
        TagStr s;
        s.m_data = text.data();
        s.m_bits = text.size();
        return s;
    }
    void Own(std::string_view text);
    void Release() {
        if (OwnsText()) delete[] m_data;
    }

    const char* m_data = nullptr;
    std::size_t m_bits = 0; // size, with kOwned set when m_data is ours to free
};

std::ostream& operator<<(std::ostream& os, const TagStr& s);

// The arguments of a line. Elements are read-only; the writers append. A parsed
// line's arguments sit in its file's arena; the first write copies them out.
class TagArgs {
public:
    using value_type = TagStr;
    using size_type = std::size_t;
    using const_iterator = const TagStr*;
    using iterator = const TagStr*;

    TagArgs() = default;
    TagArgs(const TagArgs& other) { CopyFrom(other); }
    TagArgs(TagArgs&& other) noexcept
        : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity) {
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    TagArgs& operator=(const TagArgs& other);
    TagArgs& operator=(TagArgs&& other) noexcept;
    ~TagArgs() {
        if (m_capacity) Release();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const TagStr& operator[](std::size_t i) const { return m_data[i]; }
    const TagStr& front() const { return m_data[0]; }
    const TagStr& back() const { return m_data[m_size - 1]; }
    const TagStr* begin() const { return m_data; }
    const TagStr* end() const { return m_data + m_size; }
    const TagStr* data() const { return m_data; }

    void push_back(std::string_view arg);
    void push_back(TagStr arg);
    void reserve(std::size_t n);
    void clear();

    friend bool operator==(const TagArgs& a, const TagArgs& b);
    friend bool operator==(const TagArgs& a, const std::vector<std::string>& b);

private:
    friend class TagDir;
    // Views `n` words at `data` (an arena's), which must outlive it.
    static TagArgs Borrow(TagStr* data, std::size_t n) {
        TagArgs a;
        a.m_data = data;
        a.m_size = static_cast<uint32_t>(n);
        return a;
    }
    void CopyFrom(const TagArgs& other);
    void Grow(std::size_t n);
    void Release();

    TagStr* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0; // 0 while m_data is borrowed
};

// Memory for the nodes and argument lists of one parsed file, handed out in growing
// blocks and given back all at once.
class TagArena {
public:
    TagArena() = default;
    TagArena(const TagArena&) = delete;
    TagArena& operator=(const TagArena&) = delete;

    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t pad = (align - reinterpret_cast<uintptr_t>(m_cur) % align) % align;
        if (m_cur == nullptr || static_cast<std::size_t>(m_end - m_cur) < pad + bytes) {
            AddBlock(bytes + align);
            pad = (align - reinterpret_cast<uintptr_t>(m_cur) % align) % align;
        }
        void* p = m_cur + pad;
        m_cur += pad + bytes;
        return p;
    }
    // Frees every block; the next one is at least `firstBlock` bytes.
    void Clear(std::size_t firstBlock = kMinBlock);

private:
    static constexpr std::size_t kMinBlock = 4096;
    static constexpr std::size_t kMaxBlock = std::size_t{64} << 20;
    void AddBlock(std::size_t atLeast);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_cur = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextBlock = kMinBlock;
};

enum class TagNodeType { TYPE_TAGLINE = 0, TYPE_TAGDIR = 1 };

class TagNode {
public:
    virtual ~TagNode() = default;

    TagNodeType m_type;
    TagStr m_name;
    TagDir* m_parent = nullptr;

    // Space and every code from 0 to 30; 31 is not.
    static bool IsWhiteSpace(char chr) { return chr == ' ' || static_cast<unsigned char>(chr) <= 30; }
    static bool IsFloatChar(char c);
    static bool IsIntChar(char) { return true; }
    // Non-empty, ASCII letters, digits, '-' and '_' only.
    static bool IsValidTagName(std::string_view tag);
    // Cuts a `//` or `#` comment standing outside double quotes, then trims whitespace.
    static std::string_view CleanString(std::string_view str);
    static std::string_view GetLine(TagTextBuffer& builder, std::string* usedAppend = nullptr) {
        return builder.TakeLine(usedAppend);
    }
    // Cleans `str` and splits it into tokens; false when nothing is left after cleaning.
    static bool TokenizeLine(std::string_view str, std::vector<std::string>& tokens);
    // Is the next non-whitespace character of the remaining text (line breaks included) a '{'?
    static bool FindBeginBracket(TagTextBuffer& builder);

protected:
    explicit TagNode(TagNodeType type, std::string_view name = {}) : m_type(type), m_name(name) {}
    // A copy owns its name and is never part of an arena.
    TagNode(const TagNode& other) : m_type(other.m_type), m_name(other.m_name), m_parent(other.m_parent) {}
    TagNode& operator=(const TagNode& other) {
        m_type = other.m_type;
        m_name = other.m_name;
        m_parent = other.m_parent;
        return *this;
    }

    // Tokenizes an already cleaned line, appending views into `cleaned` to `tokens`.
    static void SplitCleaned(std::string_view cleaned, std::vector<std::string_view>& tokens);
    friend class TagDir;
    friend struct TagNodeDelete;

private:
    bool m_pooled = false; // placed in a file's arena, which frees its memory
};

// Frees a node: an arena's node is only destroyed, its memory goes with the arena.
struct TagNodeDelete {
    TagNodeDelete() = default;
    template <typename T> TagNodeDelete(const std::default_delete<T>&) noexcept {}
    template <typename T> void operator()(T* node) const {
        if (node->m_pooled)
            node->~T();
        else
            delete node;
    }
};
template <typename T> using TagNodePtr = std::unique_ptr<T, TagNodeDelete>;

class TagLine final : public TagNode {
public:
    explicit TagLine(std::string_view name = {}) : TagNode(TagNodeType::TYPE_TAGLINE, name) {}

    TagArgs m_tags;

    bool ParseFromLine(std::string_view line);
    void Clear() { m_tags.clear(); }

    // Readers: argc counts arguments from 0 (the name is not one). Each sets `ret`
    // to its default first and answers false when the argument is missing or unreadable.
    std::string GetOrgArg(int argc) const;
    bool GetArgString(int argc, std::string& ret) const;
    bool GetArgInt(int argc, int32_t& ret) const;
    bool GetArgDword(int argc, uint32_t& ret) const;
    bool GetArgInt64(int argc, int64_t& ret) const;
    bool GetArgFloat(int argc, float& ret) const;
    bool GetArgBool(int argc, bool& ret) const;
    bool GetArgVector2(int argc, glm::vec2& ret) const;
    bool GetArgVector3(int argc, glm::vec3& ret) const;
    // 0-255 colours are scaled to 0-1 unless bForceFloat.
    bool GetArgColor(int argc, glm::vec4& ret, bool bForceFloat) const;
    bool GetArgRawFloatColor(int argc, glm::vec4& ret) const { return GetArgColor(argc, ret, false); }
    bool GetArgQuaternion(int argc, glm::quat& ret, bool bNormalized) const;
    // Never supported by the format; kept so callers written against it still compile.
    bool GetArgInt2(int, glm::ivec2&) const { return false; }
    bool GetArgWord(int, uint16_t&) const { return false; }

    // Writers append one argument each.
    void AddTag(std::string_view tag, bool bAddQuotes = false);
    void AddTagInt(int32_t value);
    void AddTagDword(uint32_t value);
    void AddTagFloat(float value);
    void AddTagBool(bool value);
    void AddTagVector2(const glm::vec2& vec);
    void AddTagVector3(const glm::vec3& vec);
    void AddTagInt2(const glm::ivec2& vec);
    void AddTagInt3(const glm::ivec3& vec);
    void AddTagColor(const glm::vec4& color);
    void AddTagQuaternion(const glm::quat& quat);

    // Name and arguments joined by single spaces; no quoting added, no line break.
    void ToString(std::string& outStr) const;

private:
    const TagStr* Arg(int argc) const;
    template <int N> bool ReadBracketed(int argc, float (&out)[N]) const;
};

class TagDir final : public TagNode {
public:
    explicit TagDir(std::string_view name = {}) : TagNode(TagNodeType::TYPE_TAGDIR, name) {}
    TagDir(std::string_view name, std::string attribute)
        : TagNode(TagNodeType::TYPE_TAGDIR, name), m_attribute(std::move(attribute)) {}
    ~TagDir() override;
    TagDir(const TagDir&) = delete;
    TagDir& operator=(const TagDir&) = delete;

    std::optional<std::string> m_attribute;
    std::vector<TagNodePtr<TagLine>> m_lines;
    std::vector<TagNodePtr<TagDir>> m_dirs;
    std::vector<TagNode*> m_nodes; // lines and directories in text order; owned above

    void Clear();
    TagLine* AddLine(std::string lineStr);
    TagDir* AddDir(std::string dirStr);
    TagDir* AddDir(std::string dirStr, std::string dirAtt);

    // First line named exactly `name` (case-sensitive).
    TagLine* GetTag(std::string_view name) const;
    // Path of names separated by '/' or '\', matched ignoring case; the attribute,
    // when given, must match (ignoring case) at the last step.
    TagDir* GetDir(std::string_view path = {}, std::optional<std::string_view> attr = std::nullopt);

    // Reads one directory (header, '{', body up to '}' or the end) from the front of
    // `builder`. Nested directories are kept on an explicit stack, not the call stack,
    // so a deeply nested text cannot overflow it. The tree owns copies of its words.
    bool ParseRecursive(TagTextBuffer& builder);

private:
    friend class TagFile;
    // With an arena, nodes are placed in it and words view the text of `builder`,
    // both of which must outlive the tree.
    bool Parse(TagTextBuffer& builder, TagArena* arena);
    bool ParseHeader(TagTextBuffer& builder, std::vector<std::string_view>& tokens, TagArena* arena);
};

// A loaded text. The file keeps its own copy of the text and an arena for the tree,
// so lines and words read from it live as long as the file (until the next load);
// it can be neither copied nor moved.
class TagFile {
public:
    TagFile() : m_root("TagFile") {}
    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    TagDir m_root;
    std::string m_name;

    // All loaders answer 0 when the text parsed and 1 when it did not. The two flags
    // are accepted for old callers and change nothing.
    int Load(const std::string& fileName, bool bOkToFail = false, bool bAbsolute = false);
    int LoadResource(std::string_view fileName, bool bOkToFail = false, bool bAbsolute = false);
    int LoadFromData(std::string_view data, bool bOkToFail = false, bool bAbsolute = false);

    TagDir* GetDir(std::string_view path = {}, std::optional<std::string_view> attr = std::nullopt) {
        return m_root.GetDir(path, attr);
    }

private:
    // Empties the tree while the text and arena it points into still exist.
    void Reset();
    // Parses `text`, which the file keeps.
    int LoadOwned(std::string text);

    std::string m_text;
    TagArena m_arena;
};

} // namespace QV
