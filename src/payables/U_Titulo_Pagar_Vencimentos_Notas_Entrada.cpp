#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/vcl/Builder.h"

#include <tuple>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

namespace {

// A payable settling instalments of the invoice is listed once, through them.
const QString kVencimentos = QStringLiteral(
    R"(SELECT /* PRG #7927 */ DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', 'Adiantamentos',
              'D', 'Outras Despesas', 'P', 'Previsões', 'C', 'Acadêmico', 'O', 'Conversão',
              'L', 'Folha de Pagamento', T.ORIGEM) ORIGEM,
       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ABERTO,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.ESPECIE_TITULO E
 WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.VENCIMENTOS_NOTA V
                    WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', 'Adiantamentos',
              'D', 'Outras Despesas', 'P', 'Previsões', 'C', 'Acadêmico', 'O', 'Conversão',
              'L', 'Folha de Pagamento', T.ORIGEM),
       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)),
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR)
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.ESPECIE_TITULO E
 WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM NIMBO_MAT.VENCIMENTOS_NOTA V
                                      WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)
 ORDER BY DATA_EMISSAO, DATA_VENCIMENTO)");

} // namespace

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(TComponent* owner)
    : TF_Single_Form5(owner)
{
    build();
    ui::Form(this)
        .Instance(F_Titulo_Pagar_Vencimentos_Notas_Entrada)
        .OnShow(&TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::build()
{
    setObjectName(u"F_Titulo_Pagar_Vencimentos_Notas_Entrada"_s);
    SetCaption(u"Vencimentos da Nota de Entrada"_s);
    resize(900, 320);
    Q_VencimentosNotaEntrada = new db::TQuery(this);
    Q_VencimentosNotaEntrada->setObjectName(u"Q_VencimentosNotaEntrada"_s);
    Q_VencimentosNotaEntrada->SetSQLText(kVencimentos);
    Q_VencimentosNotaEntrada->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).SetDataType(db::ftInteger);
    Q_VencimentosNotaEntrada->BeforeOpen = [this](db::TDataSet& d) { Q_VencimentosNotaEntradaBeforeOpen(d); };
    Q_VencimentosNotaEntrada->AfterOpen = [this](db::TDataSet& d) { Q_VencimentosNotaEntradaAfterOpen(d); };
    DS_VencimentosNotaEntrada = new db::TDataSource(this);
    DS_VencimentosNotaEntrada->setObjectName(u"DS_VencimentosNotaEntrada"_s);
    DS_VencimentosNotaEntrada->SetDataSet(Q_VencimentosNotaEntrada);
    ui::Lay(ClientArea, ui::Column({0, 0, 0, 0}, -1, {UI_MAKE(DBGrid1).Stretch(1)}));
    DBGrid1->SetDataSource(DS_VencimentosNotaEntrada);
    DBGrid1->SetReadOnly(true);
    for (auto [campo, titulo, largura] : {std::tuple{"ORIGEM", "Origem", 130},
                                          {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70},
                                          {"CODIGO_ESPECIE", "Espécie", 60},
                                          {"NUMERO_TITULO", "Número Título", 110},
                                          {"DATA_EMISSAO", "Emissão", 85},
                                          {"DATA_VENCIMENTO", "Vencimento", 85},
                                          {"VALOR", "Valor", 100},
                                          {"VALOR_ABERTO", "Aberto", 100},
                                          {"VALOR_LIQUIDADO", "Liquidado", 100}})
        DBGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->Open();
    DBGrid1->setFocus();
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaBeforeOpen(db::TDataSet&)
{
    Q_VencimentosNotaEntrada->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s)
        .SetAsInteger(pb_Sequencial_Nota_Entrada);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaAfterOpen(db::TDataSet& d)
{
    for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
}
