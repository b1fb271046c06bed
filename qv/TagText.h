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
// Sections: buffer and shared helpers (TagNode), lines (TagLine), directories
// (TagDir), whole texts (TagFile).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV {

class TagDir;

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

enum class TagNodeType { TYPE_TAGLINE = 0, TYPE_TAGDIR = 1 };

class TagNode {
public:
    virtual ~TagNode() = default;

    TagNodeType m_type;
    std::string m_name;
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
    explicit TagNode(TagNodeType type, std::string name = {}) : m_type(type), m_name(std::move(name)) {}
    TagNode(const TagNode&) = default;
    TagNode& operator=(const TagNode&) = default;

    // Tokenizes an already cleaned line, appending to `tokens`.
    static void SplitCleaned(std::string_view cleaned, std::vector<std::string>& tokens);
    friend class TagDir;
};

class TagLine : public TagNode {
public:
    explicit TagLine(std::string name = {}) : TagNode(TagNodeType::TYPE_TAGLINE, std::move(name)) {}

    std::vector<std::string> m_tags;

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
    const std::string* Arg(int argc) const;
    template <int N> bool ReadBracketed(int argc, float (&out)[N]) const;
};

class TagDir : public TagNode {
public:
    explicit TagDir(std::string name = {}) : TagNode(TagNodeType::TYPE_TAGDIR, std::move(name)) {}
    TagDir(std::string name, std::string attribute)
        : TagNode(TagNodeType::TYPE_TAGDIR, std::move(name)), m_attribute(std::move(attribute)) {}
    ~TagDir() override;
    TagDir(const TagDir&) = delete;
    TagDir& operator=(const TagDir&) = delete;

    std::optional<std::string> m_attribute;
    std::vector<std::unique_ptr<TagLine>> m_lines;
    std::vector<std::unique_ptr<TagDir>> m_dirs;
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
    // so a deeply nested text cannot overflow it.
    bool ParseRecursive(TagTextBuffer& builder);

private:
    bool ParseHeader(TagTextBuffer& builder, std::vector<std::string>& tokens);
};

class TagFile {
public:
    TagFile() : m_root("TagFile") {}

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
};

} // namespace QV
