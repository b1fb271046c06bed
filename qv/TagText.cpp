/*
 * Reads a line-based text of named blocks into a tree and answers typed values from it. A loader
 * takes ownership of the text, TagTextBuffer hands out its lines as views, and TagDir::Parse
 * splits them into words and builds directories and lines. Loaded nodes live in the file's arena
 * and their names and arguments view its text, so Reset clears the tree before either is replaced.
 * Nodes added by hand live on the heap. The GetArg methods turn words into values, and the AddTag
 * methods write values as words.
 */
#include "qv/TagText.h"

#include "platform/runtime/Resources.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QV {
namespace {

// A zero byte ends a line as well, so text with embedded zeros is split there.
bool IsSeparator(char c) { return c == '\n' || c == '\r' || c == '\0'; }
// Texts run to megabytes, so the per-character scans (line ends, comment marks, closing
// quotes) look at sixteen bytes at a time where the processor can, else at eight, and only
// check single bytes in a word that may hold a match.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
// Multiplying kOnes by n puts n into each byte, and kHighs then picks out one result bit per byte.
constexpr uint64_t kHighs = 0x8080808080808080ULL;
// memcpy reads from any address, aligned or not. The caller makes sure that eight bytes are left.
uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Non-zero when some byte of v is below n (n <= 128).
uint64_t HasByteBelow(uint64_t v, uint64_t n) { return (v - kOnes * n) & ~v & kHighs; }
// The exclusive or turns each byte equal to c into 0, the one value below 1. The subtraction can
// borrow into the next byte and flag that too, so the result tells whether there is a match, not
// where.
uint64_t HasByte(uint64_t v, char c) { return HasByteBelow(v ^ (kOnes * static_cast<unsigned char>(c)), 1); }

#if defined(__SSE2__)
__m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Matching bytes become 0xFF and the rest 0. Bits then packs them into an integer, with bit 0 for
// the first byte and bit 15 for the last.
__m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
unsigned Bits(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
#endif

// First position at or after `from` holding a byte of the set `Test` describes: Byte
// tests one byte, MayHold rules 8-byte words out, Match16 gives one bit per byte of the set
// among sixteen.
template <typename Test> std::size_t ScanFor(std::string_view s, std::size_t from) {
    // No load reaches past the end of the text. A start at or beyond the end answers n, so callers
    // can pass i + 1 without a check.
    const char* d = s.data();
    const std::size_t n = s.size();
    std::size_t i = from;
#if defined(__SSE2__)
    while (i + 16 <= n) {
        // The lowest set bit is the earliest match. The test for zero comes first because
        // __builtin_ctz has no defined result for 0.
        if (const unsigned bits = Bits(Test::Match16(Load16(d + i))))
            return i + static_cast<std::size_t>(__builtin_ctz(bits));
        i += 16;
    }
#endif
    for (;;) {
        while (i + 8 <= n && !Test::MayHold(Load8(d + i)))
            i += 8;
        // Checks at most eight bytes singly and then goes back to whole words, so a false alarm
        // stays cheap. Near the end it covers the last few bytes.
        const std::size_t stop = i + 8 < n ? i + 8 : n;
        for (; i < stop; ++i)
            if (Test::Byte(d[i])) return i;
        if (i >= n) return n;
    }
}

// Line ends; all are below 14.
struct SeparatorSet {
    static bool Byte(char c) { return IsSeparator(c); }
    // Lets words with a tab (9) through as well; Byte then sorts them out.
    static bool MayHold(uint64_t v) { return HasByteBelow(v, 14) != 0; }
#if defined(__SSE2__)
    static __m128i Match16(__m128i v) {
        return _mm_or_si128(_mm_or_si128(Eq(v, '\n'), Eq(v, '\r')), Eq(v, '\0'));
    }
#endif
};
std::size_t FindSeparator(std::string_view s, std::size_t from) { return ScanFor<SeparatorSet>(s, from); }

// Characters that can start a comment or switch quoting.
struct CommentSet {
    static bool Byte(char c) { return c == '"' || c == '#' || c == '/'; }
    static bool MayHold(uint64_t v) { return (HasByte(v, '"') | HasByte(v, '#') | HasByte(v, '/')) != 0; }
#if defined(__SSE2__)
    static __m128i Match16(__m128i v) {
        return _mm_or_si128(_mm_or_si128(Eq(v, '"'), Eq(v, '#')), Eq(v, '/'));
    }
#endif
};
std::size_t FindCommentRelevant(std::string_view s, std::size_t from) { return ScanFor<CommentSet>(s, from); }

// The closing quote of a quoted token.
template <char C> struct CharSet {
    static bool Byte(char c) { return c == C; }
    static bool MayHold(uint64_t v) { return HasByte(v, C) != 0; }
#if defined(__SSE2__)
    static __m128i Match16(__m128i v) { return Eq(v, C); }
#endif
};
// Turns ScanFor's end-of-text answer into npos, which the callers test for.
template <char C> std::size_t FindChar(std::string_view s, std::size_t from) {
    const std::size_t at = ScanFor<CharSet<C>>(s, from);
    return at < s.size() ? at : std::string_view::npos;
}

// Only A to Z change, so bytes outside ASCII have to match exactly.
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    return true;
}

// Whole-string integer with an optional sign; no spaces, no fraction, no overflow.
template <typename T> bool ParseInteger(std::string_view s, T& out) {
    // from_chars takes no leading plus, so it is removed here: +7 reads as 7, while +-7 and ++7
    // are refused.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return false;
    }
    if (s.empty() || s[0] == '+') return false;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Leftover characters fail the parse, so 12x is not 12, and out is written only on success.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

// Whole-string decimal number: optional sign, digits, point, exponent. Words such
// as "inf" or "nan" are not numbers in our texts.
bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return false;
    }
    std::string_view body = (!s.empty() && s[0] == '-') ? s.substr(1) : s;
    // A digit or a point has to follow the sign, which keeps out the inf and nan that from_chars
    // would accept.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return false;
    float value = 0.0f;
#ifdef __EMSCRIPTEN__
    // The browser build's standard library has no from_chars for floats; the checks above
    // leave strtof only plain decimal numbers to read.
    const std::string copy(s);
    char* end = nullptr;
    // Cleared first, because strtof sets errno when out of range but does not reset it on success.
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
#endif
    out = value;
    return true;
}

// Shortest text that reads back to the same float. The exponent carries no '+',
// because the bracketed-list readers do not count '+' as a number character.
#ifdef __EMSCRIPTEN__
// to_chars(float) as the browser build's standard library lacks it: the fewest significant
// digits that read back, written plain or with an exponent, whichever is shorter (plain on a tie).
std::string ShortestFloat(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[48];
    // Tries one digit, then two and so on, until the text reads back as the same value. Nine
    // digits are enough for any float, so the last count needs no check. 0.1f stops at once with
    // 1e-01.
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    std::string sci(buf); // [-]d[.ddd]e(+|-)XX
    const bool negative = sci[0] == '-';
    const size_t e = sci.find('e');
    std::string mantissa;
    // Collects the digits without the point: 1.25e+01 gives 125 with exponent 1.
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') mantissa += sci[i];
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string plain;
    const int n = static_cast<int>(mantissa.size());
    if (exponent >= n - 1) {
        // A whole number is written with all its digits, as to_chars does.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
        plain = buf;
    } else if (exponent >= 0) {
        // The point goes after exponent + 1 digits, so 125 with exponent 1 becomes 12.5.
        plain = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<size_t>(exponent + 1));
    } else {
        // Below 1, -exponent - 1 zeros follow the point, so 5e-02 becomes 0.05.
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    if (negative) plain = "-" + plain;
    // 1500 is shorter than 1.5e+03 and is written plain, while 0.00001 is longer than 1e-05 and
    // keeps the exponent.
    return plain.size() <= sci.size() ? plain : sci;
}
#endif

std::string FormatFloat(float value) {
#ifdef __EMSCRIPTEN__
    std::string text = ShortestFloat(value);
#else
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc() ? end : buf);
#endif
    // Turns 1e+10 into 1e10.
    if (auto e = text.find("e+"); e != std::string::npos) text.erase(e + 1, 1);
    return text;
}

bool IsListSkip(char c) { return c == ',' || TagNode::IsWhiteSpace(c); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Buffer

std::string_view TagTextBuffer::TakeLine(std::string* usedAppend) {
    // The answer ends at the first separator, but the position moves past the whole run of them,
    // so a CR LF pair counts once and blank lines in between vanish. usedAppend receives the
    // separators too.
    const std::size_t start = m_pos;
    const std::size_t end = FindSeparator(m_text, start);
    std::size_t next = end;
    while (next < m_text.size() && IsSeparator(m_text[next]))
        ++next;
    m_pos = next;
    if (usedAppend) usedAppend->append(m_text.substr(start, next - start));
    return m_text.substr(start, end - start);
}

std::string_view TagTextBuffer::TakeCleanLine() {
#if !defined(__SSE2__)
    return TagNode::CleanString(TakeLine());
#else
    // One pass finds the line's end, the comment and the quotes together. The result has to equal
    // CleanString applied to TakeLine, which the other branch uses.
    const char* d = m_text.data();
    const std::size_t n = m_text.size();
    const std::size_t start = m_pos;
    std::size_t i = start;
    std::size_t end = n;    // the line's separator
    std::size_t stop = n;   // where a comment starts, else the line's end
    bool inComment = false; // a comment was found: only the line's end is still wanted
    bool inQuotes = false;
    // A comment mark at k, as CleanString sees it; d[k + 1] being '/' also means it is
    // still on the line.
    auto opensComment = [&](std::size_t k) {
        // Flips the quote state as a side effect, so it has to see each mark once and in order.
        const char c = d[k];
        if (c == '"') {
            inQuotes = !inQuotes;
            return false;
        }
        return !inQuotes && (c == '#' || (c == '/' && k + 1 < n && d[k + 1] == '/'));
    };
    for (;; i += 16) {
        // Fewer than sixteen bytes are left, so the rest goes byte by byte instead of loading past
        // the end.
        if (i + 16 > n) {
            for (; i < n; ++i) {
                if (IsSeparator(d[i])) {
                    end = i;
                    break;
                }
                if (!inComment && CommentSet::Byte(d[i]) && opensComment(i)) {
                    stop = i;
                    inComment = true;
                }
            }
            break;
        }
        const __m128i v = Load16(d + i);
        const unsigned sep = Bits(SeparatorSet::Match16(v));
        if (!inComment) {
            unsigned marks = Bits(CommentSet::Match16(v));
            // sep & -sep keeps the lowest set bit, and subtracting 1 sets the bits below it: 10100
            // gives 00100, then 00011.
            if (sep) marks &= (sep & (0u - sep)) - 1; // only those before the line's end
            for (; marks; marks &= marks - 1) {
                const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(marks));
                if (opensComment(k)) {
                    stop = k;
                    inComment = true;
                    break;
                }
            }
        }
        // Comes after the marks, as a comment may start in the same sixteen bytes that end the
        // line.
        if (sep) {
            end = i + static_cast<std::size_t>(__builtin_ctz(sep));
            break;
        }
    }
    if (!inComment) stop = end;
    std::size_t b = start, e = stop;
    while (b < e && TagNode::IsWhiteSpace(d[b]))
        ++b;
    while (e > b && TagNode::IsWhiteSpace(d[e - 1]))
        --e;
    // Steps over the whole run of separators, as TakeLine does.
    std::size_t next = end;
    while (next < n && IsSeparator(d[next]))
        ++next;
    m_pos = next;
    return m_text.substr(b, e - b);
#endif
}

std::size_t TagTextBuffer::NextNonWhitespace() {
    std::size_t i = m_pos;
    // The stretch from m_scanFrom to m_scanTo was found to be whitespace by the last call, so a
    // position inside it jumps to its end. Parse asks after each line, and a long blank stretch is
    // not scanned anew each time.
    if (m_scanFrom <= i && i <= m_scanTo) i = m_scanTo;
    while (i < m_text.size() && TagNode::IsWhiteSpace(m_text[i]))
        ++i;
    m_scanFrom = m_pos;
    m_scanTo = i;
    return i;
}

// ---------------------------------------------------------------------------------------------
// Words, argument lists, the arena

void TagStr::Own(std::string_view text) {
    // Overwrites the fields without freeing anything, so a word that owns text has to be released
    // first. Empty text needs no allocation and is not marked as owned.
    if (text.empty()) {
        m_data = nullptr;
        m_bits = 0;
        return;
    }
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    m_data = copy;
    // Length and ownership share one field; the kOwned bit marks the copy as this word's own.
    m_bits = text.size() | kOwned;
}

// Leaves the other word empty, so that only one of the two holds the text. A word moved onto
// itself is left alone.
TagStr& TagStr::operator=(TagStr&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_bits = other.m_bits;
        other.m_data = nullptr;
        other.m_bits = 0;
    }
    return *this;
}

TagStr& TagStr::operator=(std::string_view text) {
    // `text` may be a view of this very word.
    TagStr copy(text);
    return *this = std::move(copy);
}

std::ostream& operator<<(std::ostream& os, const TagStr& s) { return os << s.view(); }

// Copies first and then moves the copy in, so the list keeps its old words if an allocation
// throws.
TagArgs& TagArgs::operator=(const TagArgs& other) {
    if (this != &other) {
        TagArgs copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// m_capacity travels with the array because it also says who owns it: 0 stands for borrowed words.
TagArgs& TagArgs::operator=(TagArgs&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    return *this;
}

// Expects an empty list, since words already here would be overwritten. The new array is our own
// even when the source borrows its words.
void TagArgs::CopyFrom(const TagArgs& other) {
    if (other.m_size == 0) return;
    Grow(other.m_size);
    for (std::size_t i = 0; i < other.m_size; ++i)
        m_data[i] = other.m_data[i];
    m_size = other.m_size;
}

// Makes room for `n` words in an array of our own; borrowed words are copied into it.
void TagArgs::Grow(std::size_t n) {
    if (n < m_size) n = m_size;
    // A capacity of 0 means the array is not ours, so a borrowed list is copied even if it has
    // enough words. Only an own array with enough room, or an empty request, returns early.
    if (m_capacity >= n && (m_capacity || n == 0)) return;
    // Doubles from 4: asking for 9 words with room for 4 goes to 8 and then to 16.
    std::size_t capacity = m_capacity ? m_capacity * 2 : 4;
    while (capacity < n)
        capacity *= 2;
    auto fresh = std::make_unique<TagStr[]>(capacity);
    for (std::size_t i = 0; i < m_size; ++i) {
        // Our own words can be moved out, but borrowed ones are copied, because their array
        // belongs to someone else.
        if (m_capacity)
            fresh[i] = std::move(m_data[i]);
        else
            fresh[i] = m_data[i];
    }
    // The old array can go only now, as the loop read from it. Release leaves m_size alone, so the
    // count stays right.
    Release();
    m_data = fresh.release();
    m_capacity = static_cast<uint32_t>(capacity);
}

void TagArgs::Release() {
    // A borrowed array is not freed. m_size stays as it is, so a caller that wants an empty list
    // resets it, as clear does.
    if (m_capacity) delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
}

void TagArgs::push_back(std::string_view arg) {
    TagStr word(arg); // before growing: `arg` may view one of our own words
    push_back(std::move(word));
}

// The word comes by value, so Grow can replace the array without touching it.
void TagArgs::push_back(TagStr arg) {
    const std::size_t size = m_size;
    Grow(size + 1);
    m_data[size] = std::move(arg);
    m_size = static_cast<uint32_t>(size + 1);
}

// A borrowed list that holds words becomes an own copy here, whatever n is.
void TagArgs::reserve(std::size_t n) {
    const std::size_t size = m_size;
    Grow(n);
    m_size = static_cast<uint32_t>(size);
}

void TagArgs::clear() {
    Release();
    m_size = 0;
}

bool operator==(const TagArgs& a, const TagArgs& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i].view())) return false;
    return true;
}

bool operator==(const TagArgs& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

void TagArena::AddBlock(std::size_t atLeast) {
    // The size doubles until the request fits, so m_nextBlock must not be 0. The rest of the
    // previous block is given up, but earlier blocks stay in m_blocks and their contents remain
    // valid.
    std::size_t size = m_nextBlock;
    while (size < atLeast)
        size *= 2;
    m_blocks.push_back(std::unique_ptr<char[]>(new char[size])); // left uninitialised, as it is written first
    m_cur = m_blocks.back().get();
    m_end = m_cur + size;
    // The cap limits the starting size of the next block; a larger single request still gets a
    // block that fits.
    m_nextBlock = size * 2 < kMaxBlock ? size * 2 : kMaxBlock;
}

void TagArena::Clear(std::size_t firstBlock) {
    // Frees raw memory without running destructors, so nodes placed in the blocks have to be
    // destroyed before this.
    m_blocks.clear();
    m_cur = m_end = nullptr;
    m_nextBlock = firstBlock < kMinBlock ? kMinBlock : (firstBlock > kMaxBlock ? kMaxBlock : firstBlock);
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

bool TagNode::IsFloatChar(char c) {
    // Tells which characters may belong to a number, in any order. A run like 1-2 passes here, and
    // ParseFloat then refuses it.
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'f';
}

// Parse uses this, together with a following brace, to tell a directory header from a plain line.
bool TagNode::IsValidTagName(std::string_view tag) {
    if (tag.empty()) return false;
    for (char c : tag) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Only double quotes protect comment marks, and a single slash is not one. The line name "a#b" #
// note is cut to name "a#b". After an unclosed quote the rest of the line is kept.
std::string_view TagNode::CleanString(std::string_view str) {
    bool inQuotes = false;
    for (std::size_t i = FindCommentRelevant(str, 0); i < str.size(); i = FindCommentRelevant(str, i + 1)) {
        const char c = str[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '#' || (c == '/' && i + 1 < str.size() && str[i + 1] == '/'))) {
            str = str.substr(0, i);
            break;
        }
    }
    std::size_t b = 0, e = str.size();
    while (b < e && IsWhiteSpace(str[b]))
        ++b;
    while (e > b && IsWhiteSpace(str[e - 1]))
        --e;
    return str.substr(b, e - b);
}

// Quotes are dropped from a token and brackets are kept: pos (1, 2) "a b" x gives pos, (1, 2), a b
// and x. The tokens are views of s, so s has to outlive them, and they are added to what the
// vector already holds.
void TagNode::SplitCleaned(std::string_view s, std::vector<std::string_view>& tokens) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        while (i < n && IsWhiteSpace(s[i]))
            ++i;
        if (i >= n) break;
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = c == '"' ? FindChar<'"'>(s, i + 1) : FindChar<'\''>(s, i + 1);
            // A quote that is not closed takes the rest of the line.
            if (close == std::string_view::npos) {
                tokens.emplace_back(s.substr(i + 1));
                break;
            }
            tokens.emplace_back(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '(' || c == '[') {
            // The first closing bracket of the same kind ends the token, so brackets do not nest.
            const std::size_t close = s.find(c == '(' ? ')' : ']', i + 1);
            if (close == std::string_view::npos) {
                tokens.emplace_back(s.substr(i));
                break;
            }
            tokens.emplace_back(s.substr(i, close - i + 1));
            i = close + 1;
        } else {
            // A plain word runs to the next whitespace; quotes and brackets inside it have no
            // special meaning.
            std::size_t j = i;
            while (j < n && !IsWhiteSpace(s[j]))
                ++j;
            tokens.emplace_back(s.substr(i, j - i));
            i = j;
        }
    }
}

bool TagNode::TokenizeLine(std::string_view str, std::vector<std::string>& tokens) {
    const std::string_view cleaned = CleanString(str);
    if (cleaned.empty()) return false;
    std::vector<std::string_view> views;
    SplitCleaned(cleaned, views);
    // The words are copied into strings here, so they can outlive str.
    tokens.insert(tokens.end(), views.begin(), views.end());
    return true;
}

bool TagNode::FindBeginBracket(TagTextBuffer& builder) {
    const std::string_view rest = builder.Remaining();
    // Looks ahead without moving the buffer. The remaining text starts at the position, so the
    // absolute index is made relative to it.
    const std::size_t at = builder.NextNonWhitespace() - builder.Position();
    return at < rest.size() && rest[at] == '{';
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TagLine::ParseFromLine(std::string_view line) {
    const std::string_view cleaned = CleanString(line);
    // An empty or comment-only line clears the arguments but keeps the name.
    if (cleaned.empty()) {
        m_tags.clear();
        return false;
    }
    std::vector<std::string_view> tokens;
    SplitCleaned(cleaned, tokens);
    // `line` may view this line's own words: copy before replacing them.
    TagArgs args;
    // Cleaned text that is not empty has at least one token, so the subtraction cannot wrap.
    args.reserve(tokens.size() - 1);
    for (std::size_t i = 1; i < tokens.size(); ++i)
        args.push_back(tokens[i]);
    m_name = tokens.front();
    m_tags = std::move(args);
    return true;
}

// Index 0 is the first word after the name. The getters below turn the null answer for an index
// out of range into a failure.
const TagStr* TagLine::Arg(int argc) const {
    if (argc < 0 || static_cast<std::size_t>(argc) >= m_tags.size()) return nullptr;
    return &m_tags[static_cast<std::size_t>(argc)];
}

std::string TagLine::GetOrgArg(int argc) const {
    const TagStr* arg = Arg(argc);
    return arg ? arg->str() : std::string();
}

bool TagLine::GetArgString(int argc, std::string& ret) const {
    ret.clear();
    const TagStr* arg = Arg(argc);
    if (!arg) return false;
    std::string_view s = *arg;
    // Parsed words have lost their quotes already, but words added with bAddQuotes still carry
    // them.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    ret.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash followed by n becomes a line break; other backslashes stay as they are.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            ret.push_back('\n');
            ++i;
        } else {
            ret.push_back(s[i]);
        }
    }
    return true;
}

// ret is 0 on failure, since ParseInteger writes only after a complete success.
bool TagLine::GetArgInt(int argc, int32_t& ret) const {
    ret = 0;
    const TagStr* arg = Arg(argc);
    return arg && ParseInteger(arg->view(), ret);
}

// A leading minus is refused, because from_chars accepts it only for signed types.
bool TagLine::GetArgDword(int argc, uint32_t& ret) const {
    ret = 0;
    const TagStr* arg = Arg(argc);
    return arg && ParseInteger(arg->view(), ret);
}

bool TagLine::GetArgInt64(int argc, int64_t& ret) const {
    ret = 0;
    const TagStr* arg = Arg(argc);
    return arg && ParseInteger(arg->view(), ret);
}

bool TagLine::GetArgFloat(int argc, float& ret) const {
    ret = 0.0f;
    const TagStr* arg = Arg(argc);
    return arg && ParseFloat(arg->view(), ret);
}

bool TagLine::GetArgBool(int argc, bool& ret) const {
    ret = false;
    const TagStr* arg = Arg(argc);
    if (!arg || arg->empty()) return false;
    const std::string_view s = *arg;
    // ret holds the value, and the return value tells whether the word was understood. Whole words
    // match in any case, but the first-character test is exact: 10 and yes are true, no is false,
    // and maybe is refused.
    if (EqualsIgnoreCase(s, "TRUE") || EqualsIgnoreCase(s, "YES") || s[0] == '1' || s[0] == 'Y') {
        ret = true;
        return true;
    }
    return EqualsIgnoreCase(s, "FALSE") || EqualsIgnoreCase(s, "NO") || s[0] == '0' || s[0] == 'N';
}

// "(1, 2, 3)" or "[1 2 3]": fills out[] as far as it gets; true only when exactly N
// numbers stand before the closing bracket.
template <int N> bool TagLine::ReadBracketed(int argc, float (&out)[N]) const {
    const TagStr* arg = Arg(argc);
    if (!arg || arg->empty()) return false;
    const std::string_view s = *arg;
    // The two brackets need not be of the same kind, so (1 2] passes.
    if ((s.front() != '(' && s.front() != '[') || (s.back() != ')' && s.back() != ']')) return false;
    std::size_t i = 1;
    // When (1, 2) is read as three numbers, the third round stops at the bracket: the answer is
    // false, but out keeps 1 and 2.
    for (int k = 0; k < N; ++k) {
        while (i < s.size() && IsListSkip(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && IsFloatChar(s[j]))
            ++j;
        if (j == i) return false;
        float value = 0.0f;
        // A run that is not a number counts as 0, and reading goes on.
        if (!ParseFloat(s.substr(i, j - i), value)) value = 0.0f;
        out[k] = value;
        i = j;
    }
    while (i < s.size() && IsListSkip(s[i]))
        ++i;
    // A list with more than N numbers fails here, as another number stands where the bracket
    // should be.
    return i < s.size() && (s[i] == ')' || s[i] == ']');
}

bool TagLine::GetArgVector2(int argc, glm::vec2& ret) const {
    float v[2] = {0.0f, 0.0f};
    const bool ok = ReadBracketed(argc, v);
    // Written on failure too: components that were not read are 0.
    ret = glm::vec2(v[0], v[1]);
    return ok;
}

bool TagLine::GetArgVector3(int argc, glm::vec3& ret) const {
    float v[3] = {0.0f, 0.0f, 0.0f};
    const bool ok = ReadBracketed(argc, v);
    ret = glm::vec3(v[0], v[1], v[2]);
    return ok;
}

bool TagLine::GetArgColor(int argc, glm::vec4& ret, bool bForceFloat) const {
    // The factor below is 1/255, so (255, 0, 0, 255) becomes about (1, 0, 0, 1). One component
    // above 1 scales all four, while bForceFloat keeps the values as read.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool ok = ReadBracketed(argc, v);
    // Texts mix 0-255 and 0-1 colours; anything above 1 means the former.
    if (!bForceFloat && (v[0] > 1.0f || v[1] > 1.0f || v[2] > 1.0f || v[3] > 1.0f))
        for (float& c : v)
            c *= 0.003921569f;
    ret = glm::vec4(v[0], v[1], v[2], v[3]);
    return ok;
}

bool TagLine::GetArgQuaternion(int argc, glm::quat& ret, bool bNormalized) const {
    // The text order is x, y, z, w, and a missing argument leaves the identity.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool ok = ReadBracketed(argc, v);
    if (bNormalized) {
        // (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
        const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        // A zero quaternion has no direction; leave it as read rather than make NaNs.
        if (len > 0.0f)
            for (float& c : v)
                c /= len;
    }
    // Set by name, because glm's four-value constructor takes w first by default.
    ret.x = v[0];
    ret.y = v[1];
    ret.z = v[2];
    ret.w = v[3];
    return ok;
}

// The quotes become part of the stored word, so ToString writes text that splits back into one
// argument. Without them, a tag that contains a space comes back as two.
void TagLine::AddTag(std::string_view tag, bool bAddQuotes) {
    if (bAddQuotes)
        m_tags.push_back("\"" + std::string(tag) + "\"");
    else
        m_tags.push_back(tag);
}

void TagLine::AddTagInt(int32_t value) { m_tags.push_back(std::to_string(value)); }
void TagLine::AddTagDword(uint32_t value) { m_tags.push_back(std::to_string(value)); }
void TagLine::AddTagFloat(float value) { m_tags.push_back(FormatFloat(value)); }
void TagLine::AddTagBool(bool value) { m_tags.push_back(value ? "1" : "0"); }

// The whole vector is one bracketed word, the form ReadBracketed takes: (1, 2.5) becomes [1 2.5].
void TagLine::AddTagVector2(const glm::vec2& vec) {
    m_tags.push_back("[" + FormatFloat(vec.x) + " " + FormatFloat(vec.y) + "]");
}

void TagLine::AddTagVector3(const glm::vec3& vec) {
    m_tags.push_back("[" + FormatFloat(vec.x) + " " + FormatFloat(vec.y) + " " + FormatFloat(vec.z) + "]");
}

void TagLine::AddTagInt2(const glm::ivec2& vec) {
    m_tags.push_back("[" + std::to_string(vec[0]) + " " + std::to_string(vec[1]) + "]");
}

void TagLine::AddTagInt3(const glm::ivec3& vec) {
    m_tags.push_back("[" + std::to_string(vec[0]) + " " + std::to_string(vec[1]) + " " +
                     std::to_string(vec[2]) + "]");
}

void TagLine::AddTagColor(const glm::vec4& color) {
    m_tags.push_back("[" + FormatFloat(color.x) + " " + FormatFloat(color.y) + " " + FormatFloat(color.z) +
                     " " + FormatFloat(color.w) + "]");
}

// Written as x, y, z, w, the order GetArgQuaternion reads.
void TagLine::AddTagQuaternion(const glm::quat& quat) {
    m_tags.push_back("[" + FormatFloat(quat.x) + " " + FormatFloat(quat.y) + " " + FormatFloat(quat.z) + " " +
                     FormatFloat(quat.w) + "]");
}

// Replaces outStr and joins the words as stored, adding no quotes.
void TagLine::ToString(std::string& outStr) const {
    outStr = m_name.view();
    for (const TagStr& tag : m_tags) {
        outStr += ' ';
        outStr += tag.view();
    }
}

// ---------------------------------------------------------------------------------------------
// Directories

namespace {
// Frees a subtree without recursing, however deep it is.
void DestroyDirs(std::vector<TagNodePtr<TagDir>>& dirs) {
    // Each directory hands its children to the pending list before it is destroyed, so its own
    // destructor finds nothing to descend into. Recursion could exhaust the call stack on deeply
    // nested text.
    std::vector<TagNodePtr<TagDir>> pending = std::move(dirs);
    dirs.clear();
    while (!pending.empty()) {
        TagNodePtr<TagDir> dir = std::move(pending.back());
        pending.pop_back();
        for (auto& child : dir->m_dirs)
            pending.push_back(std::move(child));
        dir->m_dirs.clear();
    }
}

// New nodes and words: in the arena and viewing the text, or on the heap with copies.
template <typename T> TagNodePtr<T> NewNode(TagArena* arena) {
    // Arena memory goes back with the arena's blocks and not node by node; Parse marks such nodes
    // with m_pooled.
    if (!arena) return TagNodePtr<T>(new T());
    return TagNodePtr<T>(new (arena->Allocate(sizeof(T), alignof(T))) T());
}
} // namespace

TagDir::~TagDir() { DestroyDirs(m_dirs); }

void TagDir::Clear() {
    // m_nodes holds plain pointers to what m_lines and m_dirs own, so it is emptied first.
    m_nodes.clear();
    m_lines.clear();
    DestroyDirs(m_dirs);
}

// m_lines owns the line, while m_nodes records it again to keep lines and directories in one
// common order. The pointer returned is valid only as long as this directory keeps the line.
TagLine* TagDir::AddLine(std::string lineStr) {
    auto& line = m_lines.emplace_back(TagNodePtr<TagLine>(new TagLine(lineStr)));
    line->m_parent = this;
    m_nodes.push_back(line.get());
    return line.get();
}

TagDir* TagDir::AddDir(std::string dirStr) {
    auto& dir = m_dirs.emplace_back(TagNodePtr<TagDir>(new TagDir(dirStr)));
    dir->m_parent = this;
    m_nodes.push_back(dir.get());
    return dir.get();
}

TagDir* TagDir::AddDir(std::string dirStr, std::string dirAtt) {
    auto& dir = m_dirs.emplace_back(TagNodePtr<TagDir>(new TagDir(dirStr, std::move(dirAtt))));
    dir->m_parent = this;
    m_nodes.push_back(dir.get());
    return dir.get();
}

TagLine* TagDir::GetTag(std::string_view name) const {
    // Looks at this directory's own lines only, and the first match wins.
    for (const auto& line : m_lines)
        if (line->m_name == name) return line.get();
    return nullptr;
}

// Either slash separates the parts, case is ignored, and attr is checked on the last part alone.
// For a/b the first child named a is taken and searched for b; a second child named a is not
// tried.
TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) {
    auto attrMatches = [&](const TagDir& dir) {
        return !attr || (dir.m_attribute && EqualsIgnoreCase(*dir.m_attribute, *attr));
    };
    if (path.empty()) return attrMatches(*this) ? this : nullptr;

    TagDir* dir = this;
    for (;;) {
        const std::size_t sep = path.find_first_of("/\\");
        const std::string_view part = path.substr(0, sep);
        const std::string_view rest =
            sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
        // A trailing slash leaves nothing after it, so a/ means the same as a.
        if (rest.empty()) {
            for (const auto& child : dir->m_dirs)
                if (EqualsIgnoreCase(child->m_name, part) && attrMatches(*child)) return child.get();
            return nullptr;
        }
        TagDir* next = nullptr;
        for (const auto& child : dir->m_dirs)
            if (EqualsIgnoreCase(child->m_name, part)) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        dir = next;
        path = rest;
    }
}

// Header line, then blank lines up to the line that opens the body with '{'.
bool TagDir::ParseHeader(TagTextBuffer& builder, std::vector<std::string_view>& tokens, TagArena* arena) {
    const std::string_view header = builder.TakeLine();
    // The header has to be the very next line; an empty or comment-only one fails.
    if (header.empty()) return false;
    tokens.clear();
    const std::string_view cleaned = CleanString(header);
    if (cleaned.empty()) return false;
    SplitCleaned(cleaned, tokens);
    // One word names the directory and a second is its attribute; a third is an error.
    if (tokens.size() > 2 || !IsValidTagName(tokens[0])) return false;
    // A borrowed name points into the loaded text, while the attribute is copied in either case.
    m_name = arena ? TagStr::Borrow(tokens[0]) : TagStr(tokens[0]);
    if (tokens.size() == 2)
        m_attribute = std::string(tokens[1]);
    else
        m_attribute.reset();
    while (!builder.Empty()) {
        // Only the first character of the opening line is looked at and the whole line is used up,
        // so the content starts on the next one.
        const std::string_view line = builder.TakeCleanLine();
        if (!line.empty()) return line.front() == '{';
    }
    return false;
}

// Without an arena, nodes and words are heap copies, so the tree can outlive the buffer.
bool TagDir::ParseRecursive(TagTextBuffer& builder) { return Parse(builder, nullptr); }

bool TagDir::Parse(TagTextBuffer& builder, TagArena* arena) {
    std::vector<std::string_view> tokens;
    tokens.reserve(8);
    if (!ParseHeader(builder, tokens, arena)) return false;

    // A nested directory joins its parent only once it is complete, as if each level
    // were a recursive call that succeeded.
    struct Open {
        TagNodePtr<TagDir> owned; // null for this directory
        TagDir* dir;
    };
    // An explicit stack replaces recursion, so nesting is limited by memory and not by the call
    // stack. This directory sits at the bottom without an owner.
    std::vector<Open> open;
    open.push_back({nullptr, this});
    auto close = [&open] {
        // The top is taken off before its parent is looked up. Closing this directory attaches
        // nothing; it only empties the stack, which ends the loop below.
        Open done = std::move(open.back());
        open.pop_back();
        if (!done.owned) return;
        TagDir* parent = open.back().dir;
        parent->m_nodes.push_back(done.owned.get());
        parent->m_dirs.push_back(std::move(done.owned));
    };

    // Text after the brace that closes this directory is left unread.
    while (!open.empty() && !builder.Empty()) {
        TagDir* dir = open.back().dir;
        // Kept so that a line which proves to be a header can be read again by ParseHeader.
        const std::size_t lineStart = builder.Position();
        const std::string_view line = builder.TakeCleanLine();
        // Asked before anything else is taken, while the position is right behind the line.
        const bool braceFollows = FindBeginBracket(builder);
        if (line.empty()) continue;
        if (line.front() == '}') {
            close();
            continue;
        }
        tokens.clear();
        SplitCleaned(line, tokens);
        // Both conditions are needed for a header; any other line becomes a plain line with its
        // words as arguments.
        if (braceFollows && IsValidTagName(tokens.front())) {
            builder.Rewind(lineStart);
            TagNodePtr<TagDir> child = NewNode<TagDir>(arena);
            // Set before ParseHeader, since a failure there destroys the child.
            child->m_pooled = arena != nullptr;
            child->m_parent = dir;
            // A bad header ends the whole parse. Directories still open were not attached yet and
            // are destroyed, while the finished parts of this directory stay.
            if (!child->ParseHeader(builder, tokens, arena)) return false;
            TagDir* childDir = child.get();
            open.push_back({std::move(child), childDir});
            continue;
        }
        TagNodePtr<TagLine> tagLine = NewNode<TagLine>(arena);
        tagLine->m_parent = dir;
        const std::size_t argCount = tokens.size() - 1;
        if (arena) {
            tagLine->m_pooled = true;
            tagLine->m_name = TagStr::Borrow(tokens[0]);
            if (argCount) {
                auto* args =
                    static_cast<TagStr*>(arena->Allocate(argCount * sizeof(TagStr), alignof(TagStr)));
                // Arena memory is raw, so each word is constructed in place.
                for (std::size_t i = 0; i < argCount; ++i)
                    new (args + i) TagStr(TagStr::Borrow(tokens[i + 1]));
                tagLine->m_tags = TagArgs::Borrow(args, argCount);
            }
        } else {
            tagLine->m_name = tokens[0];
            tagLine->m_tags.reserve(argCount);
            for (std::size_t i = 0; i < argCount; ++i)
                tagLine->m_tags.push_back(tokens[i + 1]);
        }
        // The plain pointer has to be taken before the move leaves tagLine empty.
        dir->m_nodes.push_back(tagLine.get());
        dir->m_lines.push_back(std::move(tagLine));
    }
    // The end of the text closes whatever is still open.
    while (!open.empty())
        close();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

TagFile::~TagFile() { m_root.Clear(); }

void TagFile::Reset() {
    // The nodes lie in the arena and view the text, so they go before either is replaced.
    m_root.Clear();
    m_root.m_parent = nullptr;
    // The root's name outlives a failed load (the loaders keep what they read before),
    // so it must not go on viewing the text about to be dropped.
    if (!m_root.m_name.OwnsText()) m_root.m_name = TagStr(m_root.m_name.view());
}

int TagFile::LoadOwned(std::string text) {
    Reset();
    // The text has to be in its final place before parsing, since the nodes keep views into
    // m_text.
    m_text = std::move(text);
    // Nodes and argument lists take about as much room as the text they come from.
    m_arena.Clear(m_text.size() + m_text.size() / 4);
    TagTextBuffer buffer(m_text);
    // 0 stands for success and 1 for failure, as in the loaders below.
    return m_root.Parse(buffer, &m_arena) ? 0 : 1;
}

// The copy is made before Reset runs, so data may view this file's current text.
int TagFile::LoadFromData(std::string_view data, bool, bool) { return LoadOwned(std::string(data)); }

int TagFile::Load(const std::string& fileName, bool, bool) {
    // The old tree goes even when the new file cannot be opened.
    Reset();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return 1;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return 1;
    return LoadOwned(text.str());
}

int TagFile::LoadResource(std::string_view fileName, bool, bool) {
    Reset();
    std::optional<std::string> text = Engine::Resources::LoadText(fileName);
    // A missing resource leaves the tree empty, as Reset has already run.
    if (!text) return 1;
    return LoadOwned(std::move(*text));
}

} // namespace QV
