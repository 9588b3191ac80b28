#pragma once
// Where the workstation's dot-matrix printer is: a print queue (a CUPS raw queue) or a file that
// receives the printer's text. The environment (FV_MATRICIAL_FILA, FV_MATRICIAL_ARQUIVO) or the
// group [ImpressoraMatricial] of "fechamento.ini" beside the host program (Fila=, Arquivo=) names
// them; a file, when named, is used in place of the queue; neither named: the default queue.

namespace textprint {
class TRDprint;
}

void ConfiguraImpressoraMatricial(textprint::TRDprint& job);
