#pragma once
// The one error type of the database layer. Its text reads as the server's own ("ORA-01403: no data
// found"), because the error translation matches on those texts.

#include <stdexcept>
#include <string>

namespace dbserver {

class DatabaseError : public std::runtime_error
{
public:
    // code 0 means an error that has no server number; its text is used as it stands.
    DatabaseError(int code, const std::string& text) : std::runtime_error(format(code, text)), code_(code) {}
    explicit DatabaseError(const std::string& fullText)
        : std::runtime_error(fullText), code_(parseCode(fullText))
    {
    }

    int code() const { return code_; }

    static std::string format(int code, const std::string& text)
    {
        if (code == 0) return text;
        std::string digits = std::to_string(code < 0 ? -code : code);
        while (digits.size() < 5)
            digits.insert(digits.begin(), '0');
        return "ORA-" + digits + ": " + text;
    }

    // The number of a text that starts with "ORA-nnnnn:", else 0.
    static int parseCode(const std::string& t)
    {
        if (t.size() < 10 || t.compare(0, 4, "ORA-") != 0) return 0;
        int v = 0;
        for (std::size_t i = 4; i < 9; ++i) {
            if (t[i] < '0' || t[i] > '9') return 0;
            v = v * 10 + (t[i] - '0');
        }
        return t[9] == ':' ? v : 0;
    }

private:
    int code_;
};

} // namespace dbserver
