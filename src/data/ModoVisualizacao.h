#pragma once
// Switching a screen's controls between editing and viewing.

class QWidget;

// Edits become read-only (or editable), buttons, check boxes, radio groups, date edits and lookup
// combos disabled (or enabled), through every container below.
void HabilitaControles(QWidget* Container, bool Habilita);
// Edita 1: every edit editable, white, with tab stop; 0: read-only without tab stop (memos keep it,
// to scroll), in the menu colour; buttons and check boxes follow.
void ModoVisualizacao(QWidget* Container, int Edita);
void ModoVisualizacaoControle(QWidget* Controle, int Edita);
void ModoVisualizacaoCampo(QWidget* Controle, int Edita);
