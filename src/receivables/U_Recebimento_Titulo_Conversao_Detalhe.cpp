#include "src/receivables/U_Recebimento_Titulo_Conversao_Detalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/RecebimentoTituloComum.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Conversao_Detalhe* F_Recebimento_Titulo_Conversao_Detalhe = nullptr;

TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(TComponent* owner,
                                                                                 TRecebimentoTituloTela& tela,
                                                                                 db::TDataSource& destino)
    : TF_DetailGrid2(owner), tela_(tela), destino_(destino)
{
    build();
    ui::Form(this).OnShow(&TF_Recebimento_Titulo_Conversao_Detalhe::FormShow);
}

db::TQuery& TF_Recebimento_Titulo_Conversao_Detalhe::Destino() const
{
    return static_cast<db::TQuery&>(*destino_.DataSet());
}

db::TField& TF_Recebimento_Titulo_Conversao_Detalhe::Campo(const char* nome) const
{
    return Destino().FieldByName(QString::fromLatin1(nome));
}

bool TF_Recebimento_Titulo_Conversao_Detalhe::Editando() const
{
    const db::TDataSetState s = Destino().State();
    return s == db::dsEdit || s == db::dsInsert;
}

void TF_Recebimento_Titulo_Conversao_Detalhe::build()
{
    setObjectName(u"F_Recebimento_Titulo_Conversao_Detalhe"_s);
    SetCaption(u"Detalhes Recebimento"_s);
    BorderStyle = bsSingle;
    TLabel* r[20] = {};
    auto rotulo = [&](int i, const QString& texto) {
        return ui::Make(r[i], u"Label%1"_s.arg(i + 1), texto).Width(120);
    };
    auto busca = [](TSpeedButton*& b, const QString& nome) {
        return ui::Make(b, nome, u"..."_s).Hint(u"Pesquisar (F3)"_s);
    };
    ui::Lay(
        ClientArea,
        ui::Column(
            {14, 10, 14, 12}, 6,
            {
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(0, u"Chave"_s), UI_MAKE(DBText_Chave).Width(100), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(1, u"&Local"_s), UI_MAKE(DBEdit_Local).Width(60),
                         busca(b_local, u"b_local"_s), UI_MAKE(DBText_Local).MinWidth(260), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(2, u"E&mpresa"_s), UI_MAKE(DBEdit_Empresa).Width(60),
                         busca(b_empresa, u"b_empresa"_s), UI_MAKE(Label_Empresa).MinWidth(260),
                         ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(3, u"E&spécie"_s), UI_MAKE(DBEdit_Especie).Width(60),
                         busca(b_especie, u"b_especie"_s), UI_MAKE(DBText_Especie).MinWidth(200),
                         ui::Make(r[4], u"Label5"_s, u"&Número"_s), UI_MAKE(DBEdit_Numero).Width(110),
                         ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(5, u"A&gente"_s), UI_MAKE(DBEdit_Agente).Width(60),
                         busca(b_agente, u"b_agente"_s), UI_MAKE(DBText_Agente).MinWidth(260),
                         ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(6, u"Cliente"_s), UI_MAKE(DBEdit_Cliente).Width(60),
                         UI_MAKE(Label_Cliente).MinWidth(300), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {UI_MAKE(Label_Empenho, u"Em&penho"_s).Width(120), UI_MAKE(DBEdit_Empenho).Width(80),
                         busca(b_empenho, u"b_empenho"_s), UI_MAKE(DBText_Empenho).MinWidth(260),
                         ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(7, u"Espécie Co&brança"_s), UI_MAKE(DBEdit_EspecieCobranca).Width(60),
                         busca(b_especie_cobranca, u"b_especie_cobranca"_s),
                         UI_MAKE(DBText_EspecieCobranca).MinWidth(260), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(8, u"Ban&co"_s), UI_MAKE(DBEdit_Banco).Width(60),
                         busca(b_banco, u"b_banco"_s), UI_MAKE(Label_Banco).MinWidth(260), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(9, u"Em&issão"_s), UI_MAKE(DBDate_Emissao).Width(110),
                         ui::Make(r[10], u"Label11"_s, u"Vencimento &Original"_s),
                         UI_MAKE(DBDate_VencimentoOriginal).Width(110),
                         ui::Make(r[11], u"Label12"_s, u"&Vencimento"_s),
                         UI_MAKE(DBDate_Vencimento).Width(110), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(12, u"M&oeda"_s), UI_MAKE(DBEdit_Moeda).Width(60),
                         busca(b_moeda, u"b_moeda"_s), UI_MAKE(DBText_Moeda).MinWidth(200), ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(13, u"Va&lor"_s), UI_MAKE(DBCalc_Valor).Width(110),
                         ui::Make(r[14], u"Label15"_s, u"M&ulta"_s), UI_MAKE(DBCalc_Multa).Width(80),
                         ui::Make(r[15], u"Label16"_s, u"Mora &Diária"_s), UI_MAKE(DBCalc_Mora).Width(80),
                         ui::Stretch()}),
                ui::Row({0, 0, 0, 0}, 8,
                        {rotulo(16, u"Desconto"_s), UI_MAKE(DBCalc_Desconto).Width(80),
                         ui::Make(r[17], u"Label18"_s, u"%  até"_s), UI_MAKE(DBDate_Desconto).Width(110),
                         ui::Make(r[18], u"Label19"_s, u"Nº Título Banco"_s),
                         UI_MAKE(DBEdit_NumeroBanco).Width(110), ui::Make(r[19], u"Label20"_s, u"Despesas"_s),
                         UI_MAKE(DBCalc_Despesas).Width(80), ui::Stretch()}),
                UI_MAKE(DBMemo_Observacao).Height(60),
                UI_MAKE(DBRadioGroup_Origem, u"Origem"_s).Height(40),
            }));
    resize(760, 600);
    DBMemo_Observacao->SetMaxLength(1024);
    DBRadioGroup_Origem->setEnabled(false);
    DBEdit_Cliente->SetReadOnly(true);
    DBEdit_Cliente->SetColor(clBtnFace);
    DBEdit_Cliente->SetTabStop(false);
    LigaCampos(&destino_, {
                              {DBText_Chave, "SEQUENCIAL_TITULO_RECEBER"},
                              {DBEdit_Local, "CODIGO_EMPRESA_LOCAL"},
                              {DBText_Local, "RAZAO_SOCIAL_EMPRESA_ORIGEM"},
                              {DBEdit_Empresa, "CODIGO_EMPRESA"},
                              {DBEdit_Especie, "CODIGO_ESPECIE"},
                              {DBText_Especie, "DESCRICAO_ESPECIE_TITULO"},
                              {DBEdit_Numero, "NUMERO_TITULO"},
                              {DBEdit_Agente, "CODIGO_REPRESENTANTE"},
                              {DBText_Agente, "RAZAO_SOCIAL_REPRESENTANTE"},
                              {DBEdit_Cliente, "CODIGO_CLIENTE"},
                              {DBEdit_Empenho, "CODIGO_EMPENHO"},
                              {DBText_Empenho, "DESCRICAO_EMPENHO"},
                              {DBEdit_EspecieCobranca, "ID_ESPECIE_COBRANCA"},
                              {DBText_EspecieCobranca, "DESCRICAO_ESPECIE_COBRANCA"},
                              {DBEdit_Banco, "CODIGO_BANCO"},
                              {DBDate_Emissao, "DATA_EMISSAO"},
                              {DBDate_VencimentoOriginal, "DATA_VENCIMENTO_ORIGINAL"},
                              {DBDate_Vencimento, "DATA_VENCIMENTO"},
                              {DBEdit_Moeda, "CODIGO_INDICE"},
                              {DBText_Moeda, "DESCRICAO_INDICE"},
                              {DBCalc_Valor, "VALOR"},
                              {DBCalc_Multa, "MULTA"},
                              {DBCalc_Mora, "MORA_DIARIA"},
                              {DBCalc_Desconto, "DESCONTO"},
                              {DBDate_Desconto, "DATA_DESCONTO"},
                              {DBEdit_NumeroBanco, "NUMERO_TITULO_BANCO"},
                              {DBCalc_Despesas, "DESPESAS"},
                              {DBMemo_Observacao, "OBSERVACAO"},
                              {DBRadioGroup_Origem, "ORIGEM"},
                          });

    const QString empresas =
        uR"(SELECT /*PRG# 8004*/ razao_social "Empresa", codigo_empresa "Código" FROM NIMBO_FIS.Empresa
 WHERE razao_social like :wordsearch AND NIMBO.PERMISSAO_EMPRESA(codigo_empresa) = 1)"_s;
    auto descricao = [this](const char* destino, const QString& tabela, const QString& coluna,
                            const QString& chave, const char* origem, bool sempre) {
        return [=, this] {
            if (!sempre && !Editando()) return;
            const db::TField& f = Campo(origem);
            const QVariant v = f.IsNull() ? QVariant() : BuscaCampo(tabela, coluna, chave, {}, f.Value());
            if (Editando()) Campo(destino).SetValue(v);
        };
    };
    buscas_ = {
        {DBEdit_Local, b_local, empresas, 2, true, u"CODIGO_EMPRESA_LOCAL"_s,
         descricao("RAZAO_SOCIAL_EMPRESA_ORIGEM", u"NIMBO_FIS.Empresa"_s, u"Razao_Social"_s,
                   u"codigo_empresa"_s, "CODIGO_EMPRESA_LOCAL", false)},
        {DBEdit_Empresa, b_empresa, empresas, 2, true, u"CODIGO_EMPRESA"_s,
         [this] {
             const db::TField& f = Campo("CODIGO_EMPRESA");
             Label_Empresa->SetCaption(f.IsNull() ? QString()
                                                  : BuscaCampo(u"NIMBO_FIS.Empresa"_s, u"Razao_Social"_s,
                                                               u"codigo_empresa"_s, {}, f.Value())
                                                        .toString());
         }},
        {DBEdit_Especie, b_especie,
         uR"(SELECT /*PRG# 8004*/ descricao "Descrição", Codigo_especie "Código" FROM NIMBO_FIN.ESPECIE_TITULO ORDER BY descricao)"_s,
         2, false, u"CODIGO_ESPECIE"_s,
         descricao("DESCRICAO_ESPECIE_TITULO", u"NIMBO_FIN.ESPECIE_TITULO"_s, u"Descricao"_s,
                   u"codigo_especie"_s, "CODIGO_ESPECIE", false)},
        {DBEdit_Agente, b_agente,
         uR"(SELECT /*PRG# 8004*/ razao_social "Razão Social", codigo_representante "Código" FROM NIMBO_FIN.Representante
 WHERE razao_social like :wordsearch)"_s,
         2, true, u"CODIGO_REPRESENTANTE"_s,
         descricao("RAZAO_SOCIAL_REPRESENTANTE", u"NIMBO_FIN.REPRESENTANTE"_s, u"razao_social"_s,
                   u"codigo_representante"_s, "CODIGO_REPRESENTANTE", false),
         false},
        {DBEdit_Empenho, b_empenho, QString(), 2, true, u"CODIGO_EMPENHO"_s,
         descricao("DESCRICAO_EMPENHO", u"NIMBO_GER.EMPENHO"_s, u"descricao"_s, u"codigo_empenho"_s,
                   "CODIGO_EMPENHO", false)},
        {DBEdit_EspecieCobranca, b_especie_cobranca,
         uR"(SELECT /*PRG# 8004*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição" FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO like :wordsearch)"_s,
         1, true, u"ID_ESPECIE_COBRANCA"_s,
         descricao("DESCRICAO_ESPECIE_COBRANCA", u"NIMBO_FIN.Especie_Cobranca"_s, u"Descricao"_s,
                   u"id_especie_cobranca"_s, "ID_ESPECIE_COBRANCA", true)},
        {DBEdit_Banco, b_banco,
         uR"(SELECT /*PRG# 8004*/ Nome "Nome", codigo_banco "Código" FROM NIMBO_FIN.Banco WHERE Nome like :wordsearch)"_s,
         2, true, u"CODIGO_BANCO"_s,
         [this] {
             const db::TField& f = Campo("CODIGO_BANCO");
             Label_Banco->SetCaption(
                 f.IsNull() ? QString()
                            : BuscaCampo(u"NIMBO_FIN.Banco"_s, u"Nome"_s, u"codigo_banco"_s, {}, f.Value())
                                  .toString());
         }},
        {DBEdit_Moeda, b_moeda,
         uR"(SELECT /*PRG# 8004*/ descricao "Descricao", codigo_indice "Código" FROM NIMBO_FIN.Indice)"_s, 2,
         false, u"CODIGO_INDICE"_s,
         [this] {
             const db::TField& f = Campo("CODIGO_INDICE");
             if (Editando())
                 Campo("DESCRICAO_INDICE")
                     .SetValue(f.IsNull() ? QVariant()
                                          : BuscaCampo(u"NIMBO_FIN.indice"_s, u"Descricao"_s,
                                                       u"codigo_indice"_s, {}, f.Value()));
             const QString mascara = f.IsNull() ? QString()
                                                : BuscaCampo(u"NIMBO_FIN.indice"_s, u"mascara"_s,
                                                             u"codigo_indice"_s, {}, f.Value())
                                                      .toString();
             if (!mascara.isEmpty()) {
                 Campo("VALOR").SetDisplayFormat(mascara);
                 Campo("MULTA").SetDisplayFormat(mascara);
                 Campo("DESPESAS").SetDisplayFormat(mascara);
             }
         }},
    };
    for (const Busca& b : buscas_) {
        b.edit->SearchButton = b.botao;
        const Busca* p = &b;
        b.botao->OnClick = [this, p](QObject*) { Pesquisa(*p); };
        b.edit->OnExit = [this, p](QObject*) {
            UpdateRecord(Destino());
            p->saida();
        };
    }
    // the original due date is the due date of a new title, which then moves on to the currency
    DBDate_VencimentoOriginal->OnExit = [this](QObject*) {
        if (Destino().State() != db::dsInsert) return;
        UpdateRecord(Destino());
        Campo("DATA_VENCIMENTO").SetValue(Campo("DATA_VENCIMENTO_ORIGINAL").Value());
        DBDate_Vencimento->SetEnabled(false);
        if (DBEdit_Moeda->CanFocus()) DBEdit_Moeda->SetFocus();
    };
    DBCalc_Desconto->OnEnter = [this](QObject*) { DBDate_Desconto->SetEnabled(true); };
    DBDate_Desconto->OnEnter = [this](QObject*) {
        UpdateRecord(Destino());
        const db::TField& d = Campo("DESCONTO");
        if (!d.IsNull() && d.AsFloat() != 0) return;
        if (Editando()) Campo("DATA_DESCONTO").SetValue(QVariant());
        DBDate_Desconto->SetEnabled(false);
        if (DBCalc_Despesas->CanFocus()) DBCalc_Despesas->SetFocus();
    };
}

void TF_Recebimento_Titulo_Conversao_Detalhe::Pesquisa(const Busca& b)
{
    if (!b.botao->isEnabled()) return;
    if (b.focaAntes) b.edit->SetFocus();
    QString sql = b.sql;
    if (b.edit == DBEdit_Empenho) {
        sql = uR"(SELECT /*PRG# 8004*/ e.descricao "Descrição", e.codigo_empenho "Código"
  FROM NIMBO_GER.Empenho e, NIMBO_GER.grupo_empenho g
 WHERE g.codigo_grupo_empenho = e.codigo_grupo_empenho
   AND g.tipo IN ('R', 'I')
   AND e.descricao like :wordsearch)"_s;
        if (plano_contas_unificado == 1)
            sql += u"\n   AND e.codigo_empenho IN (SELECT c.conta FROM NIMBO_FIS.conta_contabil c WHERE "_s +
                   CondicaoEmpresaFilial(u"c.codigo_empresa"_s, Campo("CODIGO_EMPRESA").AsFloat()) +
                   u" AND nimbo_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0)"_s;
        sql += u"\n ORDER BY e.codigo_empenho"_s;
    }
    F_PesquisaGlobal->Query->SetSQLText(sql);
    F_PesquisaGlobal->ResultField = b.resultado;
    F_PesquisaGlobal->WordSearch = b.palavra;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    db::TQuery& d = Destino();
    if (d.State() == db::dsBrowse) d.Edit();
    d.FieldByName(b.campo).SetValue(v);
    b.saida();
}

void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit_Local;
    TF_DetailGrid2::FormShow(Sender);
    DBDate_Vencimento->SetEnabled(true);
    DBDate_Desconto->SetEnabled(true);
    const db::TField& cliente = Campo("CODIGO_CLIENTE");
    Label_Cliente->SetCaption(cliente.IsNull() ? QString()
                                               : BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"razao_social"_s,
                                                            u"codigo_cliente"_s, {}, cliente.Value())
                                                     .toString());
    plano_contas_unificado = BuscaConfiguracao(u"plano_contas_unificado"_s).toInt();
    Label_Empenho->SetCaption(plano_contas_unificado != 0 ? u"Conta Contábil"_s : u"Em&penho"_s);
    // the names of what the title holds
    for (const Busca& b : buscas_)
        if (b.edit == DBEdit_Empresa || b.edit == DBEdit_Banco) b.saida();
}
