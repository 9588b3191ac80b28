#include "src/banking/U_Notify.h"

#include "platform/db/Format.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Builder.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace vcl;

namespace {

const QString kSelecionado = u"SELECIONADO"_s;
const QString kEmail = u"EMAIL"_s;

// 62 characters, "*" among them twice, as the address check has always listed them.
const QString kCaracteresInvalidos = u"àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³"_s;

QString textoDe(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d))) return QString::number(qint64(d));
    }
    return v.toString();
}

double numeroDe(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0 : v.toDouble();
}

QString nomeDoArquivo(const TAnexo& a)
{
    // the name may come from data: it is kept as a file name, never as a path
    return shell::safeFileName(textoDe(a.nomeArquivo));
}

} // namespace

// ---- data classes ----

void TEntidade::adicionarTag(std::shared_ptr<TTag> tag)
{
    const QString chave = textoDe(tag->variavel);
    ListaTags.AddObject(chave, std::move(tag));
}

void TEntidade::adicionarTag(const QVariant& variavel, const QVariant& valor)
{
    auto t = std::make_shared<TTag>();
    t->variavel = variavel;
    t->valor = valor;
    adicionarTag(std::move(t));
}

// ---- the composer ----

TF_Notify::TF_Notify(TComponent* owner) : TF_Single_Form5(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Notify::FormCreate)
        .OnShow(&TF_Notify::FormShow)
        .OnDestroy(&TF_Notify::FormDestroy);
}

TF_Notify::~TF_Notify() = default;

void TF_Notify::buildConsultas()
{
    qryRemetente = new db::TQuery(this);
    qryRemetente->setObjectName(u"qryRemetente"_s);
    qryRemetente->SetSQLText(uR"(SELECT 1 ORDEM, P.REMETENTE_DEFAULT
  FROM NIMBO.PROCESSO_NOTIFICACAO P
 WHERE P.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO
UNION ALL
SELECT 2 ORDEM, M.EMAIL REMETENTE_DEFAULT
  FROM NIMBO_VEN.ENTIDADE_EMAIL M, NIMBO_RH.FUNCIONARIO F
 WHERE M.ID_ENTIDADE = F.ID_ENTIDADE
   AND TRIM(F.USERNAME) = :USUARIO
 ORDER BY 1)"_s);
    qryRemetente->ParamByName(u"ID_PROCESSO"_s).SetDataType(db::ftFloat);
    qryRemetente->ParamByName(u"USUARIO"_s).SetDataType(db::ftString);
    dsRemetente = new db::TDataSource(this);
    dsRemetente->setObjectName(u"dsRemetente"_s);
    dsRemetente->SetDataSet(qryRemetente);

    // a scratch table of the recipients: its cache is never applied
    qryDestinatario = new db::TQuery(this);
    qryDestinatario->setObjectName(u"qryDestinatario"_s);
    qryDestinatario->SetSQLText(uR"(SELECT 0 SELECIONADO, ID_ENTIDADE, CODIGO_ENTIDADE CODIGO_CLIENTE,
       NOME RAZAO_SOCIAL, E_MAIL EMAIL
  FROM NIMBO_VEN.ENTIDADE
 WHERE 1 = 2)"_s);
    qryDestinatario->CachedUpdates = true;
    dsDestinatario = new db::TDataSource(this);
    dsDestinatario->setObjectName(u"dsDestinatario"_s);
    dsDestinatario->SetDataSet(qryDestinatario);

    qryEntidade = new db::TQuery(this);
    qryEntidade->setObjectName(u"qryEntidade"_s);
    qryEntidade->SetSQLText(uR"(SELECT E.CODIGO_ENTIDADE, E.NOME, M.EMAIL, NVL(M.TIPO_MAIL, 'PE') TIPO_MAIL
  FROM NIMBO_VEN.ENTIDADE E, NIMBO_VEN.ENTIDADE_EMAIL M
 WHERE M.ID_ENTIDADE(+) = E.ID_ENTIDADE
   AND E.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY M.ID_ENTIDADE_EMAIL)"_s);
    qryEntidade->ParamByName(u"ID_ENTIDADE"_s).SetDataType(db::ftFloat);
}

void TF_Notify::build()
{
    setObjectName(u"F_Notify"_s);
    SetCaption(u"Notificação"_s);
    resize(860, 700);

    buildConsultas();

    ui::Add(ToolBar1, {
                          UI_MAKE(ToolButton1, tbsDivider),
                          UI_MAKE(btnEnviar).Hint(u"Enviar Notificação"_s).Set([](TToolButton& b) {
                              b.SetCaption(u"&Enviar"_s);
                          }),
                      });

    ui::Lay(
        ClientArea,
        ui::Column(
            {8, 6, 8, 8}, 6,
            {
                ui::Row({0, 0, 0, 0}, 6,
                        {
                            UI_MAKE(lblRemetente, u"&Remetente"_s).Width(70),
                            UI_MAKE(cmbRemetente).Stretch(1),
                        }),
                UI_MAKE(gbDestinatario, u"Destinatários"_s)
                    .Stretch(1)
                    .Holds(ui::Row(
                        {6, 4, 6, 6}, 6,
                        {
                            UI_MAKE(grdDestinatario).Stretch(1),
                            ui::Column({0, 0, 0, 0}, 4,
                                       {
                                           UI_MAKE(btnEmailDestinatario, u"Adicionar E-mail"_s)
                                               .Width(130)
                                               .Hint(u"Adicionar um e-mail da entidade ao "
                                                     u"destinatário selecionado"_s),
                                           ui::Gap(8),
                                           UI_MAKE(b_SelecionarTodos, u"Selecionar Todos"_s).Width(130),
                                           UI_MAKE(b_DesmarcarTodos, u"Desmarcar Todos"_s).Width(130),
                                           UI_MAKE(b_InverterSelecao, u"Inverter Seleção"_s).Width(130),
                                           ui::Stretch(),
                                       }),
                        })),
                ui::Row({0, 0, 0, 0}, 6,
                        {
                            UI_MAKE(lblAssunto, u"&Assunto"_s).Width(70),
                            UI_MAKE(edtAssunto)
                                .Stretch(1)
                                .OnKeyDown([this](QObject* s, int& key, Qt::KeyboardModifiers) {
                                    if (key != Qt::Key_F3) return;
                                    key = 0;
                                    btnLocalizarAssuntoClick(s);
                                }),
                            UI_MAKE(btnLocalizarAssunto, u"..."_s).Width(30).Hint(u"Selecionar o Assunto"_s),
                        }),
                UI_MAKE(lblMensagem, u"&Mensagem"_s),
                UI_MAKE(meMensagens),
                UI_MAKE(pnlAnexo, u"Anexo"_s)
                    .Height(130)
                    .Holds(
                        ui::Row({6, 4, 6, 6}, 6,
                                {
                                    UI_MAKE(lvAnexos).Stretch(1),
                                    ui::Column({0, 0, 0, 0}, 4,
                                               {
                                                   UI_MAKE(btnAnexarArquivo, u"Anexar Arquivo"_s).Width(130),
                                                   UI_MAKE(btnRemoverAnexo, u"Remover Anexo"_s).Width(130),
                                                   ui::Stretch(),
                                               }),
                                })),
            }));
    lblRemetente->SetFocusControl(cmbRemetente);
    lblAssunto->SetFocusControl(edtAssunto);
    lblMensagem->SetFocusControl(meMensagens);
    meMensagens->setFixedHeight(248);
    meMensagens->SetScrollBars(ssVertical);

    cmbRemetente->SetListSource(dsRemetente);
    cmbRemetente->KeyField = u"REMETENTE_DEFAULT"_s;
    cmbRemetente->ListField = u"REMETENTE_DEFAULT"_s;

    grdDestinatarioDBTableView1 = new TcxGridDBTableView(grdDestinatario, u"grdDestinatarioDBTableView1"_s);
    TcxGridDBTableView* v = grdDestinatarioDBTableView1;
    v->SetDataSource(dsDestinatario);
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsCustomize.ColumnSorting = false;
    TcxGridDBColumn& sel =
        v->CreateColumn(u"grdDestinatarioDBTableView1SELECIONADO"_s, kSelecionado, u" "_s, 28);
    sel.Properties = TcxProperties::CheckBox;
    sel.ValueChecked = u"1"_s;
    sel.ValueUnchecked = u"0"_s;
    sel.ImmediatePost = true;
    sel.Sorting = false;
    TcxGridDBColumn& cod =
        v->CreateColumn(u"grdDestinatarioDBTableView1CODIGO_CLIENTE"_s, u"CODIGO_CLIENTE"_s, u"Código"_s, 60);
    cod.ReadOnly = true;
    TcxGridDBColumn& razao = v->CreateColumn(u"grdDestinatarioDBTableView1RAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s,
                                             u"Razão Social"_s, 290);
    razao.ReadOnly = true;
    TcxGridDBColumn& mail = v->CreateColumn(u"grdDestinatarioDBTableView1EMAIL"_s, kEmail, u"e-mail"_s, 280);
    mail.Properties = TcxProperties::Memo;
    v->LayoutChanged();

    lvAnexos->ViewStyle = vsReport;
    lvAnexos->AddColumn(u"Arquivo"_s, 0, taLeftJustify, true);
    lvAnexos->AddColumn(u"Tamanho"_s, 110, taCenter);
    opdCaminhoDocumento = new TOpenDialog(this, u"opdCaminhoDocumento"_s);
    opdCaminhoDocumento->Filter = u"*.*|*.*"_s;

    btnEnviar->OnClick = Method(this, &TF_Notify::btnEnviarClick);
    btnLocalizarAssunto->OnClick = Method(this, &TF_Notify::btnLocalizarAssuntoClick);
    btnEmailDestinatario->OnClick = Method(this, &TF_Notify::btnEmailDestinatarioClick);
    b_SelecionarTodos->OnClick = Method(this, &TF_Notify::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = Method(this, &TF_Notify::b_DesmarcarTodosClick);
    b_InverterSelecao->OnClick = Method(this, &TF_Notify::b_InverterSelecaoClick);
    btnAnexarArquivo->OnClick = Method(this, &TF_Notify::btnAnexarArquivoClick);
    btnRemoverAnexo->OnClick = Method(this, &TF_Notify::btnRemoverAnexoClick);
    lvAnexos->OnDblClick = Method(this, &TF_Notify::lvAnexosDblClick);
    // the searches' buttons take no focus: F3 opens them from the keyboard, as on every code field
    grdDestinatarioDBTableView1->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3) return;
        key = 0;
        btnEmailDestinatarioClick(s);
    };
}

void TF_Notify::FormCreate(QObject* Sender)
{
    // the attachments live from the construction on: a caller adds them before the form is shown
    TF_Single_Form5::FormCreate(Sender);
}

void TF_Notify::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    lvAnexos->Clear();
    for (int i = 0; i < listaAnexos.Count(); ++i) {
        const TAnexo& a = *listaAnexos.Objects(i);
        lvAnexos->AddItem(textoDe(a.nomeArquivo), {textoDe(a.tamanhoArquivo)});
    }
}

void TF_Notify::FormDestroy(QObject* Sender)
{
    TF_Single_Form5::FormDestroy(Sender);
    listaAnexos.Clear();
}

QString TF_Notify::tipoEmailProcesso() const
{
    if (idProcesso == 1) return u"FI"_s;
    if (idProcesso == 2) return u"CP"_s;
    return u"PE"_s;
}

void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const QString& tabela,
                                      const TListaEntidades& ListaEntidade, double vCodigoEmpresa,
                                      bool vExibiListaAnexos)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;

    pnlAnexo->SetVisible(vExibiListaAnexos);
    meMensagens->setFixedHeight(vExibiListaAnexos ? 248 : 378);

    qryDestinatario->Close();
    qryDestinatario->Open();

    ReabreConsulta(*qryRemetente, {{u"ID_PROCESSO"_s, idProcesso}, {u"USUARIO"_s, UsuarioBanco().trimmed()}});
    qryRemetente->First();
    cmbRemetente->SetKeyValue(
        qryRemetente->IsEmpty() ? QVariant() : qryRemetente->FieldByName(u"REMETENTE_DEFAULT"_s).Value());

    alimentarGridDestinatario(ListaEntidade);
    ListaEntidades = ListaEntidade;
}

void TF_Notify::alimentarGridDestinatario(const TListaEntidades& ListaEntidade)
{
    const QString tipo = tipoEmailProcesso();
    const bool tomaEnderecos = idProcesso == 1 || idProcesso == 2;
    for (int i = 0; i < ListaEntidade.Count(); ++i) {
        const TEntidade& e = *ListaEntidade.Objects(i);
        ReabreConsulta(*qryEntidade, {{u"ID_ENTIDADE"_s, numeroDe(e.idEntidade)}});
        bool primeira = true;
        for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next()) {
            const bool doTipo =
                tomaEnderecos && qryEntidade->FieldByName(u"TIPO_MAIL"_s).AsString().trimmed() == tipo;
            const QString endereco = qryEntidade->FieldByName(kEmail).AsString();
            if (primeira) {
                qryDestinatario->Append();
                qryDestinatario->FieldByName(kSelecionado).SetAsInteger(1);
                qryDestinatario->FieldByName(u"CODIGO_CLIENTE"_s)
                    .SetValue(qryEntidade->FieldByName(u"CODIGO_ENTIDADE"_s).Value());
                qryDestinatario->FieldByName(u"RAZAO_SOCIAL"_s)
                    .SetAsString(qryEntidade->FieldByName(u"NOME"_s).AsString());
                qryDestinatario->FieldByName(u"ID_ENTIDADE"_s).SetAsFloat(numeroDe(e.idEntidade));
                if (doTipo) qryDestinatario->FieldByName(kEmail).SetAsString(endereco);
                primeira = false;
            } else if (doTipo) {
                db::TField& f = qryDestinatario->FieldByName(kEmail);
                f.SetAsString(f.AsString().trimmed().isEmpty() ? endereco : f.AsString() + u';' + endereco);
            }
        }
        if (!primeira) qryDestinatario->Post();
    }
    qryDestinatario->First();
}

bool TF_Notify::adicionarAnexo(const TAnexo& anexo, double idEntidade)
{
    const QString nome = nomeDoArquivo(anexo);
    if (listaAnexos.IndexOf(nome) >= 0) {
        MessageDlg(u"ATENÇÃO: O Arquivo \" "_s + nome + u"\" já foi anexado. Por favor verifique."_s,
                   mtWarning, {mbOK});
        return false;
    }
    auto copia = std::make_shared<TAnexo>();
    copia->nomeArquivo = nome;
    copia->caminhoArquivo = anexo.caminhoArquivo;
    copia->tamanhoArquivo = anexo.tamanhoArquivo;
    copia->idEntidade = idEntidade;
    listaAnexos.AddObject(nome, std::move(copia));
    return true;
}

void TF_Notify::removerAnexo(const QString& arquivo)
{
    const int i = listaAnexos.IndexOf(arquivo);
    if (i >= 0) listaAnexos.Delete(i);
}

qint64 TF_Notify::TamanhoArquivoBytes(const QString& arquivo)
{
    const QFileInfo f(arquivo);
    return f.exists() && f.isFile() ? f.size() : -1;
}

QString TF_Notify::formatarTamanhoArquivo(qint64 bytes)
{
    constexpr double kGb = 1073741824.0, kMb = 1048576.0, kKb = 1024.0;
    const QString padrao = u"#.##"_s;
    if (bytes > qint64(kGb)) return db::FormatFloat(padrao, double(bytes) / kGb) + u" Gb"_s;
    if (bytes > qint64(kMb)) return db::FormatFloat(padrao, double(bytes) / kMb) + u" Mb"_s;
    if (bytes > qint64(kKb)) return db::FormatFloat(padrao, double(bytes) / kKb) + u" Kb"_s;
    return db::FormatFloat(padrao, double(bytes)) + u" bytes"_s;
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString& Caminho)
{
    return formatarTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

void TF_Notify::marcarDestinatarios(int como)
{
    qryDestinatario->CheckBrowseMode();
    if (qryDestinatario->IsEmpty()) return;
    const db::TBookmark b = qryDestinatario->GetBookmark();
    qryDestinatario->DisableControls();
    for (qryDestinatario->First(); !qryDestinatario->Eof(); qryDestinatario->Next()) {
        db::TField& f = qryDestinatario->FieldByName(kSelecionado);
        const qint64 novo = como >= 0 ? como : (f.AsInteger() == 1 ? 0 : 1);
        if (f.AsInteger() == novo) continue;
        qryDestinatario->Edit();
        f.SetAsInteger(novo);
        qryDestinatario->Post();
    }
    qryDestinatario->GotoBookmark(b);
    qryDestinatario->EnableControls();
}

void TF_Notify::b_SelecionarTodosClick(QObject*)
{
    marcarDestinatarios(1);
}

void TF_Notify::b_DesmarcarTodosClick(QObject*)
{
    marcarDestinatarios(0);
}

void TF_Notify::b_InverterSelecaoClick(QObject*)
{
    marcarDestinatarios(-1);
}

bool TF_Notify::existeDestinatarioSelecionado()
{
    if (qryDestinatario->IsEmpty()) return false;
    const db::TBookmark b = qryDestinatario->GetBookmark();
    bool existe = false;
    qryDestinatario->DisableControls();
    for (qryDestinatario->First(); !qryDestinatario->Eof() && !existe; qryDestinatario->Next())
        existe = qryDestinatario->FieldByName(kSelecionado).AsInteger() == 1;
    qryDestinatario->GotoBookmark(b);
    qryDestinatario->EnableControls();
    return existe;
}

void TF_Notify::btnEmailDestinatarioClick(QObject*)
{
    qryDestinatario->CheckBrowseMode();
    if (qryDestinatario->IsEmpty()) return;
    qryDestinatario->Edit();
    QString restricao = u"TODOS"_s;
    if (idProcesso == 1) restricao = u"FI"_s;
    if (idProcesso == 2) restricao = u"CP"_s;
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        uR"(SELECT M.EMAIL "Email",
       DECODE(M.TIPO_MAIL, 'FI', 'Financeiro', 'FA', 'Faturamento', 'CO', 'Comercial', 'EX', 'Exportação',
              'PE', 'Pessoal', 'CP', 'Compras', 'Transferencia de Arquivos') "Tipo de Email"
  FROM NIMBO_VEN.ENTIDADE_EMAIL M, NIMBO_VEN.ENTIDADE E
 WHERE M.ID_ENTIDADE = E.ID_ENTIDADE
   AND E.CODIGO_ENTIDADE = :CODIGO_CLIENTE
   AND M.TIPO_MAIL <> :TIPO_MAIL)"_s,
        1, 2, 3, pgWordSearch,
        {{u"CODIGO_CLIENTE"_s, qryDestinatario->FieldByName(u"CODIGO_CLIENTE"_s).AsFloat()},
         {u"TIPO_MAIL"_s, restricao}});
    if (escolhido.isNull()) return;
    db::TField& f = qryDestinatario->FieldByName(kEmail);
    f.SetAsString(f.AsString().trimmed().isEmpty() ? escolhido.toString()
                                                   : f.AsString() + u';' + escolhido.toString());
    qryDestinatario->Post();
}

void TF_Notify::btnLocalizarAssuntoClick(QObject*)
{
    const QVariant escolhido =
        F_PesquisaGlobal2->Open(uR"(SELECT ID_AUTO_TEXTO "Código", ASSUNTO "Assunto", MENSAGEM "Mensagem"
  FROM NIMBO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO)"_s,
                                1, 2, 3, pgWordSearch, {{u"ID_PROCESSO"_s, idProcesso}});
    if (escolhido.isNull()) return;
    const QString condicao = u"id_processo_notificacao = "_s + QString::number(qint64(idProcesso));
    edtAssunto->SetText(
        BuscaCampo(u"nimbo.auto_texto"_s, u"assunto"_s, u"id_auto_texto"_s, condicao, escolhido).toString());
    meMensagens->AddLine(
        BuscaCampo(u"nimbo.auto_texto"_s, u"mensagem"_s, u"id_auto_texto"_s, condicao, escolhido).toString());
}

void TF_Notify::btnAnexarArquivoClick(QObject*)
{
    if (!opdCaminhoDocumento->Execute()) return;
    const QString caminho = opdCaminhoDocumento->FileName;
    if (!QFileInfo(caminho).isFile()) return;
    TAnexo a;
    a.nomeArquivo = QFileInfo(caminho).fileName();
    a.caminhoArquivo = caminho;
    a.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    if (adicionarAnexo(a, 0)) lvAnexos->AddItem(nomeDoArquivo(a), {textoDe(a.tamanhoArquivo)});
}

void TF_Notify::btnRemoverAnexoClick(QObject*)
{
    const int i = lvAnexos->ItemIndex();
    if (i < 0) return;
    const QString nome = lvAnexos->Caption(i);
    lvAnexos->Delete(i);
    removerAnexo(nome);
}

void TF_Notify::lvAnexosDblClick(QObject*)
{
    const int i = lvAnexos->ItemIndex();
    if (i < 0) return;
    const int j = listaAnexos.IndexOf(lvAnexos->Caption(i));
    if (j < 0) return;
    const QString caminho = textoDe(listaAnexos.Objects(j)->caminhoArquivo).trimmed();
    if (caminho.isEmpty()) return;
    shell::openFile(caminho);
}

void TF_Notify::alimentarListaNotificacoes()
{
    listaNotificacoes.Clear();
    const QString remetente = qryRemetente->Active() && !qryRemetente->IsEmpty()
                                  ? qryRemetente->FieldByName(u"REMETENTE_DEFAULT"_s).AsString()
                                  : QString();
    const db::TBookmark atual = qryDestinatario->GetBookmark();
    qryDestinatario->DisableControls();
    for (qryDestinatario->First(); !qryDestinatario->Eof(); qryDestinatario->Next()) {
        if (qryDestinatario->FieldByName(kSelecionado).AsInteger() != 1) continue;
        auto n = std::make_shared<TNotificacoes>();
        n->assunto = edtAssunto->Text();
        n->mensagem = meMensagens->Text();
        n->remetente = remetente;
        n->destinatario = qryDestinatario->FieldByName(kEmail).AsString();
        n->tabela = vTabela;
        n->chave = qryDestinatario->FieldByName(u"ID_ENTIDADE"_s).Value();
        n->nome = qryDestinatario->FieldByName(u"RAZAO_SOCIAL"_s).AsString();
        n->idProcesso = idProcesso;
        n->codigoEmpresa = codigoEmpresa;
        for (int i = 0; i < listaAnexos.Count(); ++i)
            n->ListaAnexos.AddObject(listaAnexos.Strings(i), listaAnexos.Objects(i));
        const int e = ListaEntidades.IndexOf(textoDe(n->chave));
        if (e >= 0) n->Entidade = ListaEntidades.Objects(e);
        listaNotificacoes.AddObject(textoDe(n->chave), n);
        notificacoes = n;
    }
    qryDestinatario->GotoBookmark(atual);
    qryDestinatario->EnableControls();
}

bool TF_Notify::validarEmail(const QString& text) const
{
    if (text.size() < 8) return false;
    if (text.count(u'@') != 1) return false;
    if (!text.contains(u'.')) return false;
    const QChar primeiro = text.front(), ultimo = text.back();
    if (primeiro == u'.' || primeiro == u'@' || ultimo == u'.' || ultimo == u'@') return false;
    const qsizetype a = text.indexOf(u'@');
    if (text[a - 1] == u'.' || text[a + 1] == u'.') return false;
    for (QChar c : text)
        if (kCaracteresInvalidos.contains(c)) return false;
    return true;
}

bool TF_Notify::validarListaDeEmail(const TListaNotificacoes& pListaNotificacoes)
{
    for (int i = 0; i < pListaNotificacoes.Count(); ++i) {
        const TNotificacoes& n = *pListaNotificacoes.Objects(i);
        const QString fim = textoDe(n.chave) + u" - "_s + textoDe(n.nome) + u"!"_s;
        auto recusa = [&](const QString& texto) {
            MessageDlg(texto + fim, mtWarning, {mbOK});
            return false;
        };
        if (textoDe(n.mensagem).trimmed().isEmpty())
            return recusa(u"É Necessário Informar uma Mensagem para a Entidade: "_s);
        if (textoDe(n.remetente).trimmed().isEmpty())
            return recusa(u"É Necessário Informar o Remetente para a Entidade: "_s);
        if (textoDe(n.assunto).trimmed().isEmpty())
            return recusa(u"É Necessário Informar o Assunto para a Entidade: "_s);
        const QString destinatario = textoDe(n.destinatario);
        if (destinatario.trimmed().isEmpty())
            return recusa(u"É Necessário informar o Email para a Entidade: "_s);
        // each piece as it stands between the separators, so a list ending in ";" fails on its
        // empty remainder
        for (const QString& parte : destinatario.split(u';'))
            if (!validarEmail(parte)) return recusa(u"Email Inválido para a Entidade: "_s);
    }
    return true;
}

bool TF_Notify::gravarEmailsEntidade(const TListaNotificacoes& list)
{
    bool tudo = true;
    const QString tipo = tipoEmailProcesso();
    for (int i = 0; i < list.Count(); ++i) {
        const TNotificacoes& n = *list.Objects(i);
        QString texto = textoDe(n.destinatario).trimmed() + u';';
        texto.remove(u'\r').remove(u'\n');
        for (const QString& bruto : texto.split(u';')) {
            const QString endereco = bruto.trimmed();
            if (endereco.isEmpty()) continue;
            try {
                auto q = NovaConsulta({uR"(SELECT 1 FROM NIMBO_VEN.ENTIDADE_EMAIL
 WHERE ID_ENTIDADE = :ID_ENTIDADE
   AND TIPO_MAIL = :TIPO_MAIL
   AND LOWER(EMAIL) = LOWER(:EMAIL))"_s});
                q->ParamByName(u"ID_ENTIDADE"_s).SetAsFloat(numeroDe(n.chave));
                q->ParamByName(u"TIPO_MAIL"_s).SetAsString(tipo);
                q->ParamByName(u"EMAIL"_s).SetAsString(endereco);
                q->Open();
                if (!q->IsEmpty()) continue;
                const double id = ProximaSequencia(u"NIMBO_VEN.SQ_ENTIDADE_EMAIL"_s);
                auto ins = NovaConsulta({uR"(BEGIN
  INSERT INTO NIMBO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL)
  VALUES (:ID_ENTIDADE_EMAIL, :ID_ENTIDADE, :TIPO_MAIL, :EMAIL);
  COMMIT;
END;)"_s});
                ins->ParamByName(u"ID_ENTIDADE_EMAIL"_s).SetAsFloat(id);
                ins->ParamByName(u"ID_ENTIDADE"_s).SetAsFloat(numeroDe(n.chave));
                ins->ParamByName(u"TIPO_MAIL"_s).SetAsString(tipo);
                ins->ParamByName(u"EMAIL"_s).SetAsString(endereco.toLower());
                ins->ExecSQL();
            } catch (const std::exception& e) {
                // the e-mail is still queued; the address is only not kept for the next time
                tudo = false;
                MessageDlg(u"Não foi possível gravar o e-mail "_s + endereco + u" da entidade "_s +
                               textoDe(n.chave) + u". Erro: "_s + ExceptionMessage(e),
                           mtWarning, {mbOK});
            }
        }
    }
    return tudo;
}

QString TF_Notify::SubstituiVariavelMensagem(const TListaTags& ListaTags, const QString& mensagemOriginal)
{
    QString texto = mensagemOriginal;
    for (int i = 0; i < ListaTags.Count(); ++i) {
        const TTag& t = *ListaTags.Objects(i);
        const QString variavel = textoDe(t.variavel);
        if (variavel.isEmpty()) continue;
        texto.replace(variavel, textoDe(t.valor), Qt::CaseInsensitive);
    }
    return texto;
}

bool TF_Notify::gravarNotificacao(const TNotificacoes& n, const TListaAnexos& anexos)
{
    // a key that cannot be drawn stops the whole send: it is no failure of this one row
    const double id = ProximaSequencia(u"NIMBO.SQ_NOTIFICACAO"_s);
    try {
        const TListaTags& tags = n.Entidade ? n.Entidade->ListaTags : TListaTags();
        auto q = NovaConsulta({uR"(BEGIN
  INSERT INTO NIMBO.NOTIFICACAO
    (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, REMETENTE,
     DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)
  VALUES
    (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, SYSDATE, :USUARIO_CRIACAO, 'E', :REMETENTE,
     :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA);
  COMMIT;
END;)"_s});
        q->ParamByName(u"ID_NOTIFICACAO"_s).SetAsFloat(id);
        q->ParamByName(u"ID_PROCESSO_NOTIFICACAO"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"ID_PROCESSO_NOTIFICACAO"_s).SetValue(n.idProcesso);
        q->ParamByName(u"USUARIO_CRIACAO"_s).SetAsString(UsuarioBanco().trimmed());
        q->ParamByName(u"REMETENTE"_s).SetAsString(textoDe(n.remetente));
        q->ParamByName(u"DESTINATARIO"_s).SetAsString(textoDe(n.destinatario));
        q->ParamByName(u"ASSUNTO"_s).SetAsString(SubstituiVariavelMensagem(tags, textoDe(n.assunto)));
        q->ParamByName(u"MENSAGEM"_s).SetAsString(SubstituiVariavelMensagem(tags, textoDe(n.mensagem)));
        q->ParamByName(u"TABELA"_s).SetAsString(textoDe(n.tabela));
        q->ParamByName(u"CHAVE"_s).SetAsString(textoDe(n.chave));
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(n.codigoEmpresa);
        q->ExecSQL();
    } catch (const std::exception& e) {
        MessageDlg(u"Erro ao gerar Notificação. Erro: "_s + ExceptionMessage(e), mtError, {mbOK});
        return false;
    }

    bool tudo = true;
    for (int i = 0; i < anexos.Count(); ++i) {
        const TAnexo& a = *anexos.Objects(i);
        try {
            const QString caminho = textoDe(a.caminhoArquivo);
            QFile f(caminho);
            if (!QFileInfo(caminho).isFile())
                throw Exception(u"O arquivo \""_s + caminho + u"\" não foi encontrado."_s);
            if (!f.open(QIODevice::ReadOnly))
                throw Exception(u"O arquivo \""_s + caminho + u"\" não pôde ser lido: "_s + f.errorString());
            const QByteArray conteudo = f.readAll();
            auto q = NovaConsulta(
                {uR"(INSERT INTO NIMBO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)
VALUES (NIMBO.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO))"_s});
            q->ParamByName(u"ID_NOTIFICACAO"_s).SetAsFloat(id);
            q->ParamByName(u"ANEXO"_s).SetAsBlob(conteudo);
            q->ParamByName(u"NOME_ARQUIVO"_s).SetAsString(nomeDoArquivo(a));
            q->ExecSQL();
        } catch (const std::exception& e) {
            tudo = false;
            MessageDlg(u"Erro ao gerar Anexo Notificação. Erro: "_s + ExceptionMessage(e), mtError, {mbOK});
        }
    }
    return tudo;
}

bool TF_Notify::notificar(const TListaNotificacoes& pListaNotificacoes)
{
    // every failure is told as it happens and the run goes on; the result says whether all went
    // through, not only the last row
    bool tudo = pListaNotificacoes.Count() > 0;
    for (int i = 0; i < pListaNotificacoes.Count(); ++i) {
        const TNotificacoes& n = *pListaNotificacoes.Objects(i);
        TListaAnexos daEntidade;
        const QString entidade = n.Entidade ? textoDe(n.Entidade->idEntidade) : QString();
        for (int j = 0; j < n.ListaAnexos.Count(); ++j) {
            const TAnexo& a = *n.ListaAnexos.Objects(j);
            const QString para = textoDe(a.idEntidade);
            if (para.isEmpty() || numeroDe(a.idEntidade) == 0 || para == entidade ||
                (!entidade.isEmpty() && numeroDe(a.idEntidade) == numeroDe(n.Entidade->idEntidade)))
                daEntidade.AddObject(n.ListaAnexos.Strings(j), n.ListaAnexos.Objects(j));
        }
        if (n.Entidade) {
            const int t = n.Entidade->ListaTags.IndexOf(u"<LISTA_ANEXO>"_s);
            if (t >= 0) {
                QStringList nomes;
                for (int j = 0; j < daEntidade.Count(); ++j)
                    nomes << nomeDoArquivo(*daEntidade.Objects(j));
                n.Entidade->ListaTags.Objects(t)->valor = nomes.join(u"; "_s);
            }
        }
        if (!gravarNotificacao(n, daEntidade)) tudo = false;
    }
    return tudo;
}

void TF_Notify::btnEnviarClick(QObject*)
{
    if (MessageDlg(u"Deseja Enviar as Notificações?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    qryDestinatario->CheckBrowseMode();
    if (!existeDestinatarioSelecionado()) {
        MessageDlg(u"ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."_s,
                   mtWarning, {mbOK});
        return;
    }
    try {
        alimentarListaNotificacoes();
        if (validarListaDeEmail(listaNotificacoes)) {
            const bool enderecos = gravarEmailsEntidade(listaNotificacoes);
            const bool fila = notificar(listaNotificacoes);
            if (fila && enderecos)
                MessageDlg(u"Notificações Geradas com Sucesso!"_s, mtWarning, {mbOK});
            else if (fila)
                MessageDlg(
                    u"Notificações Geradas com Sucesso, mas nem todos os e-mails novos foram gravados na "
                    u"entidade."_s,
                    mtWarning, {mbOK});
            else
                MessageDlg(
                    u"ATENÇÃO! Nem todas as notificações foram geradas. Verifique as mensagens de erro."_s,
                    mtWarning, {mbOK});
        }
        listaNotificacoes.Clear();
        Close();
    } catch (const EAbort&) {
        listaNotificacoes.Clear();
        throw;
    } catch (const std::exception& e) {
        listaNotificacoes.Clear();
        MessageDlg(u"Erro: "_s + ExceptionMessage(e), mtWarning, {mbOK});
    }
}
