#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"

#include "platform/vcl/Builder.h"

#include <QGridLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(
    TComponent* owner, db::TDataSource* fonte)
    : TF_Consult_Form5(owner)
{
    setObjectName(u"F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"_s);
    SetCaption(u"Detalhes Título Receber"_s);
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    for (TSpeedButton* b : {B_Localiza, b_detalhe, b_imprime, b_grafico})
        b->SetVisible(false);
    const std::pair<const char*, const char*> campos[] = {
        {"Chave", "CHAVE"},
        {"Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM"},
        {"Empresa", "RAZAO_SOCIAL_EMPRESA"},
        {"Espécie", "DESCRICAO_ESPECIE_TITULO"},
        {"Número", "NUMERO_TITULO"},
        {"Cliente", "RAZAO_SOCIAL_CLIENTE"},
        {"Emitente", "EMITENTE"},
        {"Agente", "RAZAO_SOCIAL_REPRESENTANTE"},
        {"Empenho", "DESCRICAO_EMPENHO"},
        {"Objeto Custo", "DESCRICAO_OBJETO_CUSTO"},
        {"Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA"},
        {"Banco", "NOME_BANCO"},
        {"Conta Corrente", "NOME_CONTA_CORRENTE"},
        {"Emissão", "DATA_EMISSAO"},
        {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL"},
        {"Vencimento", "DATA_VENCIMENTO"},
        {"Moeda", "DESCRICAO_INDICE"},
        {"Valor", "VALOR"},
        {"Multa", "MULTA"},
        {"Mora Diária", "MORA_DIARIA"},
        {"Desconto", "DESCONTO"},
        {"Abatimento", "ABATIMENTO"},
        {"Valor Atualizado", "VALOR_ATUALIZADO"},
        {"Nº Título Banco", "NUMERO_TITULO_BANCO"},
        {"Observação", "DESC_OBSERVACAO"},
    };
    auto* grade = new QGridLayout(ClientArea);
    grade->setContentsMargins(12, 10, 12, 10);
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(4);
    int linha = 0;
    for (const auto& [titulo, campo] : campos) {
        auto* l = new TLabel(ClientArea, u"lbl"_s + QString::fromLatin1(campo));
        l->SetCaption(QString::fromUtf8(titulo));
        auto* t = new TDBText(ClientArea, u"txt"_s + QString::fromLatin1(campo));
        t->SetDataSource(fonte);
        t->SetDataField(QString::fromLatin1(campo));
        t->setMinimumWidth(360);
        const bool visivel = qstrcmp(campo, "DESCRICAO_OBJETO_CUSTO") != 0;
        l->setVisible(visivel);
        t->setVisible(visivel);
        if (visivel) {
            grade->addWidget(l, linha, 0);
            grade->addWidget(t, linha, 1);
            ++linha;
        }
        Campos.emplace_back(l, t);
    }
    grade->setRowStretch(linha, 1);
    resize(560, 40 + 22 * linha);
}
