#pragma once
// E-mail notifications. The system sends no e-mail itself: it writes each one into the queue of the
// ERP's database (NIMBO.NOTIFICACAO, its attachments in NIMBO.NOTIFICACAO_ANEXO), flagged as not
// sent, and a sender outside the system delivers them.
//
// A notification (TNotificacoes) names its sender, recipients, subject and message templates, the
// record it is about and its attachments; its entity's tags fill the templates when it is queued.
// TF_Notify is the composer on which a user picks the recipients, sender, template and attachments;
// its notificar is also the queue writer of the slip production, which never shows it.
//
// Recipients and attachments are shared: the composer's notifications hold the caller's entities and
// the composer's own attachments, so they are kept by shared pointers.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_Form5.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <memory>

// Objects under texts, in insertion order, duplicates allowed; texts compare without regard to
// letter case.
template <class T> class TListaObjetos
{
public:
    void AddObject(const QString& s, std::shared_ptr<T> o) { itens_.append({s, std::move(o)}); }
    int IndexOf(const QString& s) const
    {
        for (int i = 0; i < itens_.size(); ++i)
            if (itens_[i].first.compare(s, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    int Count() const { return int(itens_.size()); }
    const QString& Strings(int i) const { return itens_[i].first; }
    const std::shared_ptr<T>& Objects(int i) const { return itens_[i].second; }
    void Delete(int i) { itens_.removeAt(i); }
    void Clear() { itens_.clear(); }

private:
    QList<QPair<QString, std::shared_ptr<T>>> itens_;
};

// One template variable: its text as it stands in a template ("<EMPRESA_CNPJ>") and its value.
class TTag
{
public:
    QVariant variavel;
    QVariant valor;
};

using TListaTags = TListaObjetos<TTag>;

// One recipient entity (NIMBO_VEN.ENTIDADE) and the variables of its templates.
class TEntidade
{
public:
    QVariant idEntidade;
    TListaTags ListaTags; // each tag under the text of its variable

    void adicionarTag(std::shared_ptr<TTag> tag);
    void adicionarTag(const QVariant& variavel, const QVariant& valor);
};

// One attachment. nomeArquivo is also its key in every list; idEntidade empty or 0 means "for every
// recipient".
class TAnexo
{
public:
    QVariant nomeArquivo;
    QVariant caminhoArquivo;
    QVariant tamanhoArquivo;
    QVariant idEntidade;
};

using TListaAnexos = TListaObjetos<TAnexo>;
using TListaEntidades = TListaObjetos<TEntidade>;

// One notification to be queued.
class TNotificacoes
{
public:
    QVariant chave;        // the key of the record it is about
    QVariant tabela;       // that record's table, schema-qualified
    QVariant remetente;    // the sender's address
    QVariant destinatario; // the recipients' addresses, separated by ";"
    QVariant assunto;      // subject template
    QVariant mensagem;     // message template
    QVariant nome;         // the recipient's name, for messages
    QVariant codigoEmpresa;
    QVariant idProcesso; // NIMBO.PROCESSO_NOTIFICACAO
    TListaAnexos ListaAnexos;
    std::shared_ptr<TEntidade> Entidade = std::make_shared<TEntidade>();
};

using TListaNotificacoes = TListaObjetos<TNotificacoes>;

class TF_Notify : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Notify(vcl::TComponent* owner);
    ~TF_Notify() override;

    vcl::TToolButton* ToolButton1;
    vcl::TToolButton* btnEnviar;

    db::TQuery* qryRemetente;
    db::TDataSource* dsRemetente;
    db::TQuery* qryDestinatario;
    db::TDataSource* dsDestinatario;
    db::TQuery* qryEntidade;

    vcl::TLabel* lblRemetente;
    vcl::TDBLookupComboBox* cmbRemetente;
    vcl::TGroupBox* gbDestinatario;
    vcl::TcxGrid* grdDestinatario;
    vcl::TcxGridDBTableView* grdDestinatarioDBTableView1;
    vcl::TSpeedButton* btnEmailDestinatario;
    vcl::TSpeedButton* b_SelecionarTodos;
    vcl::TSpeedButton* b_DesmarcarTodos;
    vcl::TSpeedButton* b_InverterSelecao;
    vcl::TLabel* lblAssunto;
    vcl::TEdit* edtAssunto;
    vcl::TSpeedButton* btnLocalizarAssunto;
    vcl::TLabel* lblMensagem;
    vcl::TMemo* meMensagens;
    vcl::TGroupBox* pnlAnexo;
    vcl::TListView* lvAnexos;
    vcl::TSpeedButton* btnAnexarArquivo;
    vcl::TSpeedButton* btnRemoverAnexo;
    vcl::TOpenDialog* opdCaminhoDocumento;

    // The last notification built by a send.
    std::shared_ptr<TNotificacoes> notificacoes;

    // Prepares a session of the process for the caller's recipients (TEntidade objects under the text
    // of their idEntidade), with the attachment panel shown or hidden.
    void gerenciarNotificacoes(double idTipoProcesso, const QString& tabela,
                               const TListaEntidades& ListaEntidade, double vCodigoEmpresa,
                               bool vExibiListaAnexos);
    // Adds a copy of the attachment for the entity; false, after a warning, when a file of that
    // name is attached already.
    bool adicionarAnexo(const TAnexo& anexo, double idEntidade);
    // The file's size as "1,5 Kb"; the size of a file that cannot be found is -1 bytes.
    static QString getTamanhoArquivoFormatado(const QString& Caminho);
    // Queues every notification of the list, each failure told in an error box as it happens;
    // true only when every row of every notification was written (false for an empty list).
    bool notificar(const TListaNotificacoes& pListaNotificacoes);

    // The composer's attachments, by file name.
    const TListaAnexos& ListaAnexos() const { return listaAnexos; }

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void btnEnviarClick(QObject* Sender);
    void btnLocalizarAssuntoClick(QObject* Sender);
    void btnEmailDestinatarioClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void btnAnexarArquivoClick(QObject* Sender);
    void btnRemoverAnexoClick(QObject* Sender);
    void lvAnexosDblClick(QObject* Sender);

private:
    void build();
    void buildConsultas();
    void alimentarGridDestinatario(const TListaEntidades& ListaEntidade);
    void alimentarListaNotificacoes();
    bool validarListaDeEmail(const TListaNotificacoes& pListaNotificacoes);
    bool validarEmail(const QString& text) const;
    // Registers the addresses the entities do not have yet; false when one could not be written
    // (each failure is told).
    bool gravarEmailsEntidade(const TListaNotificacoes& list);
    static QString SubstituiVariavelMensagem(const TListaTags& ListaTags, const QString& mensagemOriginal);
    void removerAnexo(const QString& arquivo);
    static qint64 TamanhoArquivoBytes(const QString& arquivo);
    static QString formatarTamanhoArquivo(qint64 bytes);
    bool existeDestinatarioSelecionado();
    // The e-mail kind the process works with: "FI", "CP", or "PE" for any other process.
    QString tipoEmailProcesso() const;
    void marcarDestinatarios(int como); // 1, 0, or -1 to flip
    bool gravarNotificacao(const TNotificacoes& n, const TListaAnexos& anexos);

    double idProcesso = 0;
    double codigoEmpresa = 0;
    QString vTabela;
    TListaNotificacoes listaNotificacoes;
    TListaAnexos listaAnexos;
    TListaEntidades ListaEntidades; // the caller's recipients (shared with it)
};
