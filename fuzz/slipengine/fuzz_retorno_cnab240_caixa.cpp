// Caixa CNAB 240 return files from outside, read by its reader and by the collection; segments other
// than T and U among them.

#include "Retorno.h"

namespace {

std::string arquivo(int pares)
{
    std::string h(240, ' ');
    fuzz::por(h, 1, "10400000");
    fuzz::por(h, 18, "212345678000190");
    fuzz::por(h, 33, "0000000000123456");
    fuzz::por(h, 53, "007304000000003511");
    fuzz::por(h, 73, "FRIGORIFICO VALE VERDE LTDA");
    fuzz::por(h, 143, "2");
    std::string l(240, ' ');
    fuzz::por(l, 1, "10400011T0100030 ");
    fuzz::por(l, 184, "0000001720052025");
    std::string r = h + "\r\n" + l + "\r\n";
    int n = 0;
    for (int i = 0; i < pares; ++i) {
        std::string t(240, ' ');
        fuzz::por(t, 1, "1040001300000T ");
        fuzz::por(t, 9, fuzz::seq(++n, 5));
        fuzz::por(t, 16, fuzz::seq(i * 9 % 46, 2));
        fuzz::por(t, 47, "0012345678");
        fuzz::por(t, 59, "NF-1234/1");
        fuzz::por(t, 74, "15032025");
        fuzz::por(t, 82, fuzz::seq(i * 1000 + 7, 15));
        fuzz::por(t, 133, "1000012345678909JOSE DA SILVA");
        fuzz::por(t, 199, "000000000000210A1B2C3D4E5");
        r += t + "\r\n";
        std::string u(240, ' ');
        fuzz::por(u, 1, "1040001300000U ");
        fuzz::por(u, 9, fuzz::seq(++n, 5));
        for (const int pos : {18, 33, 48, 63, 108, 123})
            fuzz::por(u, pos, fuzz::seq(i * 77 + pos, 15));
        fuzz::por(u, 146, i % 2 ? "21052025" : "00000000");
        r += u + "\r\n";
        if (i % 3 == 2) {
            std::string y(240, ' ');
            fuzz::por(y, 1, "1040001300000Y 01");
            fuzz::por(y, 9, fuzz::seq(++n, 5));
            r += y + "\r\n";
        }
    }
    std::string tl(240, ' ');
    fuzz::por(tl, 1, "10400015");
    fuzz::por(tl, 18, fuzz::seq(n + 2, 6));
    std::string ta(240, ' ');
    fuzz::por(ta, 1, "10499999");
    fuzz::por(ta, 18, "000001" + fuzz::seq(n + 4, 6));
    return r + tl + "\r\n" + ta + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    fuzz::executar(dados, tamanho, "104", arquivo);
    return 0;
}
