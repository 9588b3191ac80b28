#pragma once
// The words of a statement as the client reads them, for tests that run statements of the system
// with binds of their own.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace dbtest {

// Words and marks of a statement, without its literals and comments; names in capitals.
inline std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    };
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"') {
            std::size_t j = s.find(c, i + 1);
            out.push_back(std::string(1, c));
            i = j == std::string::npos ? s.size() : j + 1;
        } else if (s.compare(i, 2, "--") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) i = s.size();
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            i = i == std::string::npos ? s.size() : i + 2;
        } else if (s.compare(i, 2, "=>") == 0 || s.compare(i, 2, "::") == 0 || s.compare(i, 2, ":=") == 0) {
            out.push_back(s.substr(i, 2));
            i += 2;
        } else if (isName(c) || c == ':') {
            std::size_t j = i + 1;
            while (j < s.size() && isName(s[j]))
                ++j;
            std::string w = s.substr(i, j - i);
            std::transform(w.begin(), w.end(), w.begin(),
                           [](unsigned char ch) { return char(std::toupper(ch)); });
            out.push_back(w);
            i = j;
        } else {
            out.push_back(std::string(1, c));
            ++i;
        }
    }
    return out;
}

// The bind variables of a statement, as the client derives them from its text: ":NAME" outside
// literals, quoted names and comments ("::" is a colon, ":=" an assignment).
inline std::vector<std::string> bindNames(const std::string& sql)
{
    std::vector<std::string> names;
    for (auto& w : words(sql)) {
        if (w.size() > 1 && w[0] == ':' && w != "::" && w != ":=" &&
            std::find(names.begin(), names.end(), w.substr(1)) == names.end())
            names.push_back(w.substr(1));
    }
    return names;
}

} // namespace dbtest
