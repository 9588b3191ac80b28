/*
 * Edits one cheque of the settlement, typed by hand or filled in from its CMC7 line. The controls
 * are bound to the cheque query of the shared screen object, so a value set in a field shows at
 * once. FormShow prepares each opening: it takes data from the titles, applies the limit of one
 * cheque for several titles and locks or opens fields according to the reader's settings. A line
 * from the serial port and one entered in DBEdit4 both end in ComDataPacket1Packet, which checks
 * it and splits it into fields. The opener is reached through optional callbacks, tested before
 * each call.
 */
#include "src/receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/LinhaCmc7.h"
#include "src/receivables/RecebimentoTituloComum.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Cheque_Detalhe* F_Recebimento_Titulo_Cheque_Detalhe = nullptr;

namespace {

const QColor kLedAceso(0, 0, 255);
const QColor kLedApagado(0x80, 0x80, 0x80);

} // namespace

TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(TComponent* owner,
                                                                           TRecebimentoTituloTela& tela)
    : TF_DetailGrid2(owner), tela_(tela)
{
    build();
    ui::Form(this).OnShow(&TF_Recebimento_Titulo_Cheque_Detalhe::FormShow);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::build()
{
    setObjectName(u"F_Recebimento_Titulo_Cheque_Detalhe"_s);
    SetCaption(u"Detalhe Recebimento Cheque"_s);
    BorderStyle = bsSingle;
    using C = TF_Recebimento_Titulo_Cheque_Detalhe;
    ui::Add(ToolBar1, {
                          UI_MAKE(B_Porta, u"Configurar"_s)
                              .Hint(u"Configura a porta do leitor de cheques"_s)
                              .OnClick(&C::B_PortaClick),
                          UI_MAKE(ComLed1).Width(14).Height(14).Hint(u"Leitor Desativado"_s),
                      });
    B_Porta->SetFontBold(true);
    B_Porta->SetFontColor(QColor(0, 0, 0x80));
    ComLed1->SetColor(kLedApagado);
    // One width for the first label of each row makes the entry fields line up in a column.
    auto rotulo = [](TLabel*& l, const QString& nome, const QString& texto) {
        return ui::Make(l, nome, texto).Width(130);
    };
    ui::Lay(
        ClientArea,
        ui::Column(
            {14, 10, 14, 12}, 8,
            {
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label6, u"Label6"_s, u"Código &Barra"_s),
                            UI_MAKE(DBEdit4).Width(300).OnExit(&C::DBEdit4Exit),
                            UI_MAKE(B_CodigoBarra, u"..."_s)
                                .Hint(u"Digitar ou corrigir a linha do cheque"_s)
                                .OnClick(&C::B_CodigoBarraClick),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label1, u"Label1"_s, u"B&anco"_s),
                            UI_MAKE(DBEdit1).Width(60).OnExit(&C::DBEdit1Exit),
                            UI_MAKE(b_banco, u"..."_s)
                                .Hint(u"Pesquisar os bancos (F3)"_s)
                                .OnClick(&C::b_bancoClick),
                            UI_MAKE(DBText1).MinWidth(260),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label2, u"Label2"_s, u"A&gência"_s),
                            UI_MAKE(DBEdit2).Width(70),
                            UI_MAKE(Label3, u"C&onta"_s),
                            UI_MAKE(DBEdit3).Width(110),
                            UI_MAKE(Label4, u"C&heque"_s),
                            UI_MAKE(DBEdit5).Width(90),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label5, u"Label5"_s, u"&Espécie"_s),
                            UI_MAKE(DBEdit6).Width(60).OnExit(&C::DBEdit6Exit),
                            UI_MAKE(B_Especie, u"..."_s)
                                .Hint(u"Pesquisar as espécies (F3)"_s)
                                .OnClick(&C::B_EspecieClick),
                            UI_MAKE(DBText2).MinWidth(260),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label7, u"Label7"_s, u"Vencimento &Original"_s),
                            UI_MAKE(AdrockDBDateTimeEdit1).Width(120).OnExit(&C::AdrockDBDateTimeEdit1Exit),
                            UI_MAKE(Label8, u"&Vencimento"_s),
                            UI_MAKE(AdrockDBDateTimeEdit2).Width(120).OnExit(&C::AdrockDBDateTimeEdit2Exit),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label9, u"Label9"_s, u"&Portador"_s),
                            UI_MAKE(DBEdit7).Width(300),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label10, u"Label10"_s, u"Va&lor"_s),
                            UI_MAKE(RxDBCalcEdit1).Width(120),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label11, u"Label11"_s, u"Cliente"_s),
                            UI_MAKE(DBEdit8).Width(80),
                            UI_MAKE(Label_Cliente).MinWidth(300),
                            ui::Stretch(),
                        }),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            rotulo(Label12, u"Label12"_s, u"Empenho"_s),
                            UI_MAKE(DBEdit9).Width(80),
                            UI_MAKE(DBText3).MinWidth(300),
                            ui::Stretch(),
                        }),
                ui::Stretch(),
            }));
    resize(640, 420);
    // The letter marked with & in a caption moves the focus to the control named here, since a
    // label cannot take it.
    Label1->SetFocusControl(DBEdit1);
    Label2->SetFocusControl(DBEdit2);
    Label3->SetFocusControl(DBEdit3);
    Label4->SetFocusControl(DBEdit5);
    Label5->SetFocusControl(DBEdit6);
    Label6->SetFocusControl(DBEdit4);
    Label7->SetFocusControl(AdrockDBDateTimeEdit1);
    Label8->SetFocusControl(AdrockDBDateTimeEdit2);
    Label9->SetFocusControl(DBEdit7);
    Label10->SetFocusControl(RxDBCalcEdit1);
    // Ties the field to its search button, so that the key named in the button's hint can start
    // the search from the field.
    DBEdit1->SearchButton = b_banco;
    DBEdit6->SearchButton = B_Especie;
    // the client and the commitment come from the titles
    for (TDBEdit* e : {DBEdit8, DBEdit9}) {
        e->SetReadOnly(true);
        e->SetColor(clBtnFace);
        e->SetTabStop(false);
    }
    // All controls share one data source and so follow the current cheque row. BANCO,
    // DESCRICAO_ESPECIE and EMPENHO are descriptions that this form looks up and writes into the
    // row itself.
    LigaCampos(&tela_.FonteCheque(), {
                                         {DBEdit1, "CODIGO_BANCO"},
                                         {DBText1, "BANCO"},
                                         {DBEdit2, "CODIGO_AGENCIA"},
                                         {DBEdit3, "NUMERO_CONTA"},
                                         {DBEdit5, "NUMERO_CHEQUE"},
                                         {DBEdit6, "CODIGO_ESPECIE"},
                                         {DBText2, "DESCRICAO_ESPECIE"},
                                         {DBEdit4, "CODIGO_BARRA"},
                                         {AdrockDBDateTimeEdit1, "VENCIMENTO_ORIGINAL"},
                                         {AdrockDBDateTimeEdit2, "VENCIMENTO"},
                                         {DBEdit7, "PORTADOR"},
                                         {RxDBCalcEdit1, "VALOR"},
                                         {DBEdit8, "CODIGO_CLIENTE"},
                                         {DBEdit9, "CODIGO_EMPENHO"},
                                         {DBText3, "EMPENHO"},
                                     });
    // Takes the button's event so that the opener also hears of a new row; B_NovoClick still runs
    // the base handler.
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };

    // as the reader leaves the factory: 2400 bits per second, seven data bits, no parity, one stop
    // bit, no flow control
    ComPort = new serial::TComPort(this);
    ComPort->setObjectName(u"ComPort"_s);
    // These are starting values. ConfiguraLeitor replaces them when the station has its own
    // settings, and a speed or data size it does not know leaves the present value in place.
    ComPort->Port = u"COM2"_s;
    ComPort->BaudRate = serial::br2400;
    ComPort->DataBits = serial::dbSeven;
    ComPort->StopBits = serial::sbOneStopBit;
    ComPort->Parity = serial::prNone;
    ComPort->FlowControl = serial::fcNone;
    // The lamp is driven by the port's own events, so it is right whether ConfiguraLeitor or
    // B_PortaClick opened or closed the port.
    ComPort->AfterOpen = [this] { ComPortAfterOpen(); };
    ComPort->AfterClose = [this] { ComPortAfterClose(); };
    ComDataPacket1 = new serial::TComDataPacket(this);
    ComDataPacket1->setObjectName(u"ComDataPacket1"_s);
    ComDataPacket1->SetComPort(ComPort);
    // Serial data may arrive in pieces. The packet component gathers them between the STX
    // character with "<" and ":" with the ETX character, and OnPacket then gets one whole line.
    ComDataPacket1->StartString = u"\x02<"_s;
    ComDataPacket1->StopString = u":\x03"_s;
    ComDataPacket1->OnPacket = [this](QObject* s, const QString& p) { ComDataPacket1Packet(s, p); };
}

// Looks the field up at each call, so that no reference is kept across a reopening of the query.
db::TField& TF_Recebimento_Titulo_Cheque_Detalhe::Campo(const char* nome) const
{
    return Cheque().FieldByName(QString::fromLatin1(nome));
}

// Moves a row that is only being viewed into edit state. A row already in insert or edit is left
// alone, and with no row nothing happens, so a caller that must write has to test the state
// afterwards.
void TF_Recebimento_Titulo_Cheque_Detalhe::Edita()
{
    db::TQuery& c = Cheque();
    if (c.State() == db::dsBrowse && !c.IsEmpty()) c.Edit();
}

// Keeps colour and read-only state together. For DBEdit4 the state is also a signal: DBEdit4Exit
// treats its text as a line to be split only while the field is open.
void TF_Recebimento_Titulo_Cheque_Detalhe::Trava(TDBEdit* e, bool travado)
{
    e->SetReadOnly(travado);
    e->SetColor(travado ? clBtnFace : clWindow);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow(QObject* Sender)
{
    // Set ahead of the base handler, so that it is in place when that one runs.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    const bool unificado = BuscaConfiguracao(u"plano_contas_unificado"_s).toInt() != 0;
    Label12->SetCaption(unificado ? u"Conta Contábil"_s : u"Empenho"_s);
    db::TQuery& c = Cheque();
    db::TQuery& w = tela_.ConsultaTrabalho();
    // Needs the opener's callback as well as its "N"; without a callback the form behaves as for a
    // change and fills in nothing from the titles.
    const bool adicionando = OperacaoDialogo && OperacaoDialogo() == u"N"_s;
    // Fields can be written only in insert or edit state. Client and commitment come from the
    // title row the work query stands on, so with several titles that row decides for the cheque.
    if (adicionando && (c.State() == db::dsInsert || c.State() == db::dsEdit)) {
        Campo("CODIGO_CLIENTE").SetValue(w.FieldByName(u"CODIGO_CLIENTE"_s).Value());
        Campo("CODIGO_EMPENHO").SetValue(w.FieldByName(u"CODIGO_EMPENHO"_s).Value());
        Campo("NUMERO_COBRANCA").SetAsFloat(0);
        // Proposes what the titles add up to, summed in cents: 100.10 and 200.20 give 30030 and so
        // 300.30. The opener clears mostra_valor when a cheque is already there.
        if (mostra_valor) Campo("VALOR").SetAsFloat(double(SomaCentavos(w, u"VALOR_LIQUIDO"_s)) / 100);
    }
    // The description is written into the cheque row and so needs the same state, but it is
    // refreshed for changes too, not just for new cheques.
    if (c.State() == db::dsInsert || c.State() == db::dsEdit)
        Campo("EMPENHO").SetValue(BuscaCampo(u"NIMBO_GER.Empenho"_s, u"descricao"_s, u"codigo_empenho"_s, {},
                                             Campo("CODIGO_EMPENHO").Value()));
    // A caption needs no edit state, so the client's name is shown for a row that is only being
    // viewed as well.
    Label_Cliente->SetCaption(BuscaCampo(u"NIMBO_FIN.Cliente"_s, u"razao_social"_s, u"codigo_cliente"_s, {},
                                         Campo("CODIGO_CLIENTE").Value())
                                  .toString());
    // one cheque pays several titles: a second one is not taken
    if (w.RecordCount() < 2 || tela_.TotalChequesInserido() < 1) {
        // Reached with a single title, or with several and no cheque stored yet. The callback is
        // tested because the opener may not have set it.
        if (HabilitaAdiciona) HabilitaAdiciona(true);
        B_Novo->SetEnabled(true);
        Novo1->setEnabled(true);
    } else if (c.State() == db::dsInsert) {
        // With two titles and one cheque stored, a further new row is refused: the row is dropped,
        // the opener's button is disabled and the form closes. Leaving at once also keeps the
        // reader from being opened for a window that is going away.
        c.Cancel();
        c.CancelUpdates();
        if (HabilitaAdiciona) HabilitaAdiciona(false);
        Close();
        return;
    } else {
        // The cheque already stored may still be changed; only going on to another one is blocked.
        B_Novo->SetEnabled(false);
        Novo1->setEnabled(false);
    }

    // the reader
    utiliza_leitor_cheque = BuscaConfiguracao(u"utiliza_leitor_cheque"_s).toInt();
    // Only the value 1 turns the reader on; any other setting leaves the form to manual entry.
    const bool leitor = utiliza_leitor_cheque == 1;
    B_Porta->SetVisible(leitor);
    ComLed1->SetVisible(leitor);
    // With a reader, bank, branch, account and cheque number come from the line alone and so are
    // locked, along with the bank search. Kind, dates, holder and value are not in the line and
    // stay open.
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit5})
        Trava(e, leitor);
    b_banco->SetEnabled(!leitor);
    if (!leitor) {
        // Without a reader the code field is of no use and is locked, while the four fields above
        // are open for typing.
        Trava(DBEdit4, true);
        B_CodigoBarra->SetEnabled(false);
        return;
    }
    try {
        ConfiguraLeitor();
        // With "L" the line is entered straight into DBEdit4 and taken up by DBEdit4Exit. Any
        // other type, an empty one included, keeps the field locked until B_CodigoBarra opens it.
        // That branch also serves when the port failed to open, since ConfiguraLeitor deals with
        // that error itself and the line can still be typed.
        if (Tipo_Leitor == u"L"_s) {
            Trava(DBEdit4, false);
            B_CodigoBarra->SetEnabled(false);
        } else {
            Trava(DBEdit4, true);
            B_CodigoBarra->SetEnabled(true);
        }
    } catch (...) {
        // If the settings cannot be applied at all, the field is left open, so the button that
        // would open it is not needed.
        B_CodigoBarra->SetEnabled(false);
        Trava(DBEdit4, false);
    }
    if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
}

// Reads the settings of this company and workstation and, for type "S" only, sets up and opens the
// serial port. Errors end in a message here, so FormShow goes on with whatever Tipo_Leitor was
// read before the failure.
void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor()
{
    try {
        auto q = NovaConsulta({u"SELECT /*PRG #6018 */ * FROM nimbo_pcp.parametro_balanca"_s,
                               u" WHERE codigo_empresa = :empresa"_s, u"   AND estacao = :estacao"_s});
        q->ParamByName(u"empresa"_s).SetValue(EmpresaAtual());
        // The station is looked up by its name in capitals, so a row whose name is stored in
        // another case would not be found.
        q->ParamByName(u"estacao"_s).SetAsString(NomeComputadorCliente().toUpper());
        q->Open();
        Tipo_Leitor = q->IsEmpty() ? QString() : q->FieldByName(u"TIPO_LEITOR"_s).AsString();
        // The type is stored before this return because FormShow needs it for the other types too,
        // which do not use the port.
        if (q->IsEmpty() || Tipo_Leitor != u"S"_s) return;
        // The port may still be open from an earlier showing of the form, and it is closed before
        // its settings change.
        if (ComPort->Connected()) ComPort->Close();
        ComPort->Port = q->FieldByName(u"PORTA_LEITOR"_s).AsString();
        switch (int(q->FieldByName(u"BITS_SEGUNDOS_LEITOR"_s).AsInteger())) {
        case 2400:
            ComPort->BaudRate = serial::br2400;
            break;
        case 4800:
            ComPort->BaudRate = serial::br4800;
            break;
        case 9600:
            ComPort->BaudRate = serial::br9600;
            break;
        case 14400:
            ComPort->BaudRate = serial::br14400;
            break;
        case 19200:
            ComPort->BaudRate = serial::br19200;
            break;
        case 38400:
            ComPort->BaudRate = serial::br38400;
            break;
        default:
            break; // the port keeps its speed
        }
        switch (int(q->FieldByName(u"BITS_DADOS_LEITOR"_s).AsInteger())) {
        case 5:
            ComPort->DataBits = serial::dbFive;
            break;
        case 6:
            ComPort->DataBits = serial::dbSix;
            break;
        case 7:
            ComPort->DataBits = serial::dbSeven;
            break;
        case 8:
            ComPort->DataBits = serial::dbEight;
            break;
        default:
            break;
        }
        // A null counts as 0 and so falls into the last case: 1 gives one stop bit, 1.5 one and a
        // half, and 0 or 2 gives two. Both compared values are exact in a double, so == is
        // reliable here.
        const db::TField& parada = q->FieldByName(u"BITS_PARADA_LEITOR"_s);
        const double bits = parada.IsNull() ? 0 : parada.AsFloat();
        ComPort->StopBits = bits == 1     ? serial::sbOneStopBit
                            : bits == 1.5 ? serial::sbOne5StopBits
                                          : serial::sbTwoStopBits;
        const QString paridade = q->FieldByName(u"PARIDADE_LEITOR"_s).AsString();
        // Any text other than the four listed, an empty one included, ends as space parity. This
        // differs from speed, data bits and flow control, which keep their present value when the
        // setting is not known.
        ComPort->Parity = paridade == u"Nenhum"_s  ? serial::prNone
                          : paridade == u"Par"_s   ? serial::prEven
                          : paridade == u"Ímpar"_s ? serial::prOdd
                          : paridade == u"Marca"_s ? serial::prMark
                                                   : serial::prSpace;
        const QString fluxo = q->FieldByName(u"CONTROLE_FLUXO_LEITOR"_s).AsString();
        if (fluxo == u"Nenhum"_s)
            ComPort->FlowControl = serial::fcNone;
        else if (fluxo == u"Hardware"_s)
            ComPort->FlowControl = serial::fcHardware;
        else if (fluxo == u"Software"_s)
            ComPort->FlowControl = serial::fcSoftware;
        ComDataPacket1->StartString = u"\x02<"_s;
        ComDataPacket1->StopString = u":\x03"_s;
        // Drops what was left of an unfinished packet, so that it is not joined to the first line
        // read after the port opens.
        ComDataPacket1->ResetBuffer();
        ComPort->Open();
    } catch (...) {
        MessageDlg(u"Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
                   u"cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"_s,
                   mtError, {mbOK});
    }
}

// Takes one CMC7 line into the current cheque. Sender tells the source: the packet component for a
// line from the port, null for a line that DBEdit4Exit passes on from the field.
void TF_Recebimento_Titulo_Cheque_Detalhe::ComDataPacket1Packet(QObject* Sender, const QString& Str)
{
    // a line read while another window has the user's attention is not this cheque's
    if (Screen->ActiveForm() != this) return;
    try {
        // The line is cleaned first, and the check and the split both work on the cleaned text.
        // The check answers with the message to show, empty when the line is good.
        const QString linha = LimpaLinhaCmc7(Str);
        const QString erro = ConfereLinhaCmc7(linha);
        if (!erro.isEmpty()) {
            MessageDlg(erro, mtError, {mbOK});
            // A line entered in the field must stop the exit from that field, so it aborts. A line
            // from the port has no caller to stop, and the cheque simply stays as it was.
            if (!Sender) Abort();
            return;
        }
        db::TQuery& c = Cheque();
        // When the query has no row, Edita changes nothing. The state test then throws, and the
        // general handler below turns that into the reading error message, before any field is
        // written.
        Edita();
        if (c.State() != db::dsEdit && c.State() != db::dsInsert)
            throw std::runtime_error("cheque not edited");
        const TLinhaCmc7 l = SeparaLinhaCmc7(linha);
        Campo("CODIGO_BANCO").SetAsString(l.Banco);
        // Setting the field by code does not run the control's exit event, so the lookup of the
        // bank's name is called directly.
        DBEdit1Exit(nullptr);
        Campo("CODIGO_AGENCIA").SetAsString(l.Agencia);
        Campo("NUMERO_CHEQUE").SetAsString(l.Cheque);
        Campo("NUMERO_CONTA").SetAsString(l.Conta);
        Campo("CODIGO_BARRA").SetAsString(l.Linha);
        // Moves on to the first date, as the line fills in the fields before it except the kind.
        if (AdrockDBDateTimeEdit1->isEnabled() && AdrockDBDateTimeEdit1->CanFocus())
            AdrockDBDateTimeEdit1->SetFocus();
    } catch (const EAbort&) {
        // Abort has to get past the general handler below; otherwise DBEdit4Exit would never learn
        // that the line was refused.
        throw;
    } catch (...) {
        MessageDlg(u"Erro na leitura do cheque!"_s, mtError, {mbOK});
    }
}

// Brings the bank's name in line with its code, and a cleared code clears the name too. Outside
// insert or edit it returns, since the row cannot be written then.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit1Exit(QObject*)
{
    db::TQuery& c = Cheque();
    if (c.State() != db::dsEdit && c.State() != db::dsInsert) return;
    const db::TField& codigo = Campo("CODIGO_BANCO");
    Campo("BANCO").SetValue(
        codigo.IsNull() ? QVariant()
                        : BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"nome"_s, u"codigo_banco"_s, {}, codigo.Value()));
}

// Does for the kind of title what DBEdit1Exit does for the bank, and B_EspecieClick calls it after
// a choice for the same reason.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit6Exit(QObject*)
{
    db::TQuery& c = Cheque();
    if (c.State() != db::dsEdit && c.State() != db::dsInsert) return;
    Campo("DESCRICAO_ESPECIE")
        .SetValue(BuscaCampo(u"NIMBO_FIN.especie_titulo"_s, u"Descricao"_s, u"codigo_especie"_s, {},
                             Campo("CODIGO_ESPECIE").AsString()));
}

// Takes up an entered line, then checks the length of the stored code, and at last locks the field
// again if it is one that the button opens.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit4Exit(QObject*)
{
    db::TQuery& c = Cheque();
    // A locked field has nothing new to offer, and splitting its old text again would overwrite
    // the cheque's fields on every exit.
    if (utiliza_leitor_cheque == 1 && !DBEdit4->ReadOnly() && !DBEdit4->Text().trimmed().isEmpty()) {
        try {
            ComDataPacket1Packet(nullptr, DBEdit4->Text());
        } catch (const EAbort&) {
            // The focus goes back first and the exception travels on, so that whatever caused the
            // exit is stopped as well.
            if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
            throw;
        }
    }
    const QString barra = Campo("CODIGO_BARRA").AsString();
    // Holds for new cheques only: an empty code passes, 30 characters pass, 29 or 31 are refused.
    // It looks at the stored field, so it applies also when the block above was skipped.
    if (c.State() == db::dsInsert && !barra.isEmpty() && barra.size() != 30) {
        MessageDlg(u"Quantidade de caracteres inválida para o código de barras !"_s, mtError, {mbOK});
        if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        Abort();
    }
    // Closes what B_CodigoBarraClick opened, so each correction needs a new click. With type "L"
    // the button is disabled and the field stays open for the next cheque.
    if (B_CodigoBarra->isEnabled()) Trava(DBEdit4, true);
}

// Serves both dates, finding the field through the control's own binding. Only the days are
// compared, against the server's clock: a cheque due on the 10th passes all through the 10th and
// is reported on the 11th. It shows the message and returns the focus but throws nothing, so the
// caller goes on.
void TF_Recebimento_Titulo_Cheque_Detalhe::ConfereVencimento(TAdrockDBDateTimeEdit* edit)
{
    const db::TField& f = Cheque().FieldByName(edit->DataField());
    if (f.IsNull()) return;
    if (DataHoraServidor().date() > f.AsDateTime().date()) {
        MessageDlg(u"Data de vencimento não pode ser menor que a data atual!"_s, mtError, {mbOK});
        if (edit->CanFocus()) edit->SetFocus();
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::AdrockDBDateTimeEdit1Exit(QObject*)
{
    db::TQuery& c = Cheque();
    // Only a new cheque takes its due date from the original one; when a stored cheque is changed,
    // a due date set apart from it must not be overwritten.
    if (c.State() != db::dsInsert) return;
    // Brings the text still in the control into the field, which would otherwise be read with its
    // old value.
    UpdateRecord(c);
    const db::TField& original = Campo("VENCIMENTO_ORIGINAL");
    // A past date is reported and not copied, so VENCIMENTO keeps what it had.
    if (!original.IsNull() && DataHoraServidor().date() > original.AsDateTime().date()) {
        ConfereVencimento(AdrockDBDateTimeEdit1);
        return;
    }
    // Runs on every exit while the row is new, so passing through this field again replaces a due
    // date typed in between, and an empty original date clears it.
    Campo("VENCIMENTO").SetValue(original.Value());
}

void TF_Recebimento_Titulo_Cheque_Detalhe::AdrockDBDateTimeEdit2Exit(QObject*)
{
    db::TQuery& c = Cheque();
    // The typed text can be passed on only in insert or edit state, whereas the check below runs
    // in any state.
    if (c.State() == db::dsEdit || c.State() == db::dsInsert) UpdateRecord(c);
    ConfereVencimento(AdrockDBDateTimeEdit2);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick(QObject*)
{
    DBEdit1->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT nome "Banco", codigo_banco "Código"
  FROM NIMBO_FIN.Banco
 WHERE nome like :wordsearch)"_s);
    // The result is the second column of the query, the code, and not the name that is searched
    // for. The search form is shared, so each caller sets the query, the result column and the
    // word search anew.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    // The row may be only in view, and the field cannot be written until it is in edit state.
    Edita();
    Campo("CODIGO_BANCO").SetValue(v);
    DBEdit1Exit(b_banco);
    DBEdit1->SetFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_EspecieClick(QObject*)
{
    DBEdit6->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT descricao "Descrição", Codigo_especie "Código"
  FROM NIMBO_FIN.especie_titulo
 ORDER BY descricao)"_s);
    F_PesquisaGlobal->ResultField = 2;
    // This query has no :wordsearch parameter, unlike the one for banks, so the word search has to
    // be off; it may still be on from an earlier search.
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edita();
    Campo("CODIGO_ESPECIE").SetValue(v);
    DBEdit6Exit(B_Especie);
}

// Opens the code field for one entry; leaving it with a good line locks it again in DBEdit4Exit.
void TF_Recebimento_Titulo_Cheque_Detalhe::B_CodigoBarraClick(QObject*)
{
    Trava(DBEdit4, false);
    if (!DBEdit4->hasFocus()) SetActiveControl(DBEdit4);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_PortaClick(QObject*)
{
    try {
        // The port is closed while its settings are changed. As nothing looks at how the dialog
        // ended, it is opened again even when the user changed nothing.
        if (ComPort->Connected()) ComPort->Close();
        // The choice lasts until the form is next shown with a type "S" reader, when
        // ConfiguraLeitor sets the port from the table again.
        ComPort->ShowSetupDialog(this);
        if (!ComPort->Connected()) ComPort->Open();
    } catch (...) {
        // the user may still read or type the line by hand
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterOpen()
{
    ComLed1->SetHint(u"Leitor Ativado"_s);
    ComLed1->SetColor(kLedAceso);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterClose()
{
    ComLed1->SetHint(u"Leitor Desativado"_s);
    ComLed1->SetColor(kLedApagado);
}

// Label_Cliente is a plain label filled in by FormShow, not bound to the row, so after saving it
// is emptied by hand or it would go on naming the saved cheque's client.
void TF_Recebimento_Titulo_Cheque_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
    Label_Cliente->SetCaption({});
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_NovoClick(QObject* Sender)
{
    TF_DetailGridBase::B_NovoClick(Sender);
    // Told after the base handler has done its part. This puts the opener's mode back to "N" when
    // the form had been opened to change a cheque.
    if (AoNovo) AoNovo();
}
