// The payment modality's serial bar-code reader, and the supplier's bank data updated from the
// record.

#include "platform/serial/ComPort.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QBoxLayout>
#include <QLineEdit>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// The reader's light on every slip and bills page: a caption beside the bar-code edit the reads
// land in, saying whether the port is open.
const struct
{
    // Object name of the edit, matched exactly and case-sensitively by findChild. A row whose edit
    // is not found gets no light.
    const char16_t* edicao;
    // Object name given to the caption that LigaLeitor creates. ComLedChange finds the caption
    // again by this same name, so the name has to be unique in the dialog.
    const char16_t* legenda;
} LuzesLeitor[] = {
    {u"ed_Codigo_Barra", u"lblCodBarBrd"},
    {u"edtCodBarHSBC", u"lblCodBarHSBC"},
    {u"edtCodBarBB", u"lblCodBarBrasil"},
    {u"edtCodBarReal", u"lblCodBarraReal"},
    {u"edtCodBarUnb", u"lblCodBarraUnb"},
    {u"edtCodBarCtb", u"lblCodBarraCtb"},
    {u"edtCodBarItau", u"lblCodBarraItau"},
    {u"edtCodBarSantander", u"lblCodBarraSantander"},
    {u"edtCodBarBradesco", u"Label235"},
    {u"edtCodBarraBradescoCtaTriComCodigoBarra", u"Label263"},
    {u"edtCodBarraSantanderCtaTriComCodigoBarra", u"Label269"},
    {u"edtSofisaCodBarraTT", u"lblSofisaLeitorCodBarraDesativado"},
    {u"edtBanrisulCodBarraTT", u"lblBanrisulLeitorCodBarraDesativado"},
    {u"edtSafraCodBarraTT", u"lblSafraLeitorCodBarraDesativado"},
    {u"EdtCodBarraSicoob", u"LblCodBarSicoob"},
    {u"EdtCodBarraSicoobCtaTriComCodigoBarra", u"LblCodBarCtoSicoob"},
};

// The row layout that holds the widget.
QBoxLayout* linhaDe(QLayout* l, QWidget* w)
{
    // Ends the recursion: itemAt(i)->layout() is null for an item that holds a widget or a spacer,
    // so those items fall out here.
    if (!l) return nullptr;
    // indexOf sees only the direct items of a layout, which is why nested layouts are walked
    // below. A widget held directly by a layout that is not a box, such as a grid, yields null,
    // and the caller then leaves the caption outside any layout.
    if (l->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(l);
    for (int i = 0; i < l->count(); ++i)
        if (QBoxLayout* r = linhaDe(l->itemAt(i)->layout(), w)) return r;
    return nullptr;
}

// Shown for any failure in AbreLeitorCodBar, including one in the settings query. The \r
// characters are the message's line breaks.
const QString ErroLeitor =
    u"Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações "
    "no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"_s;

} // namespace

// Builds the captions, the port, the packet splitter and the settings query, and wires the two
// buttons. It opens nothing: the port opens in AbreLeitorCodBar or B_LeitorClick, which both use
// the objects made here and so must run after it. The edits must already exist, since a missing
// one is skipped for good.
void TF_Titulo_Pagar_Detalhe_Modalidade::LigaLeitor()
{
    for (const auto& l : LuzesLeitor) {
        auto* edicao = findChild<QWidget*>(QString::fromUtf16(l.edicao));
        if (!edicao) continue;
        // The caption shares the edit's parent, so it shows and hides with the edit's page. It
        // starts in the closed state, text and grey alike, because the port is not open yet.
        auto* luz =
            new TLabel(edicao->parentWidget(), QString::fromUtf16(l.legenda), u"Leitor CodBar desativado"_s);
        luz->SetFontColor(clGray);
        if (QBoxLayout* linha = linhaDe(edicao->parentWidget()->layout(), edicao)) linha->addWidget(luz);
    }
    ComPortLeitor = new serial::TComPort(this);
    ComPortLeitor->setObjectName(u"ComPortLeitor"_s);
    // as the component comes before a workstation's settings apply
    ComPortLeitor->Port = u"COM2"_s;
    // These values remain in force wherever the workstation's settings give a baud rate, data bits
    // or flow control that AbreLeitorCodBar does not recognise.
    ComPortLeitor->BaudRate = serial::br9600;
    ComPortLeitor->DataBits = serial::dbEight;
    ComPortLeitor->Parity = serial::prNone;
    ComPortLeitor->StopBits = serial::sbOneStopBit;
    ComPortLeitor->FlowControl = serial::fcHardware;
    // Both events lead to the same method, which asks the port for its state, so the captions
    // follow an opening or closing from whichever place it comes.
    ComPortLeitor->AfterOpen = [this] { ComLedChange(); };
    ComPortLeitor->AfterClose = [this] { ComLedChange(); };
    ComDataPacketLeitor = new serial::TComDataPacket(this);
    ComDataPacketLeitor->setObjectName(u"ComDataPacketLeitor"_s);
    ComDataPacketLeitor->SetComPort(ComPortLeitor);
    // A read is delivered only once CR LF arrives, so the reader has to be set to send that suffix
    // after each code.
    ComDataPacketLeitor->StopString = u"\r\n"_s;
    ComDataPacketLeitor->OnPacket = [this](QObject* s, const QString& p) {
        Guard(this, [&] { ComDataPacketLeitorPacket(s, p); });
    };

    // Kept for the life of the dialog and run again on each AbreLeitorCodBar; only the parameter
    // values change between runs.
    Q_ParametroPerifericos = new db::TQuery(this);
    Q_ParametroPerifericos->setObjectName(u"Q_ParametroPerifericos"_s);
    Q_ParametroPerifericos->SetSQLText(
        uR"(SELECT /*PRG #6018 */ porta_leitor, bits_segundos_leitor, bits_dados_leitor, Bits_Parada_leitor,
       Paridade_leitor, Controle_Fluxo_leitor
  FROM nimbo_pcp.parametro_balanca
 WHERE codigo_empresa = :codigo_empresa
   AND estacao = :estacao)"_s);
    Q_ParametroPerifericos->ParamByName(u"codigo_empresa"_s).SetDataType(db::ftInteger);
    Q_ParametroPerifericos->ParamByName(u"estacao"_s).SetDataType(db::ftString);

    B_Leitor->OnClick = [this](QObject* s) { B_LeitorClick(s); };
    B_AtualizaCadForn->OnClick = [this](QObject* s) { B_AtualizaCadFornClick(s); };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComLedChange()
{
    const QString texto =
        ComPortLeitor->Connected() ? u"Leitor CodBar ativado"_s : u"Leitor CodBar desativado"_s;
    // Every caption shows the same state, as one port serves all the pages. Captions that
    // LigaLeitor did not create are passed over.
    for (const auto& l : LuzesLeitor)
        if (auto* luz = findChild<TLabel*>(QString::fromUtf16(l.legenda))) {
            luz->SetCaption(texto);
            luz->SetFontColor(ComPortLeitor->Connected() ? clGreen : clGray);
        }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar()
{
    try {
        // The port is closed before the settings are read, so the new ones apply on a fresh open.
        // It also means that a workstation without a settings row ends with the reader closed.
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        db::TQuery& q = *Q_ParametroPerifericos;
        q.Close();
        q.ParamByName(u"codigo_empresa"_s).SetAsInteger(EmpresaAtual().toInt());
        // The name is upper-cased before the comparison, so the estacao column is expected to hold
        // upper-case names.
        q.ParamByName(u"estacao"_s).SetAsString(NomeComputadorCliente().toUpper());
        q.Open();
        // A workstation with no row simply has no reader: no message appears and the port stays
        // closed.
        if (q.IsEmpty()) return;

        ComPortLeitor->Port = q.FieldByName(u"porta_leitor"_s).AsString();
        // An unlisted rate keeps the one already in the component: 9600 on a first run, or
        // whatever an earlier run or the setup dialog left there.
        switch (q.FieldByName(u"bits_segundos_leitor"_s).AsInteger()) {
        case 2400:
            ComPortLeitor->BaudRate = serial::br2400;
            break;
        case 4800:
            ComPortLeitor->BaudRate = serial::br4800;
            break;
        case 9600:
            ComPortLeitor->BaudRate = serial::br9600;
            break;
        case 14400:
            ComPortLeitor->BaudRate = serial::br14400;
            break;
        case 19200:
            ComPortLeitor->BaudRate = serial::br19200;
            break;
        case 38400:
            ComPortLeitor->BaudRate = serial::br38400;
            break;
        default:
            break;
        }
        switch (q.FieldByName(u"bits_dados_leitor"_s).AsInteger()) {
        case 5:
            ComPortLeitor->DataBits = serial::dbFive;
            break;
        case 6:
            ComPortLeitor->DataBits = serial::dbSix;
            break;
        case 7:
            ComPortLeitor->DataBits = serial::dbSeven;
            break;
        case 8:
            ComPortLeitor->DataBits = serial::dbEight;
            break;
        default:
            break;
        }
        // Read as a float because 1.5 is a valid setting, and 1.5 is exact in binary, so the
        // equality test holds. Any value other than 1 or 1.5 selects two stop bits.
        const double parada = q.FieldByName(u"Bits_Parada_leitor"_s).AsFloat();
        ComPortLeitor->StopBits = parada == 1     ? serial::sbOneStopBit
                                  : parada == 1.5 ? serial::sbOne5StopBits
                                                  : serial::sbTwoStopBits;
        // The stored text must match these Portuguese words exactly, accent and capitals included.
        // Unlike the baud rate, a text outside the four does not keep the earlier value but
        // selects space parity.
        const QString paridade = q.FieldByName(u"Paridade_leitor"_s).AsString();
        ComPortLeitor->Parity = paridade == u"Nenhum"_s  ? serial::prNone
                                : paridade == u"Par"_s   ? serial::prEven
                                : paridade == u"Ímpar"_s ? serial::prOdd
                                : paridade == u"Marca"_s ? serial::prMark
                                                         : serial::prSpace;
        const QString fluxo = q.FieldByName(u"Controle_Fluxo_leitor"_s).AsString();
        if (fluxo == u"Nenhum"_s)
            ComPortLeitor->FlowControl = serial::fcNone;
        else if (fluxo == u"Hardware"_s)
            ComPortLeitor->FlowControl = serial::fcHardware;
        else if (fluxo == u"Software"_s)
            ComPortLeitor->FlowControl = serial::fcSoftware;
        // With no start marker, a packet is whatever arrives up to CR LF. The buffer is emptied
        // before opening so that part of an earlier read is not joined to the first new code.
        ComDataPacketLeitor->StartString.clear();
        ComDataPacketLeitor->StopString = u"\r\n"_s;
        ComDataPacketLeitor->ResetBuffer();
        ComPortLeitor->Open();
    } catch (const std::exception&) {
        // the dialog works on from the keyboard
        MessageDlg(ErroLeitor, mtError, {mbOK});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(QObject*, const QString& Packet)
{
    // A read that arrives with no open record, or in a read-only dialog, is dropped without a
    // message.
    if (!MainTable || !MainTable->Active() || somenteLeitura_) return;
    const QString s = Packet.trimmed();
    // Some banks have two bar-code edits; this flag picks between them. For example, bank 33 with
    // modality 11 fills edtCodBarraSantanderCtaTriComCodigoBarra, and with any other modality
    // edtCodBarSantander.
    const bool contas = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() == u"11"_s;
    const char16_t* nome = nullptr;
    switch (Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger()) {
    case 1:
        nome = u"edtCodBarBB";
        break;
    case 33:
        nome = contas ? u"edtCodBarraSantanderCtaTriComCodigoBarra" : u"edtCodBarSantander";
        break;
    case 41:
        nome = contas ? u"EdtCodBarraBanrisulCtaTriComCodigoBarra" : u"edtBanrisulCodBarraTT";
        break;
    case 237:
        // For this bank the file layout decides first: outside CNAB 240 the read goes to
        // ed_Codigo_Barra whatever the modality.
        if (leiaute_pagfor == u"CNAB 240"_s)
            nome = contas ? u"edtCodBarraBradescoCtaTriComCodigoBarra" : u"edtCodBarBradesco";
        else
            nome = u"ed_Codigo_Barra";
        break;
    case 341:
        nome = u"edtCodBarItau";
        break;
    case 356:
        nome = u"edtCodBarReal";
        break;
    case 399:
        nome = u"edtCodBarHSBC";
        break;
    case 409:
        nome = u"edtCodBarUnb";
        break;
    case 422:
        nome = u"edtSafraCodBarraTT";
        break;
    case 637:
        nome = contas ? u"EdtCodBarraSofisaCtaTriComCodigoBarra" : u"edtSofisaCodBarraTT";
        break;
    case 745:
        nome = u"edtCodBarCtb";
        break;
    case 756:
        nome = contas ? u"EdtCodBarraSicoobCtaTriComCodigoBarra" : u"EdtCodBarraSicoob";
        break;
    default:
        break;
    }
    // A bank not listed above and an edit that does not exist in the dialog both give null here,
    // and so the same message.
    auto* edicao = nome ? findChild<QLineEdit*>(QString::fromUtf16(nome)) : nullptr;
    if (!edicao) {
        MessageDlg(u"Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"_s, mtError, {mbOK});
        return;
    }
    // a bills edit is bound to the bar-code column: the read becomes its value
    if (auto* dados = qobject_cast<TDBEdit*>(edicao); dados && !dados->DataField().isEmpty()) {
        // The record has to be in edit state before the field is assigned below.
        if (!Editando()) PoeEmEdicao();
        // the code the record held before the first read that is not checked yet
        GuardaCodigoContaAntes();
        // Set only after the earlier code has been kept, and before the assignment that replaces
        // it. Keep this order, or the kept code would be the one just read.
        codigoContaLido_ = true;
        Campo(dados->DataField()).SetAsString(s);
    } else {
        // An edit with no bound column receives only the text; the record is not changed here.
        edicao->setText(s);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(QObject*)
{
    try {
        // Closed first so that the dialog's choices take effect on the open that follows. They go
        // into the component only, and the next AbreLeitorCodBar overwrites them from the
        // workstation's row if there is one.
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        ComPortLeitor->ShowSetupDialog(this);
        // The dialog's outcome is not looked at, so the port is opened again even when the user
        // changed nothing.
        if (!ComPortLeitor->Connected()) ComPortLeitor->Open();
    } catch (const std::exception&) {
        // a port the user chose that does not open leaves the reader closed
    }
    // Called directly as well as through the port's events, so the captions are right after a
    // failed open too.
    ComLedChange();
}

// ---------------------------------------------------------------- the supplier's bank data

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject* Sender)
{
    if (MessageDlg(u"Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no "
                   "cadastro do fornecedor?"_s,
                   mtInformation, {mbYes, mbNo}) != mrYes)
        return;
    try {
        const int banco = Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger();
        const QString forma = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
        // The supplier's Pix key is updated only when one of these banks meets modality 45 or 47;
        // every other pair updates the bank account. So 341 with 45 writes the key, while 341 with
        // 11, or 33 with 45, writes bank, agency and account.
        const bool bancoPix = banco == 341 || banco == 237 || banco == 41 || banco == 637;
        if (!bancoPix || (forma != u"45"_s && forma != u"47"_s)) {
            AtualizaCadastroFornecedor();
            return;
        }
        // the key is checked before it reaches the supplier
        DBM_chave_pixExit(Sender);
        // Reached only if the key check above returns normally; an exception from it goes to the
        // handler below and the supplier stays as it was.
        db::TQuery q(this);
        // no transaction of its own: the update joins the one open, or commits by itself
        q.SetSQL({u"UPDATE /*PRG #6018 */ nimbo_mat.fornecedor "_s, u"   SET tipo_chave = :tipo_chave, "_s,
                  u"       chave_pix  = :chave_pix "_s, u" WHERE codigo_fornecedor = :fornecedor "_s});
        q.ParamByName(u"fornecedor"_s).SetAsFloat(Titulo.codigo_fornecedor);
        q.ParamByName(u"tipo_chave"_s).SetAsString(Campo(u"TIPO_CHAVE"_s).AsString());
        q.ParamByName(u"chave_pix"_s).SetAsString(Campo(u"CHAVE_PIX"_s).AsString());
        q.ExecSQL();
    } catch (const std::exception&) {
        MessageDlg(u"Não foi possível atualizar os dados no cad. do forncedor!"_s, mtWarning, {mbOK});
        // Raised from inside the handler, so it leaves this method and stops whatever called it,
        // after the user has seen the warning.
        Abort();
    }
}

// Handles no exception itself: a failed update passes to B_AtualizaCadFornClick, which shows the
// warning.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaCadastroFornecedor()
{
    db::TQuery q(this);
    // no transaction of its own: the update joins the one open, or commits by itself
    q.SetSQL({u"UPDATE /*PRG #6018 */ nimbo_mat.fornecedor "_s, u"   SET codigo_banco = :banco, "_s,
              u"       codigo_agencia = :agencia, "_s, u"       digito_agencia = :digito_agencia, "_s,
              u"       conta_corrente_fornecedor = :conta, "_s,
              u"       digito_conta_corrente = :digito_conta "_s,
              u" WHERE codigo_fornecedor = :fornecedor "_s});
    // The supplier comes from the title, while the values written come from the payment record.
    q.ParamByName(u"fornecedor"_s).SetAsFloat(Titulo.codigo_fornecedor);
    // This is the bank of the supplier's account, a different field from CODIGO_BANCO_MODALIDADE,
    // which the caller used to choose the path.
    q.ParamByName(u"banco"_s).SetAsFloat(Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat());
    q.ParamByName(u"agencia"_s).SetAsFloat(Campo(u"CODIGO_AGENCIA_FORNECEDOR"_s).AsFloat());
    q.ParamByName(u"conta"_s).SetAsFloat(Campo(u"CONTA_CORRENTE_FORNECEDOR"_s).AsFloat());
    // Check digits travel as text, so one that is a letter, such as X, is kept.
    q.ParamByName(u"digito_agencia"_s).SetAsString(Campo(u"DIGITO_AGENCIA_FORNECEDOR"_s).AsString());
    q.ParamByName(u"digito_conta"_s).SetAsString(Campo(u"DIGITO_CONTA_FORNECEDOR"_s).AsString());
    q.ExecSQL();
    // Shown only when the update raised no exception.
    MessageDlg(u"Dados atualizados!"_s, mtWarning, {mbOK});
}
