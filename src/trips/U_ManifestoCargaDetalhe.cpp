#include "src/trips/U_ManifestoCargaDetalhe.h"

#include "platform/db/Clock.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_ManifestoCargaDetalhe* F_ManifestoCargaDetalhe = nullptr;

namespace {

const QString kNotas = uR"(SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.VALOR_TOTAL, C.RAZAO_SOCIAL CLIENTE
  FROM NIMBO_MAT.NOTA_SAIDA N, NIMBO_FIN.CLIENTE C
 WHERE C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE
   AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA)"_s;

// The whole numbers of a list separated by commas; blanks around them and anything else are left out.
QList<qlonglong> NumerosDaLista(const QString& lista)
{
    QList<qlonglong> numeros;
    for (const QString& parte : lista.split(u',')) {
        bool ok = false;
        const qlonglong n = parte.trimmed().toLongLong(&ok);
        if (ok) numeros << n;
    }
    return numeros;
}

} // namespace

FreteDoManifesto LeFreteDoManifesto(const QVariant& numero, const QVariant& empresa)
{
    auto q = NovaConsulta({u"SELECT NOTAS_MANIFESTO, ID_FRETE_CTRC FROM NIMBO_PEC.FRETE_CTRC"_s,
                           u" WHERE NUMERO_CTRC = :NUMERO_CTRC"_s,
                           u"   AND CODIGO_EMPRESA = :CODIGO_EMPRESA"_s, u" ORDER BY ID_FRETE_CTRC"_s});
    q->ParamByName(u"NUMERO_CTRC"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"NUMERO_CTRC"_s).SetValue(numero);
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(empresa);
    q->Open();
    if (q->IsEmpty()) return {};
    return {q->Fields(1).AsFloat(), q->Fields(0).AsString()};
}

TF_ManifestoCargaDetalhe::TF_ManifestoCargaDetalhe(vcl::TComponent* owner, const TManifestosCarga& lista)
    : TF_DetailGrid2(owner), lista_(lista)
{
    ui::Form(this)
        .Instance(F_ManifestoCargaDetalhe)
        .OnShow(&TF_ManifestoCargaDetalhe::FormShow)
        .OnClose(&TF_ManifestoCargaDetalhe::FormClose);
    build();
}

TF_ManifestoCargaDetalhe::~TF_ManifestoCargaDetalhe() = default;

void TF_ManifestoCargaDetalhe::build()
{
    setObjectName(u"F_ManifestoCargaDetalhe"_s);
    SetCaption(u"Manifesto Carga Detalhe"_s);
    resize(720, 460);
    buildConsultas();
    db::TDataSource* ds = lista_.DS_ManifestoCarga;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    ui::Lay(ClientArea,
            ui::Column(
                {8, 6, 8, 6}, -1,
                {
                    ui::Grid(4,
                             {
                                 ui::Text(u"Número Manifesto"_s, direita),
                                 UI_MAKE(DBEdit1).Data(ds, u"NUMERO_MANIFESTO"_s),
                                 ui::Text(u"Data Emissão"_s, direita),
                                 UI_MAKE(cxDBDateEdit1).Data(ds, u"DATA_EMISSAO"_s),
                                 ui::Text(u"Frete CTRC"_s, direita),
                                 ui::Row({
                                     UI_MAKE(DBEdit2).Data(ds, u"NUMERO_CTRC"_s).OnExit([this](QObject*) {
                                         DBEdit2Exit();
                                     }),
                                     UI_MAKE(SpeedButton1, u"…"_s)
                                         .Hint(u"Pesquisa os fretes (F3)"_s)
                                         .OnClick(&TF_ManifestoCargaDetalhe::SpeedButton1Click),
                                 }),
                                 ui::Stretch(),
                                 UI_MAKE(SpeedButton2, u"&Incluir Notas"_s)
                                     .Hint(u"Inclui as notas fiscais do frete (F8)"_s)
                                     .OnClick(&TF_ManifestoCargaDetalhe::SpeedButton2Click),
                             }),
                    ui::Text(u"Observação"_s),
                    UI_MAKE(DBMemo1).Data(ds, u"OBSERVACAO"_s).Set([](TDBMemo& m) {
                        m.setMaximumHeight(70);
                        m.OnKeyPress = [](QObject*, QChar& k) {
                            if (k >= u'a' && k <= u'z') k = k.toUpper();
                        };
                    }),
                    ui::Row({
                        ui::Text(u"Notas Fiscais"_s),
                        ui::Stretch(),
                        UI_MAKE(b_Exclui, u"&Exclui"_s)
                            .Hint(u"Exclui Registro"_s)
                            .OnClick(&TF_ManifestoCargaDetalhe::b_ExcluiClick),
                    }),
                    UI_MAKE(DBGrid1).Stretch(1).Set([this](TDBGrid& g) {
                        g.SetDataSource(DS_ManifestoCargaItem);
                        g.SetReadOnly(true);
                        g.AddColumn(u"NOTA_SAIDA"_s, u"Nota Fiscal"_s, 100);
                        g.AddColumn(u"VALOR_NOTA"_s, u"Valor Total"_s, 110);
                        g.AddColumn(u"RAZAO_SOCIAL"_s, u"Cliente"_s, 380);
                    }),
                }));
    DBEdit2->SearchButton = SpeedButton1;
    FirstTabField = DBEdit1;
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F8) {
            SpeedButton2->Click();
            key = 0;
        }
    };
}

void TF_ManifestoCargaDetalhe::buildConsultas()
{
    Q_ManifestoCargaItem = new db::TQuery(this);
    Q_ManifestoCargaItem->setObjectName(u"Q_ManifestoCargaItem"_s);
    Q_ManifestoCargaItem->SetSQLText(
        uR"(SELECT I.ID_ITEM_MANIFESTO_CARGA, I.SEQUENCIAL_NOTA_SAIDA, I.VALOR_NOTA, I.ID_MANIFESTO_CARGA,
       N.NOTA_SAIDA, C.RAZAO_SOCIAL
  FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA I, NIMBO_MAT.NOTA_SAIDA N, NIMBO_FIN.CLIENTE C
 WHERE N.SEQUENCIAL_NOTA_SAIDA(+) = I.SEQUENCIAL_NOTA_SAIDA
   AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE
   AND I.ID_MANIFESTO_CARGA = :ID_MANIFESTO_CARGA
 ORDER BY N.NOTA_SAIDA)"_s);
    Q_ManifestoCargaItem->ParamByName(u"ID_MANIFESTO_CARGA"_s).SetDataType(db::ftFloat);
    UpdateSQL1 = std::make_unique<db::TUpdateSQL>();
    UpdateSQL1->InsertSQL = {
        u"INSERT INTO NIMBO_PEC.ITEM_MANIFESTO_CARGA"_s,
        u"  (ID_ITEM_MANIFESTO_CARGA, SEQUENCIAL_NOTA_SAIDA, VALOR_NOTA, ID_MANIFESTO_CARGA)"_s, u"VALUES"_s,
        u"  (:ID_ITEM_MANIFESTO_CARGA, :SEQUENCIAL_NOTA_SAIDA, :VALOR_NOTA, :ID_MANIFESTO_CARGA)"_s};
    UpdateSQL1->ModifySQL = {
        u"UPDATE NIMBO_PEC.ITEM_MANIFESTO_CARGA"_s,
        u"   SET ID_ITEM_MANIFESTO_CARGA = :ID_ITEM_MANIFESTO_CARGA,"_s,
        u"       SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA, VALOR_NOTA = :VALOR_NOTA,"_s,
        u"       ID_MANIFESTO_CARGA = :ID_MANIFESTO_CARGA"_s,
        u" WHERE ID_ITEM_MANIFESTO_CARGA = :OLD_ID_ITEM_MANIFESTO_CARGA"_s};
    UpdateSQL1->DeleteSQL = {
        u"DELETE FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_ITEM_MANIFESTO_CARGA = :OLD_ID_ITEM_MANIFESTO_CARGA"_s};
    Q_ManifestoCargaItem->CachedUpdates = true;
    Q_ManifestoCargaItem->UpdateObject = UpdateSQL1.get();
    Q_ManifestoCargaItem->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"VALOR_NOTA"_s).SetDisplayFormat(u",0.00"_s);
    };
    DS_ManifestoCargaItem = new db::TDataSource(this);
    DS_ManifestoCargaItem->setObjectName(u"DS_ManifestoCargaItem"_s);
    DS_ManifestoCargaItem->SetDataSet(Q_ManifestoCargaItem);

    Q_NotaSaida = new db::TQuery(this);
    Q_NotaSaida->setObjectName(u"Q_NotaSaida"_s);
    Q_NotaSaida->SetSQLText(kNotas);
}

void TF_ManifestoCargaDetalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    db::TQuery& m = *lista_.Q_ManifestoCarga;
    if (m.State() == db::dsInsert) {
        db::TField& numero = m.FieldByName(u"NUMERO_MANIFESTO"_s);
        if (!numero.IsNull() && numero.AsFloat() == 0) {
            numero.SetAsInteger(1);
        } else {
            auto q =
                NovaConsulta({u"SELECT NVL(MAX(NUMERO_MANIFESTO), 0) + 1 FROM NIMBO_PEC.MANIFESTO_CARGA"_s});
            q->Open();
            numero.SetAsFloat(q->Fields(0).AsFloat());
        }
    }
    ReabreConsulta(*Q_ManifestoCargaItem,
                   {{u"ID_MANIFESTO_CARGA"_s, m.FieldByName(u"ID_MANIFESTO_CARGA"_s).Value()}});
    if (m.FieldByName(u"DATA_EMISSAO"_s).IsNull()) {
        if (m.State() == db::dsBrowse) m.Edit();
        m.FieldByName(u"DATA_EMISSAO"_s).SetAsDateTime(QDateTime(db::Now().date(), QTime()));
    }
}

QVariant TF_ManifestoCargaDetalhe::Empresa() const
{
    const db::TField& empresa = lista_.Q_ManifestoCarga->FieldByName(u"CODIGO_EMPRESA"_s);
    if (!empresa.IsNull()) return empresa.Value();
    return lista_.Empresa ? lista_.Empresa() : QVariant();
}

void TF_ManifestoCargaDetalhe::LeFrete()
{
    db::TQuery& m = *lista_.Q_ManifestoCarga;
    const FreteDoManifesto frete = LeFreteDoManifesto(m.FieldByName(u"NUMERO_CTRC"_s).Value(), Empresa());
    notas = frete.notas;
    if (m.State() == db::dsBrowse) m.Edit();
    m.FieldByName(u"ID_FRETE_CTRC"_s).SetAsFloat(frete.id);

    QStringList linhas = kNotas.split(u'\n');
    const QList<qlonglong> numeros = NumerosDaLista(notas);
    QStringList marcas;
    for (int i = 0; i < numeros.size(); ++i)
        marcas << u":N%1"_s.arg(i);
    linhas << (numeros.isEmpty() ? u"   AND 1 = 0"_s
                                 : u"   AND N.NOTA_SAIDA IN ("_s + marcas.join(u", "_s) + u")"_s);
    linhas << u" ORDER BY N.NOTA_SAIDA"_s;
    Q_NotaSaida->Close();
    Q_NotaSaida->SetSQL(linhas);
    Q_NotaSaida->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    Q_NotaSaida->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Empresa());
    for (int i = 0; i < numeros.size(); ++i)
        Q_NotaSaida->ParamByName(u"N%1"_s.arg(i)).SetAsInteger(numeros[i]);
}

void TF_ManifestoCargaDetalhe::DBEdit2Exit()
{
    LeFrete();
}

void TF_ManifestoCargaDetalhe::SpeedButton1Click(QObject*)
{
    if (!F_PesquisaGlobal2) return;
    const QVariant v = F_PesquisaGlobal2->Open(
        uR"(SELECT F.ID_FRETE_CTRC "Chave", F.NUMERO_CTRC "Número", F.DATA_EMISSAO "Data Emissão",
       R.NOME "Remetente", D.NOME "Destinatário", F.PESO_FRETE "Peso Frete", F.VALOR_TOTAL "Valor Total",
       DECODE(F.QUEMPAGA, 0, 'Pago', 'A Pagar') "Situção"
  FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_VEN.ENTIDADE R, NIMBO_VEN.ENTIDADE D
 WHERE R.ID_ENTIDADE(+) = F.ID_ENTIDADE_REMETENTE
   AND D.ID_ENTIDADE(+) = F.ID_ENTIDADE_DESTINATARIO
   AND F.CODIGO_EMPRESA = %1
 ORDER BY F.DATA_EMISSAO DESC, F.NUMERO_CTRC DESC)"_s.arg(qlonglong(Empresa().toDouble())),
        2, 2, 3, pgWordSearch);
    if (v.isNull()) return;
    db::TQuery& m = *lista_.Q_ManifestoCarga;
    if (m.State() == db::dsBrowse) m.Edit();
    m.FieldByName(u"NUMERO_CTRC"_s).SetValue(v);
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    DBEdit2Exit();
}

void TF_ManifestoCargaDetalhe::SpeedButton2Click(QObject*)
{
    db::TQuery& m = *lista_.Q_ManifestoCarga;
    Grava();
    if (m.State() == db::dsBrowse) m.Edit();
    LeFrete();
    if (notas.isEmpty()) {
        MessageDlg(u"Nenhuma Nota Fiscal Encontrada para o Frete Informado!"_s, mtInformation, {mbOK});
        return;
    }
    Q_NotaSaida->Open();
    if (m.FieldByName(u"SITUACAO"_s).AsString() == u"G"_s) {
        const QVariant manifesto = m.FieldByName(u"ID_MANIFESTO_CARGA"_s).Value();
        for (Q_NotaSaida->First(); !Q_NotaSaida->Eof(); Q_NotaSaida->Next()) {
            auto q = NovaConsulta(
                {u"INSERT INTO NIMBO_PEC.ITEM_MANIFESTO_CARGA"_s,
                 u"  (ID_ITEM_MANIFESTO_CARGA, SEQUENCIAL_NOTA_SAIDA, VALOR_NOTA, ID_MANIFESTO_CARGA)"_s,
                 u"VALUES (:ID, :NOTA, :VALOR, :MANIFESTO)"_s});
            q->ParamByName(u"ID"_s).SetAsFloat(ProximaSequencia(u"NIMBO_PEC.SQ_ITEM_MANIFESTO_CARGA"_s));
            q->ParamByName(u"NOTA"_s).SetValue(Q_NotaSaida->FieldByName(u"SEQUENCIAL_NOTA_SAIDA"_s).Value());
            q->ParamByName(u"VALOR"_s).SetValue(Q_NotaSaida->FieldByName(u"VALOR_TOTAL"_s).Value());
            q->ParamByName(u"MANIFESTO"_s).SetValue(manifesto);
            q->ExecSQL();
        }
    }
    Q_ManifestoCargaItem->Close();
    Q_ManifestoCargaItem->Open();
}

void TF_ManifestoCargaDetalhe::b_ExcluiClick(QObject*)
{
    if (!Q_ManifestoCargaItem->Active() || Q_ManifestoCargaItem->IsEmpty()) return;
    if (MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    db::TDatabase& banco = DataModule_Library->Database1;
    const bool propria = !banco.InTransaction();
    if (propria) banco.StartTransaction();
    try {
        Q_ManifestoCargaItem->Delete();
        Q_ManifestoCargaItem->ApplyUpdates();
        if (propria) banco.Commit();
    } catch (...) {
        if (propria && banco.InTransaction()) banco.Rollback();
        Q_ManifestoCargaItem->CancelUpdates();
        throw;
    }
    Q_ManifestoCargaItem->CommitUpdates();
}

void TF_ManifestoCargaDetalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    lista_.Atualizar();
}
