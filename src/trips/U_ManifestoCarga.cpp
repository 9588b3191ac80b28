#include "src/trips/U_ManifestoCarga.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesTexto.h"
#include "src/trips/AoSair.h"
#include "src/trips/ImpressoraMatricial.h"
#include "src/trips/U_ManifestoCargaDetalhe.h"

#include <QRegularExpression>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_ManifestoCarga* F_ManifestoCarga = nullptr;

namespace {

const QStringList kColunasManifesto = {
    u"ID_MANIFESTO_CARGA"_s, u"NUMERO_MANIFESTO"_s,     u"DATA_EMISSAO"_s,      u"SITUACAO"_s,
    u"USUARIO_EMISSAO"_s,    u"USUARIO_CANCELAMENTO"_s, u"DATA_CANCELAMENTO"_s, u"MOTIVO_CANCELAMENTO"_s,
    u"USUARIO_REEMISSAO"_s,  u"OBSERVACAO"_s,           u"ID_FRETE_CTRC"_s,     u"CODIGO_EMPRESA"_s};

QString valorManifesto(const QString& c)
{
    return c == u"OBSERVACAO"_s ? u"UPPER(:OBSERVACAO)"_s : u":"_s + c;
}

} // namespace

void ImprimeManifestoCarga(textprint::TRDprint& job, db::TDataSet& r, const QString& cidade)
{
    using namespace textprint;
    const QDate hoje = db::Now().date();
    const QString data = hoje.toString(u"dd"_s) + u" DE "_s + NomeMes(hoje.month()).toUpper() + u" DE "_s +
                         hoje.toString(u"yyyy"_s);
    auto texto = [&r](const char* c) { return r.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto cabecalho = [&] {
        job.Imp(0, 1, u" "_s);
        job.ImpF(1, 1, u" "_s, comp12);
        job.ImpF(3, 60, u"PLACA:"_s, comp17);
        job.ImpF(3, 68, texto("PLACA"), comp17);
        job.ImpF(4, 123, texto("CIDADE_EMPRESA"), comp17);
        job.ImpF(4, 151, db::FormatFloat(u"000000"_s, r.FieldByName(u"NUMERO_MANIFESTO"_s).AsFloat()),
                 comp12);
        // The date as one text, so that its parts keep a blank between them whatever the month.
        job.ImpF(5, 122, data, comp17);
    };
    auto rodape = [&] {
        // The observation's lines, each on a line of its own from the footer's down to the page's
        // last, cut to the box left of the city.
        QStringList linhas;
        for (const QString& l : texto("OBSERVACAO").split(QRegularExpression(u"\\r\\n|\\r|\\n"_s))) {
            const QString t = l.trimmed();
            const int cabem = 94; // columns 2 to 112 of 20 cpi in 17 cpi type
            for (qsizetype i = 0; i < t.size(); i += cabem)
                linhas << t.mid(i, cabem);
        }
        for (int i = 0; i < linhas.size() && 45 + i < job.TamanhoQteLinhas; ++i)
            job.ImpF(45 + i, 2, linhas[i], comp17, 111);
        job.ImpF(45, 114, cidade, comp17, 17);
        job.ImpF(45, 131, u" / "_s, comp17);
        job.ImpF(45, 134, data, comp17);
    };
    int linha = 9;
    bool novaPagina = true;
    bool algum = false;
    for (r.First(); !r.Eof(); r.Next()) {
        if (novaPagina) cabecalho();
        novaPagina = false;
        algum = true;
        job.ImpF(linha, 2, texto("NUMERO_CTRC"), comp17);
        job.ImpF(linha, 17, texto("SERIE_CONHECIMENTO"), comp17);
        job.ImpF(linha, 25, texto("NOTA_SAIDA"), comp17);
        job.ImpF(linha, 39, texto("SERIE_NOTA"), comp17);
        job.ImpD(linha, 58, db::FormatFloat(u"0.00"_s, r.FieldByName(u"VALOR_TOTAL"_s).AsFloat()), comp17);
        job.ImpF(linha, 65, texto("EMPRESA"), comp17, 115 - 65 - 1);
        job.ImpF(linha, 115, texto("CLIENTE"), comp17);
        if (++linha > 41) {
            rodape();
            job.Novapagina();
            novaPagina = true;
            linha = 9;
        }
    }
    if (algum) rodape();
}

TF_ManifestoCarga::TF_ManifestoCarga(TComponent* owner) : TF_EntryGrid2(owner)
{
    ui::Form(this).Instance(F_ManifestoCarga).OnShow(&TF_ManifestoCarga::FormShow);
    build();
}

TF_ManifestoCarga::~TF_ManifestoCarga() = default;

void TF_ManifestoCarga::build()
{
    setObjectName(u"F_ManifestoCarga"_s);
    SetCaption(u"Emissão de Manifesto Carga "_s);
    resize(900, 520);
    buildConsultas();
    MainTable = Q_ManifestoCarga;

    ui::Add(ToolBar1, {
                          UI_MAKE(B_Cancela, u"Cancelar"_s)
                              .Hint(u"Cancela o manifesto"_s)
                              .Enabled(false)
                              .OnClick(&TF_ManifestoCarga::B_CancelaClick),
                          UI_MAKE(B_Libera, u"Liberar"_s)
                              .Hint(u"Volta o manifesto para a situação gerada"_s)
                              .Enabled(false)
                              .OnClick(&TF_ManifestoCarga::B_LiberaClick),
                      });
    B_Print->SetHint(u"Imprime o manifesto"_s);

    ui::Lay(ClientArea, ui::Column({0, 0, 0, 0}, 0,
                                   {
                                       UI_MAKE(Panel1).Holds(ui::Row(
                                           {8, 6, 8, 6}, -1,
                                           {
                                               ui::Text(u"Empresa"_s),
                                               UI_MAKE(DBLookupComboBox1)
                                                   .MinWidth(300)
                                                   .Set([this](TDBLookupComboBox& c) {
                                                       c.KeyField = u"CODIGO_EMPRESA"_s;
                                                       c.ListField = u"RAZAO_SOCIAL"_s;
                                                       c.SetListSource(DS_Empresa);
                                                   })
                                                   .OnCloseUp([this](QObject*) { Atualizar(); }),
                                               UI_MAKE(cbGeradas, u"Geradas"_s).Set([](TCheckBox& c) {
                                                   c.SetChecked(true);
                                                   c.SetFontColor(Qt::blue);
                                               }),
                                               UI_MAKE(cbImpressos, u"Impressos"_s),
                                               UI_MAKE(cbCancelados, u"Cancelados"_s).Set([](TCheckBox& c) {
                                                   c.SetFontColor(Qt::red);
                                               }),
                                               ui::Stretch(),
                                           })),
                                       UI_MAKE(DBGrid1).Stretch(1).Set([this](TDBGrid& g) {
                                           g.SetDataSource(DS_ManifestoCarga);
                                           g.SetReadOnly(true);
                                           g.AddColumn(u"NUMERO_MANIFESTO"_s, u"Manifesto"_s, 80);
                                           g.AddColumn(u"NUMERO_CTRC"_s, u"Número Frete"_s, 90);
                                           g.AddColumn(u"DATA_EMISSAO"_s, u"Data Emissão"_s, 90);
                                           g.AddColumn(u"REMETENTE"_s, u"Remetente"_s, 240);
                                           g.AddColumn(u"DESTINATARIO"_s, u"Destinatário"_s, 240);
                                           g.AddColumn(u"VALOR_TOTAL"_s, u"Valor Total"_s, 100);
                                       }),
                                   }));
    for (TCheckBox* c : {cbGeradas, cbImpressos, cbCancelados})
        c->OnClick = [this](QObject*) { Atualizar(); };
    DBGrid1->OnDrawColumnCell = [](TDBGrid& g, int r, TColumn&, int, TCellStyle& s) {
        // the current row keeps the grid's own selection colours
        if (g.CurrentRow(r)) return;
        const QString situacao = g.RowValue(r, u"SITUACAO"_s).toString();
        s.FontColor = situacao == u"G"_s   ? QColor(Qt::blue)
                      : situacao == u"I"_s ? QColor(Qt::black)
                                           : QColor(Qt::red);
    };
    DBGrid1->OnDblClick = [this](QObject*) {
        if (B_Altera->Enabled()) B_NovoClick(B_Altera);
    };
    Grid = DBGrid1;
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };

    RDprint1.TamanhoQteLinhas = 51;
    RDprint1.TamanhoQteColunas = 170;
    RDprint1.TamanhoQteLPP = textprint::seis;
    RDprint1.FonteTamanhoPadrao = textprint::comp20;
    RDprint1.Acentuacao = false;
    RDprint1.Copias = 1;
    RDprint1.MargemEsquerda = RDprint1.MargemSuperior = 10;
    RDprint1.TitulodoRelatorio = u"Manifesto de Carga"_s;
    RDprint1.OpcoesPreview.Preview = false;
}

void TF_ManifestoCarga::buildConsultas()
{
    Q_ManifestoCarga = new db::TQuery(this);
    Q_ManifestoCarga->setObjectName(u"Q_ManifestoCarga"_s);
    Q_ManifestoCarga->SetSQLText(
        uR"(SELECT M.ID_MANIFESTO_CARGA, M.NUMERO_MANIFESTO, M.DATA_EMISSAO, M.SITUACAO,
       M.USUARIO_EMISSAO, M.USUARIO_CANCELAMENTO, M.DATA_CANCELAMENTO, M.MOTIVO_CANCELAMENTO,
       M.USUARIO_REEMISSAO, M.OBSERVACAO, M.ID_FRETE_CTRC, M.CODIGO_EMPRESA,
       F.NUMERO_CTRC, F.VALOR_TOTAL, R.NOME REMETENTE, D.NOME DESTINATARIO
  FROM NIMBO_PEC.MANIFESTO_CARGA M, NIMBO_PEC.FRETE_CTRC F, NIMBO_VEN.ENTIDADE R, NIMBO_VEN.ENTIDADE D
 WHERE F.ID_FRETE_CTRC(+) = M.ID_FRETE_CTRC
   AND R.ID_ENTIDADE(+) = F.ID_ENTIDADE_REMETENTE
   AND D.ID_ENTIDADE(+) = F.ID_ENTIDADE_DESTINATARIO
   AND M.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND M.SITUACAO IN (:Geradas, :Impressos, :Cancelados)
 ORDER BY M.NUMERO_MANIFESTO)"_s);
    Q_ManifestoCarga->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    for (const char* p : {"Geradas", "Impressos", "Cancelados"})
        Q_ManifestoCarga->ParamByName(QString::fromLatin1(p)).SetDataType(db::ftString);
    QStringList sets, valores;
    for (const QString& c : kColunasManifesto) {
        sets << c + u" = "_s + valorManifesto(c);
        valores << valorManifesto(c);
    }
    UpdateSQL1 = std::make_unique<db::TUpdateSQL>();
    UpdateSQL1->InsertSQL = {u"INSERT INTO NIMBO_PEC.MANIFESTO_CARGA"_s,
                             u"  ("_s + kColunasManifesto.join(u", "_s) + u")"_s, u"VALUES"_s,
                             u"  ("_s + valores.join(u", "_s) + u")"_s};
    UpdateSQL1->ModifySQL = {u"UPDATE NIMBO_PEC.MANIFESTO_CARGA SET"_s, u"  "_s + sets.join(u", "_s),
                             u" WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA"_s};
    UpdateSQL1->DeleteSQL = {
        u"DELETE FROM NIMBO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :OLD_ID_MANIFESTO_CARGA"_s};
    Q_ManifestoCarga->CachedUpdates = true;
    Q_ManifestoCarga->UpdateObject = UpdateSQL1.get();
    Q_ManifestoCarga->AfterOpen = [this](db::TDataSet& d) {
        d.FieldByName(u"VALOR_TOTAL"_s).SetDisplayFormat(u",0.00"_s);
        Q_ManifestoCargaAfterScroll(d);
    };
    Q_ManifestoCarga->AfterScroll = [this](db::TDataSet& d) { Q_ManifestoCargaAfterScroll(d); };
    Q_ManifestoCarga->AfterInsert = [this](db::TDataSet& d) { Q_ManifestoCargaAfterInsert(d); };
    Q_ManifestoCarga->BeforePost = [this](db::TDataSet& d) { Q_ManifestoCargaBeforePost(d); };
    DS_ManifestoCarga = new db::TDataSource(this);
    DS_ManifestoCarga->setObjectName(u"DS_ManifestoCarga"_s);
    DS_ManifestoCarga->SetDataSet(Q_ManifestoCarga);

    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    Q_Empresa->SetSQLText(uR"(SELECT CODIGO_EMPRESA,
       '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL, UF, CIDADE
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1
 ORDER BY 2)"_s);
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(u"DS_Empresa"_s);
    DS_Empresa->SetDataSet(Q_Empresa);

    Q_Relatorio = new db::TQuery(this);
    Q_Relatorio->setObjectName(u"Q_Relatorio"_s);
    Q_Relatorio->SetSQLText(
        uR"(SELECT F.NUMERO_CTRC, 'U' Serie_Conhecimento, N.NOTA_SAIDA, N.SERIE serie_nota,
       N.VALOR_TOTAL, F.PLACA, M.NUMERO_MANIFESTO, M.ID_MANIFESTO_CARGA, M.OBSERVACAO,
       C.RAZAO_SOCIAL CLIENTE, E.RAZAO_SOCIAL EMPRESA, E.CIDADE CIDADE_EMPRESA
  FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_PEC.MANIFESTO_CARGA M, NIMBO_PEC.ITEM_MANIFESTO_CARGA I,
       NIMBO_MAT.NOTA_SAIDA N, NIMBO_FIN.CLIENTE C, NIMBO_FIS.EMPRESA E
 WHERE M.ID_FRETE_CTRC = F.ID_FRETE_CTRC
   AND I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA
   AND N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
   AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE
   AND E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
   AND F.ID_FRETE_CTRC = :ID_FRETE_CTRC
 ORDER BY N.NOTA_SAIDA)"_s);
    Q_Relatorio->ParamByName(u"ID_FRETE_CTRC"_s).SetDataType(db::ftFloat);
}

void TF_ManifestoCarga::FormShow(QObject* Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    Q_Empresa->Close();
    Q_Empresa->Open();
    DBLookupComboBox1->SetKeyValue(EmpresaAtual());
    Atualizar();
    frete = false;
}

void TF_ManifestoCarga::Atualizar()
{
    ReabreConsulta(*Q_ManifestoCarga,
                   {{u"Geradas"_s, cbGeradas->Checked() ? QVariant(u"G"_s) : QVariant()},
                    {u"Impressos"_s, cbImpressos->Checked() ? QVariant(u"I"_s) : QVariant()},
                    {u"Cancelados"_s, cbCancelados->Checked() ? QVariant(u"C"_s) : QVariant()},
                    {u"CODIGO_EMPRESA"_s, DBLookupComboBox1->KeyValue()}});
}

void TF_ManifestoCarga::Q_ManifestoCargaAfterScroll(db::TDataSet& d)
{
    const bool vazio = d.IsEmpty();
    const QString situacao = vazio ? QString() : d.FieldByName(u"SITUACAO"_s).AsString();
    const bool gerado = !vazio && situacao == u"G"_s;
    B_Altera->SetEnabled(gerado);
    B_Exclui->SetEnabled(gerado && !NO_Delete);
    B_Print->SetEnabled(gerado);
    B_Libera->SetEnabled(!vazio && situacao != u"G"_s);
    B_Cancela->SetEnabled(!vazio && situacao != u"C"_s);
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_ManifestoCarga::Q_ManifestoCargaAfterInsert(db::TDataSet& d)
{
    d.FieldByName(u"ID_MANIFESTO_CARGA"_s).SetAsFloat(ProximaSequencia(u"NIMBO_PEC.SQ_MANIFESTO_CARGA"_s));
    if (frete) d.FieldByName(u"NUMERO_CTRC"_s).SetValue(numero_ctrc);
}

void TF_ManifestoCarga::Q_ManifestoCargaBeforePost(db::TDataSet& d)
{
    if (d.State() == db::dsInsert && !d.FieldByName(u"ID_MANIFESTO_CARGA"_s).IsNull()) {
        d.FieldByName(u"SITUACAO"_s).SetAsString(u"G"_s);
        d.FieldByName(u"CODIGO_EMPRESA"_s).SetValue(DBLookupComboBox1->KeyValue());
        d.FieldByName(u"USUARIO_EMISSAO"_s).SetAsString(UsuarioBanco());
    }
    // The document typed is the one saved, also when its box was never left.
    if (!d.FieldByName(u"NUMERO_CTRC"_s).IsNull())
        d.FieldByName(u"ID_FRETE_CTRC"_s)
            .SetAsFloat(LeFreteDoManifesto(d.FieldByName(u"NUMERO_CTRC"_s).Value(),
                                           d.FieldByName(u"CODIGO_EMPRESA"_s).IsNull()
                                               ? DBLookupComboBox1->KeyValue()
                                               : d.FieldByName(u"CODIGO_EMPRESA"_s).Value())
                            .id);
}

void TF_ManifestoCarga::B_NovoClick(QObject* Sender)
{
    auto* detalhe = new TF_ManifestoCargaDetalhe(
        this, TManifestosCarga{Q_ManifestoCarga, DS_ManifestoCarga, [this] { Atualizar(); },
                               [this] { return DBLookupComboBox1->KeyValue(); }});
    if (Sender == B_Novo || Sender == Novo1)
        detalhe->NovoRegistro(*Q_ManifestoCarga);
    else if (Sender == B_Exclui || Sender == Exclui1)
        detalhe->ExcluiRegistro(*Q_ManifestoCarga);
    else
        detalhe->AlteraRegistro(*Q_ManifestoCarga);
}

void TF_ManifestoCarga::AlteraSituacao(const QStringList& sql)
{
    auto q = NovaConsulta(sql);
    q->ParamByName(u"ID"_s).SetValue(Q_ManifestoCarga->FieldByName(u"ID_MANIFESTO_CARGA"_s).Value());
    if (sql.join(u' ').contains(u":USUARIO"_s)) q->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    q->ExecSQL();
}

void TF_ManifestoCarga::B_CancelaClick(QObject*)
{
    if (MessageDlg(u"Deseja Realmente Cancelar o MANIFESTO ??"_s, mtConfirmation, {mbYes, mbNo}) == mrYes)
        AlteraSituacao(
            {u"UPDATE NIMBO_PEC.MANIFESTO_CARGA"_s,
             u"   SET SITUACAO = 'C', DATA_CANCELAMENTO = SYSDATE, USUARIO_CANCELAMENTO = :USUARIO"_s,
             u" WHERE ID_MANIFESTO_CARGA = :ID"_s});
    Atualizar();
}

void TF_ManifestoCarga::B_LiberaClick(QObject*)
{
    if (MessageDlg(u"Deseja Voltar o MANIFESTO para a Situação Gerada ??"_s, mtConfirmation, {mbYes, mbNo}) ==
        mrYes)
        AlteraSituacao(
            {u"UPDATE NIMBO_PEC.MANIFESTO_CARGA SET SITUACAO = 'G' WHERE ID_MANIFESTO_CARGA = :ID"_s});
    Atualizar();
}

void TF_ManifestoCarga::B_PrintClick(QObject*)
{
    if (!Q_ManifestoCarga->Active() || Q_ManifestoCarga->IsEmpty()) return;
    ConfiguraImpressoraMatricial(RDprint1);
    RDprint1.Abrir();
    // a failed print still marks the manifest printed and rereads the list
    AoSair termina{[this] {
        AoSair relista{[this] { Atualizar(); }};
        AlteraSituacao(
            {u"UPDATE NIMBO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE ID_MANIFESTO_CARGA = :ID"_s});
        RDprint1.Fechar();
    }};
    ReabreConsulta(*Q_Relatorio,
                   {{u"ID_FRETE_CTRC"_s, Q_ManifestoCarga->FieldByName(u"ID_FRETE_CTRC"_s).Value()}});
    Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, DBLookupComboBox1->KeyValue());
    ImprimeManifestoCarga(RDprint1, *Q_Relatorio, Q_Empresa->FieldByName(u"CIDADE"_s).AsString());
}
