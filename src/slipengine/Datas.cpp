#include "src/slipengine/Datas.h"

#include "src/slipengine/Erros.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace slip {

namespace {

// Day number 0 is 30 December 1899, which is 25569 days before 1 January 1970.
constexpr std::int64_t kDia1970 = 25569;

std::int64_t diasDesde1970(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilDe1970(std::int64_t z, int& ano, int& mes, int& dia)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    ano = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (mes <= 2));
}

bool bissexto(int a)
{
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

TDateTime relogioDoComputador()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

std::atomic<TslRelogio> g_relogio{nullptr};

} // namespace

TDateTime EncodeDate(int ano, int mes, int dia)
{
    static constexpr int diasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool valido = ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 &&
                        dia <= diasMes[mes - 1] + (mes == 2 && bissexto(ano) ? 1 : 0);
    if (!valido) {
        char texto[40];
        std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, ano);
        throw EslErro(Mensagem(msg::DataInvalida, {texto}));
    }
    return static_cast<TDateTime>(diasDesde1970(ano, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) +
                                  kDia1970);
}

void DecodeDate(TDateTime data, int& ano, int& mes, int& dia)
{
    if (!std::isfinite(data) || std::fabs(data) > 1e9) {
        ano = mes = dia = 0;
        return;
    }
    civilDe1970(static_cast<std::int64_t>(std::trunc(data)) - kDia1970, ano, mes, dia);
}

std::string FormatarData(TDateTime data)
{
    int a, m, d;
    DecodeDate(data, a, m, d);
    char texto[40];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", d, m, a);
    return texto;
}

std::string FormatarDataHora(TDateTime data)
{
    std::string r = FormatarData(data);
    if (!std::isfinite(data) || std::fabs(data) > 1e9) return r;
    long long ms = std::llround(std::fabs(data - std::trunc(data)) * 86400000.0);
    if (ms >= 86400000) ms = 86399999;
    const long long s = ms / 1000;
    if (ms == 0) return r;
    char hora[16];
    std::snprintf(hora, sizeof hora, " %02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return r + hora;
}

TDateTime Agora()
{
    const TslRelogio r = g_relogio.load(std::memory_order_relaxed);
    return r ? r() : relogioDoComputador();
}

void DefinirRelogio(TslRelogio relogio)
{
    g_relogio.store(relogio, std::memory_order_relaxed);
}

} // namespace slip
