#pragma once
// A constant table of codes: pairs of a key and its value, with the value of every key the table does
// not list. Looked up by calling it with a key; the layouts' tables are short enough to be searched in
// order.

#include <array>
#include <cstddef>
#include <utility>

namespace slip {

template <class K, class V, std::size_t N> struct TslTabela
{
    std::array<std::pair<K, V>, N> pares;
    V outro;

    constexpr V operator()(K chave) const
    {
        for (const auto& [k, v] : pares)
            if (k == chave) return v;
        return outro;
    }
};

template <class K, class V, std::size_t N> TslTabela(std::array<std::pair<K, V>, N>, V) -> TslTabela<K, V, N>;

} // namespace slip
