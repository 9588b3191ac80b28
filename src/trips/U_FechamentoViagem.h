#pragma once
// The trip list of the trip-closing screen. For now the form alone, with its caption.

#include <QDialog>

class TF_FechamentoViagem : public QDialog
{
    Q_OBJECT
public:
    explicit TF_FechamentoViagem(QWidget* owner = nullptr);
};

extern TF_FechamentoViagem* F_FechamentoViagem;
