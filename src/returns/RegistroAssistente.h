#pragma once
// Makes the goods-return wizard known to the screens below returns/ (the receivable detail reads the
// return-title flag of the wizard in use through src/receivables/C_AssistenteDevolucao.h). The
// plug-in calls it once when it loads.

void RegistraDevolucoes();
