#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "platform/vcl/Builder.h"
#include "platform/vcl/Guard.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/ArquivoAnexo.h"

#include <QShortcut>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;

namespace {

const QString kAnexosDaNota = QStringLiteral(
    R"(SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_NOTA_ENTRADA_ANEXOS,
       A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO
  FROM NIMBO_MAT.NOTA_ENTRADA_ANEXOS A
 WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, T.SEQUENCIAL_NOTA_ENTRADA,
       A.ID_TITULO_PAGAR_ANEXOS
  FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS A, NIMBO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
   AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_PEC.ACERTO_FORMA_PAGAMENTO F
                    WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, V.SEQUENCIAL_NOTA_ENTRADA,
       A.ID_TITULO_PAGAR_ANEXOS
  FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS A, NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.VENCIMENTOS_NOTA V
 WHERE T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
   AND V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
   AND V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION ALL
SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, NULL, N.SEQUENCIAL_NOTA_ENTRADA,
       A.ID_TITULO_PAGAR_ANEXOS
  FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS A, NIMBO_FIN.TITULO_PAGAR T, NIMBO_PEC.ACERTO AC,
       NIMBO_PEC.ACERTO_NOTA_FISCAL N, NIMBO_PEC.ACERTO_FORMA_PAGAMENTO F
 WHERE T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR
   AND F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
   AND AC.ID_ACERTO = F.ID_ACERTO
   AND N.ID_ACERTO = AC.ID_ACERTO
   AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)");

} // namespace

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(TComponent* owner)
    : TF_Single_Form(owner)
{
    build();
    ui::Form(this).Instance(F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada);
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::build()
{
    setObjectName(u"F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"_s);
    SetCaption(u"Titulo Pagar Detalhe Anexos Nota Entrada"_s);
    resize(720, 300);
    Q_NotaEntradaAnexos = new db::TQuery(this);
    Q_NotaEntradaAnexos->setObjectName(u"Q_NotaEntradaAnexos"_s);
    Q_NotaEntradaAnexos->SetSQLText(kAnexosDaNota);
    Q_NotaEntradaAnexos->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).SetDataType(db::ftInteger);
    DS_NotaEntradaAnexos = new db::TDataSource(this);
    DS_NotaEntradaAnexos->setObjectName(u"DS_NotaEntradaAnexos"_s);
    DS_NotaEntradaAnexos->SetDataSet(Q_NotaEntradaAnexos);
    ui::Lay(ClientArea, ui::Column({0, 0, 0, 0}, -1, {UI_MAKE(cxGridAnexos).Stretch(1)}));
    cxGridAnexosDBTV = new TcxGridDBTableView(cxGridAnexos, u"cxGridAnexosDBTV"_s);
    TcxGridDBTableView* v = cxGridAnexosDBTV;
    v->SetDataSource(DS_NotaEntradaAnexos);
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->CreateColumn(u"cxGridAnexosDBTVORIGEM"_s, u"ORIGEM"_s, u"Origem"_s, 170);
    v->CreateColumn(u"cxGridAnexosDBTVDESCRICAO"_s, u"DESCRICAO"_s, u"Descrição"_s, 300).Properties =
        TcxProperties::Memo;
    TcxGridDBColumn& arquivo =
        v->CreateColumn(u"cxGridAnexosDBTVNOME_ARQUIVO"_s, u"NOME_ARQUIVO"_s, u"Arquivo"_s, 220);
    arquivo.Properties = TcxProperties::HyperLink;
    arquivo.OnStartClick = [this](TcxGridDBColumn&) {
        cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(this);
    };
    // the link's click from the keyboard
    auto* abre = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), v);
    abre->setContext(Qt::WidgetShortcut);
    connect(abre, &QShortcut::activated, this,
            [this] { Guard(this, [this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(this); }); });
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*)
{
    if (!Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty()) return;
    const bool daNota = Q_NotaEntradaAnexos->FieldByName(u"TIPO"_s).AsString() == u"N"_s;
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{
        daNota
            ? u"SELECT NOME_ARQUIVO, ARQUIVO FROM NIMBO_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_ANEXO"_s
            : u"SELECT NOME_ARQUIVO, ARQUIVO FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID_ANEXO"_s});
    q->ParamByName(u"ID_ANEXO"_s).SetAsFloat(Q_NotaEntradaAnexos->FieldByName(u"ID_ANEXO"_s).AsFloat());
    q->Open();
    if (q->IsEmpty()) return;
    anexos::Abre(q->FieldByName(u"NOME_ARQUIVO"_s).AsString(), q->FieldByName(u"ARQUIVO"_s));
}
