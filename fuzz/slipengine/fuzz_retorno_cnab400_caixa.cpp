// Caixa CNAB 400 return files from outside, read by its reader and by the collection.

#include "Retorno.h"

namespace {

// Record numbers in the last six columns run on through the file: the header ends in 000001, row i
// takes i + 2 and the trailer detalhes + 2, so three rows give 2, 3, 4 and then 5.
std::string arquivo(int detalhes)
{
    std::string h(400, ' ');
    fuzz::por(h, 1, "02RETORNO01COBRANCA");
    fuzz::por(h, 47, "FRIGORIFICO VALE VERDE LTDA");
    fuzz::por(h, 77, "104C ECON FEDERAL 200525");
    fuzz::por(h, 390, "00017000001");
    std::string r = h + "\r\n";
    for (int i = 0; i < detalhes; ++i) {
        std::string d(400, ' ');
        fuzz::por(d, 1, "101000123456789090730000000035110");
        fuzz::por(d, 38, "NF-1234/1");
        fuzz::por(d, 63, "0012345678");
        // The remainder keeps the varying code within two digits: rows 0, 1 and 8 give 0, 13 and
        // 4.
        fuzz::por(d, 107, "01" + fuzz::seq(i * 13 % 100, 2));
        for (const int pos : {153, 176, 215, 228, 241, 267, 280})
            fuzz::por(d, pos, fuzz::seq(i * 4321 + pos, 13));
        // Odd rows carry a date and even ones six blanks, so both a filled and an empty field
        // occur.
        fuzz::por(d, 294, i % 2 ? "210525" : "      ");
        fuzz::por(d, 325, "JOSE DA SILVA");
        fuzz::por(d, 395, fuzz::seq(i + 2, 6));
        r += d + "\r\n";
    }
    std::string t(400, ' ');
    fuzz::por(t, 1, "9201104");
    fuzz::por(t, 395, fuzz::seq(detalhes + 2, 6));
    return r + t + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    fuzz::executar(dados, tamanho, "104", arquivo);
    return 0;
}
