#pragma once
// The statement texts written in the program's source: every string literal (adjacent literals joined,
// as the compiler joins them) whose text begins with a statement's first word, and whether a statement
// that the screens sent holds it. A text with QString::arg places (%1) or one that the code continues
// with other pieces is held by a statement that holds its pieces in order, blanks counted as one.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace dbtest {

struct SourceText
{
    int line; // of the first literal
    std::string text;
};

// The string literals of a C++ source, adjacent ones joined: "..." with its escapes and R"d(...)d",
// each with any encoding prefix and suffix (u"..."_s); comments and character literals are skipped.
inline std::vector<SourceText> stringLiterals(const std::string& src)
{
    std::vector<SourceText> out;
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    bool joinable = false; // only blanks and comments since the last literal's end
    int line = 1;
    std::size_t i = 0;
    auto advance = [&](std::size_t to) {
        line += int(std::count(src.begin() + std::ptrdiff_t(i), src.begin() + std::ptrdiff_t(to), '\n'));
        i = to;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (src.compare(i, 2, "//") == 0) {
            const std::size_t e = src.find('\n', i);
            advance(e == std::string::npos ? src.size() : e);
            continue;
        }
        if (src.compare(i, 2, "/*") == 0) {
            const std::size_t e = src.find("*/", i + 2);
            advance(e == std::string::npos ? src.size() : e + 2);
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            advance(i + 1);
            continue;
        }
        // a literal's prefix is the name just before its quote: u, u8, U, L, R, uR, u8R, UR, LR
        std::size_t p = i;
        while (p < src.size() && isName(src[p]))
            ++p;
        const std::string prefix = src.substr(i, p - i);
        const bool quoted = p < src.size() && src[p] == '"';
        static const char* const prefixes[] = {"", "u", "u8", "U", "L", "R", "uR", "u8R", "UR", "LR"};
        const bool literal = quoted && std::any_of(std::begin(prefixes), std::end(prefixes),
                                                   [&](const char* x) { return prefix == x; });
        if (!literal) {
            if (c == '\'') { // a character literal
                std::size_t j = i + 1;
                while (j < src.size() && src[j] != '\'')
                    j += src[j] == '\\' ? 2 : 1;
                advance(std::min(src.size(), j + 1));
            } else {
                advance(p > i ? p : i + 1);
            }
            joinable = false;
            continue;
        }
        const int first = line;
        std::string text;
        std::size_t end;
        if (!prefix.empty() && prefix.back() == 'R') {
            const std::size_t open = src.find('(', p + 1);
            const std::string close = ")" + src.substr(p + 1, open - p - 1) + "\"";
            const std::size_t e = src.find(close, open + 1);
            text = src.substr(open + 1, e - open - 1);
            end = e + close.size();
        } else {
            std::size_t j = p + 1;
            while (j < src.size() && src[j] != '"') {
                if (src[j] != '\\') {
                    text += src[j++];
                    continue;
                }
                const char e = src[j + 1];
                j += 2;
                switch (e) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case '0':
                    text += '\0';
                    break;
                default:
                    text += e;
                    break; // \" \\ \' and the rest as the character itself
                }
            }
            end = j + 1;
        }
        while (end < src.size() && isName(src[end])) // a literal suffix: _s
            ++end;
        if (joinable && !out.empty())
            out.back().text += text;
        else
            out.push_back({first, text});
        advance(end);
        joinable = true;
    }
    return out;
}

// Whether a literal's text is a statement or a statement's start: its first word, after blanks and
// comments, is one that begins a statement or a block.
inline bool isStatementText(const std::string& text)
{
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (text.compare(i, 2, "/*") != 0) break;
        const std::size_t e = text.find("*/", i + 2);
        if (e == std::string::npos) return false;
        i = e + 2;
    }
    std::size_t j = i;
    while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
        ++j;
    std::string word = text.substr(i, j - i);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    static const char* const first[] = {"SELECT", "INSERT", "UPDATE", "DELETE",
                                        "MERGE",  "WITH",   "BEGIN",  "DECLARE"};
    if (std::none_of(std::begin(first), std::end(first), [&](const char* w) { return word == w; }))
        return false;
    // a statement goes on after its first word; a message's word or a file name ("Merge.pdf") does not
    return j < text.size() && (std::isspace(static_cast<unsigned char>(text[j])) || text[j] == '(' ||
                               text[j] == '*' || text.compare(j, 2, "/*") == 0);
}

// Blanks as one space, none at the ends.
inline std::string oneBlank(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Where the marked block that starts at i ends (just past its end marker), or 0 when none starts
// there. A block is switched on and off as the screen's criteria ask: "/*NAME(I)*/ ... /*NAME(F)*/"
// on, "/*NAME(R) ... NAME(R)*/" off (its ':' doubled).
inline std::size_t markedBlockEnd(const std::string& text, std::size_t i)
{
    if (text.compare(i, 2, "/*") != 0) return 0;
    std::size_t j = i + 2;
    while (j < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_' || text[j] == '-'))
        ++j;
    const std::string name = text.substr(i + 2, j - i - 2);
    if (name.empty()) return 0;
    std::string end;
    if (text.compare(j, 5, "(I)*/") == 0)
        end = "/*" + name + "(F)*/";
    else if (text.compare(j, 3, "(R)") == 0)
        end = name + "(R)*/";
    else
        return 0;
    const std::size_t k = text.find(end, j + 3);
    return k == std::string::npos ? 0 : k + end.size();
}

// The pieces of a text between its QString::arg places (%1 to %99) and its marked blocks, blanks as
// one space.
inline std::vector<std::string> fixedPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t end = markedBlockEnd(text, i)) {
            pieces.push_back(piece);
            piece.clear();
            i = end - 1;
        } else if (text[i] == '%' && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1])) && text[i + 1] != '0') {
            pieces.push_back(piece);
            piece.clear();
            ++i;
            if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
        } else {
            piece += text[i];
        }
    }
    pieces.push_back(piece);
    std::vector<std::string> out;
    for (const std::string& p : pieces) {
        std::string b = oneBlank(p);
        if (!b.empty()) out.push_back(std::move(b));
    }
    return out;
}

// Whether the statement (blanks as one space) holds the text's pieces in order.
inline bool holds(const std::string& statement, const std::vector<std::string>& pieces)
{
    std::size_t at = 0;
    for (const std::string& p : pieces) {
        const std::size_t k = statement.find(p, at);
        if (k == std::string::npos) return false;
        at = k + p.size();
    }
    return true;
}

} // namespace dbtest
