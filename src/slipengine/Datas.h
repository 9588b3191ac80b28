#pragma once
// Dates as the rest of the system keeps them: a day number with the time of day as its fraction,
// day 0 being 30 December 1899 (0 also means "not set").

#include <string>

namespace slip {

using TDateTime = double;

// Raises EslErro for a day that does not exist.
TDateTime EncodeDate(int ano, int mes, int dia);
// The calendar day of a date (its fraction, the time of day, is ignored).
void DecodeDate(TDateTime data, int& ano, int& mes, int& dia);
// "dd/mm/yyyy"
std::string FormatarData(TDateTime data);
// "dd/mm/yyyy hh:nn:ss", the date alone when the time is exactly midnight.
std::string FormatarDataHora(TDateTime data);

// Latest date the engine accepts: 31 December 9999.
inline constexpr TDateTime DataMaxima = 2958465.0;

// The engine's clock, read where a rule needs the current year. Tests and the host may set it;
// nullptr goes back to the computer's local clock.
using TslRelogio = TDateTime (*)();
TDateTime Agora();
void DefinirRelogio(TslRelogio relogio);

} // namespace slip
