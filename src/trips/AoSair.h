#pragma once
// Runs a function when it goes out of scope, also when an exception leaves the scope: then an
// exception of the function's own is dropped, the first one standing; otherwise it passes on.

#include <exception>
#include <functional>

struct AoSair
{
    explicit AoSair(std::function<void()> g) : f(std::move(g)) {}
    AoSair(const AoSair&) = delete;
    AoSair& operator=(const AoSair&) = delete;
    ~AoSair() noexcept(false)
    {
        if (std::uncaught_exceptions() > 0) {
            try {
                f();
            } catch (...) {
            }
        } else {
            f();
        }
    }

private:
    std::function<void()> f;
};
