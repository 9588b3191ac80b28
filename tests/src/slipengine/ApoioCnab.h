#pragma once
// Test support for remittance and return files: fields of a record by position, records built field
// by field, sample titles with every field a layout writes, and a temporary folder.

#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace apoio {

// Positions from 1, as the layouts count them.
inline std::string campo(std::string_view linha, int pos, int len)
{
    return std::string(linha.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len)));
}

// An expected field of a record.
struct Campo
{
    int pos;
    int len;
    std::string valor;
};

inline void conferir(std::string_view linha, std::initializer_list<Campo> campos, const std::string& qual)
{
    for (const Campo& c : campos) {
        ASSERT_EQ(static_cast<int>(c.valor.size()), c.len) << qual << " pos " << c.pos << ": tabela errada";
        EXPECT_EQ(campo(linha, c.pos, c.len), c.valor) << qual << " pos " << c.pos;
    }
}

// A record of blanks with fields laid over it.
class Registro
{
public:
    explicit Registro(std::size_t tamanho, char fill = ' ') : t_(tamanho, fill) {}
    Registro& em(int pos, std::string_view v)
    {
        t_.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
        return *this;
    }
    const std::string& str() const { return t_; }
    operator std::string() const { return t_; }

private:
    std::string t_;
};

// Lines joined as a file: each ended by CR LF.
inline std::string arquivo(const std::vector<std::string>& linhas)
{
    std::string r;
    for (const std::string& l : linhas)
        r += l + "\r\n";
    return r;
}

inline std::vector<std::string> linhasDe(const slip::TslLinhas& l)
{
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i)
        r.emplace_back(l[i]);
    return r;
}

// A title of bank 341 or 653 (or any other) with every field of the remittance layouts set.
inline std::unique_ptr<slip::TslTitulo> tituloCompleto(const std::string& banco)
{
    auto t = std::make_unique<slip::TslTitulo>();
    t->Cedente().TipoInscricao = slip::tiPessoaJuridica;
    t->Cedente().NumeroCPFCGC = "12345678000190";
    t->Cedente().Nome = "Frigorífico Vale Verde Ltda";
    t->Cedente().CodigoCedente = "123456";
    auto& cb = t->Cedente().ContaBancaria();
    cb.Banco.setCodigo(banco);
    cb.CodigoAgencia = "0730";
    cb.DigitoAgencia = "4";
    cb.NumeroConta = "03511";
    cb.DigitoConta = "0";
    t->SeuNumero = "NF-1234/1";
    t->NossoNumero = "12345678";
    t->Carteira = "109";
    t->NumeroDocumento = "DOC-77";
    t->TipoOcorrencia = slip::toRemessaRegistrar;
    t->DataVencimento = slip::EncodeDate(2025, 3, 15);
    t->ValorDocumento = slip::Currency::DeCentavos(123456);
    t->EspecieDocumento = slip::edDuplicataMercantil;
    t->AceiteDocumento = slip::adSim;
    t->DataDocumento = slip::EncodeDate(2025, 3, 1);
    t->ValorMoraJuros = slip::Currency::DeCentavos(41);
    t->DataMoraJuros = slip::EncodeDate(2025, 3, 16);
    t->DataDesconto = slip::EncodeDate(2025, 3, 10);
    t->ValorDesconto = slip::Currency::DeCentavos(1234);
    t->ValorIOF = slip::Currency::DeCentavos(7);
    t->ValorAbatimento = slip::Currency::DeCentavos(500);
    t->Sacado.TipoInscricao = slip::tiPessoaFisica;
    t->Sacado.NumeroCPFCGC = "12345678909";
    t->Sacado.Nome = "José da Silva Conceição";
    auto& e = t->Sacado.Endereco();
    e.Rua = "Rua das Flores";
    e.Numero = "123";
    e.Complemento = "Apto 4";
    e.Bairro = "Centro Histórico";
    e.CEP = "01310100";
    e.Cidade = "São Paulo";
    e.Estado = "SP";
    return t;
}

// A collection of the titles, itself holding them (Add would copy them by Assign).
inline void acrescentar(slip::TslCobranca& c, std::unique_ptr<slip::TslTitulo> t)
{
    c.Titulos.Insert(c.Titulos.Count(), std::move(t));
}

// 20 May 2025, 14:30:15.
inline slip::TDateTime dataArquivo()
{
    return slip::EncodeDate(2025, 5, 20) + (14 * 3600 + 30 * 60 + 15) / 86400.0;
}

// A folder of the test's own, removed with it.
class PastaTemporaria
{
public:
    PastaTemporaria()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        caminho_ =
            std::filesystem::temp_directory_path() / ("fv-cnab-" + std::string(info->test_suite_name()) +
                                                      "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(caminho_);
        std::filesystem::create_directories(caminho_);
    }
    ~PastaTemporaria()
    {
        std::error_code ec;
        std::filesystem::remove_all(caminho_, ec);
    }
    std::string operator/(const std::string& nome) const { return (caminho_ / nome).string(); }
    std::vector<std::string> arquivos() const
    {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(caminho_))
            r.push_back(e.path().filename().string());
        return r;
    }

private:
    std::filesystem::path caminho_;
};

inline std::string conteudo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline std::string dadoCnab(const std::string& nome)
{
    const char* dados = std::getenv("FV_DADOS_CNAB");
    return std::string(dados ? dados : "FV_DADOS_CNAB is not set") + "/" + nome;
}

} // namespace apoio
