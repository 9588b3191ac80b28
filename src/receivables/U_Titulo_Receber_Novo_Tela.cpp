// The receivable list as a screen of its own: the search panel's handlers, the selection column and
// its buttons, the batch of slips of the ticked titles, the text export, the listing and the
// reopening of a title.

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/banking/U_Titulo_Receber_Inconsistencias.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/receivables/ListagemTituloReceber.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/reports/U_Preview.h"

#include <QDate>
#include <QSaveFile>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// The grid is frozen while f runs, and thawed also when f fails.
template <class F> void Congelado(db::TDataSet& d, F&& f)
{
    // The disable comes before the guard exists, so EnableControls runs only for a disable that
    // went through.
    d.DisableControls();
    struct Descongela
    {
        db::TDataSet& d;
        ~Descongela() { d.EnableControls(); }
    } descongela{d};
    f();
}

// The text in the system's ANSI code page (Windows-1252); a character it lacks becomes "?".
QByteArray ansi(const QString& s)
{
    // Index i holds the Unicode value of byte 0x80 + i, and 0 marks a byte without a character.
    // The euro sign, at index 0, becomes 0x80; the right single quote 0x2019, at index 18, becomes
    // 0x92. Moving an entry changes the byte written for it.
    static const char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray b;
    b.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0 to 0xFF have the same value in Unicode and in Windows-1252, so "ç" (0xE7)
        // is written as byte 0xE7. The range between them differs and goes through the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b += char(u);
            continue;
        }
        // The walk goes by UTF-16 unit, so a character stored as a surrogate pair gives two
        // question marks.
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlto[i] == u && u != 0) byte = char(0x80 + i);
        b += byte;
    }
    return b;
}

QString textoCampo(const db::TField& f)
{
    // A null gives an empty text, so the exported line keeps its column count.
    if (f.IsNull()) return QString();
    if (f.DataType() == db::ftDate || f.DataType() == db::ftDateTime) {
        const QDateTime d = f.AsDateTime();
        // Midnight is taken as "no time given": 5 March 2024 at 00:00 gives 05/03/2024, at 14:30
        // it gives 05/03/2024 14:30:00.
        return d.time() == QTime(0, 0) ? d.date().toString(u"dd/MM/yyyy"_s)
                                       : d.toString(u"dd/MM/yyyy hh:mm:ss"_s);
    }
    return f.AsString();
}

QString valorPonto(const db::TField& f)
{
    // QString::number ignores the system locale, so 1234.5 gives "1234.50" with a point. A decimal
    // comma would split the amount over two columns of the export.
    return QString::number(f.AsFloat(), 'f', 2);
}

} // namespace

void TF_Titulo_Receber_Novo::buildAcoes()
{
    ui::Add(ToolBar1,
            {
                UI_MAKE(b_Boleto, u"&Boleto"_s)
                    .Hint(u"Gera os boletos dos títulos selecionados"_s)
                    .OnClick(&TF_Titulo_Receber_Novo::b_BoletoClick),
                UI_MAKE(b_exportar, u"E&xportar"_s)
                    .Hint(u"Exportar dados"_s)
                    .OnClick(&TF_Titulo_Receber_Novo::b_exportarClick),
                UI_MAKE(b_reabertura, u"&Reabertura"_s).OnClick(&TF_Titulo_Receber_Novo::b_reaberturaClick),
            });
    // The button starts both hidden and disabled, and nothing in this method turns it on again.
    b_reabertura->SetVisible(false);
    b_reabertura->SetEnabled(false);
    Permisses1->SetCaption(u"Exportar"_s);
    Permisses1->OnClick = [this](QObject* s) { b_exportarClick(s); };
    OpenDialog1 = new TSaveDialog(this, u"OpenDialog1"_s);
    OpenDialog1->Filter = u"Arquivos CSV (*.csv)|*.csv|Todos os arquivos (*.*)|*.*"_s;
    OpenDialog1->Title = u"Exportar dados"_s;

    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyDown(s, k, m); };
    DBLookupComboBox1->OnSelect = [this](QObject* s) { DBLookupComboBox1Click(s); };
    ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
    for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        c->OnClick = [this](QObject* s) { CliqueCheck(s); };
    view_TituloReceber->OnDrawColumnCell = [this](TDBGrid& g, int r, TColumn& c, int st, TCellStyle& s) {
        view_TituloReceberCustomDrawCell(g, r, c, st, s);
    };
    // a tick posts at once, without the title's rules
    Q_Titulo_Receber->BeforeEdit = [this](db::TDataSet&) {
        // The focused column tells a tick from an ordinary edit, and it may be null. MarcaTodos
        // edits rows whatever column has the focus, so it raises vSelecao itself instead of
        // counting on this handler.
        if (view_TituloReceber->FocusedColumn() &&
            view_TituloReceber->FocusedColumn()->Name == u"view_TituloReceberCheck"_s)
            vSelecao = true;
    };
}

void TF_Titulo_Receber_Novo::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    // Only a plain F9 starts the search; with Shift, Ctrl or Alt the key passes on untouched.
    // Zeroing Key marks it as handled.
    if (Key == Qt::Key_F9 && Shift == Qt::NoModifier) {
        Key = 0;
        B_Pesquisa->Click();
    }
}

void TF_Titulo_Receber_Novo::DBLookupComboBox1Click(QObject*)
{
    // The parameter is changed while the query is closed, and the reopening fetches the rows of
    // the chosen company.
    Q_Titulo_Receber->Close();
    Q_Titulo_Receber->ParamByName(u"EMPRESA"_s).SetValue(DBLookupComboBox1->KeyValue());
    Q_Titulo_Receber->Open();
}

void TF_Titulo_Receber_Novo::ComboBox1Change(QObject*)
{
    // These keys, dates and amounts take comparisons only; the other choices also take the text
    // operators. The match is on the exact caption, accents included, so a caption changed in
    // ComboBox1 has to be changed here too.
    static const QStringList comparaveis = {
        u"Chave"_s,      u"Nota Saida"_s, u"Data Emissao"_s, u"Data Vencimento"_s, u"Vencimento Original"_s,
        u"Data Baixa"_s, u"Valor"_s,      u"Borderô"_s,      u"Ordem Venda"_s};
    if (comparaveis.contains(ComboBox1->Text()))
        ComboBox2->SetItems({u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s});
    else
        ComboBox2->SetItems({u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s, u"<"_s, u"<="_s, u">"_s,
                             u">="_s, u"<>"_s});
    // The list was just replaced, so the choice goes back to its first operator: "=" for the
    // comparable fields, "Contendo" for the others.
    ComboBox2->SetItemIndex(0);
}

void TF_Titulo_Receber_Novo::CliqueCheck(QObject* Sender)
{
    // Keeps at least one of the three boxes ticked. Clearing the last one ticks another in its
    // place: CheckBox2 when CheckBox1 was cleared, CheckBox1 when either of the others was.
    if (CheckBox1->Checked() || CheckBox2->Checked() || CheckBox3->Checked()) return;
    // ticking again runs this handler once more, which then finds a box ticked
    if (Sender == CheckBox1)
        CheckBox2->SetChecked(true);
    else
        CheckBox1->SetChecked(true);
}

void TF_Titulo_Receber_Novo::view_TituloReceberCustomDrawCell(TDBGrid& Sender, int Row, TColumn&, int State,
                                                              TCellStyle& Style)
{
    Style.FontColor = clBlack;
    Style.Bold = false;
    // The colour tells the state of the title: black when settled, red when open and past due,
    // blue when open and not yet due or without a due date. The comparison is strict and by date,
    // so a title due today is still blue and turns red tomorrow.
    const QVariant baixa = Sender.RowValue(Row, u"DATA_BAIXA"_s);
    if (!baixa.isValid() || baixa.isNull()) {
        const QVariant vencimento = Sender.RowValue(Row, u"DATA_VENCIMENTO"_s);
        Style.FontColor =
            vencimento.isValid() && !vencimento.isNull() && vencimento.toDate() < db::Now().date() ? clRed
                                                                                                   : clBlue;
    }
    // Comes after the state colours because it has to override them: red or blue text would be
    // hard to read on navy.
    if (State & gdSelected) {
        Style.Background = clNavy;
        Style.FontColor = clWhite;
    } else if (Row % 2 == 1) {
        Style.Background = QColor(241, 240, 237);
    }
}

void TF_Titulo_Receber_Novo::cxEditRepository1ButtonItem1PropertiesButtonClick(QObject*)
{
    auto* lista = new TF_Titulo_Receber_Inconsistencias(this);
    F_Titulo_Receber_Inconsistencias = lista;
    // The data source is handed over before ShowModal, so the window has its titles from the
    // moment it opens.
    lista->DS_Titulo = DS_Titulo_Receber;
    struct Libera
    {
        TF_Titulo_Receber_Inconsistencias* l;
        ~Libera()
        {
            // The global is cleared only while it still points to this window, so one put there in
            // the meantime is kept. The guard runs also when ShowModal throws.
            if (F_Titulo_Receber_Inconsistencias == l) F_Titulo_Receber_Inconsistencias = nullptr;
            l->Free();
        }
    } libera{lista};
    lista->ShowModal();
}

// Runs marca over each row of the open query, giving it the present tick and storing what it
// returns. The three selection buttons differ only in the function they pass.
void TF_Titulo_Receber_Novo::MarcaTodos(const std::function<int(int)>& marca)
{
    db::TQuery& q = *Q_Titulo_Receber;
    if (!q.Active()) return;
    Congelado(q, [&] {
        const db::TBookmark onde = q.GetBookmark();
        for (q.First(); !q.Eof(); q.Next()) {
            // Raised before each Edit and not once for the walk, so every row's edit and post
            // begins with the flag set, whatever the previous post did with it.
            vSelecao = true;
            q.Edit();
            q.FieldByName(u"CHECK"_s).SetAsInteger(marca(q.FieldByName(u"CHECK"_s).AsInteger()));
            q.Post();
        }
        // The walk ends past the last row; the bookmark takes the user back to the row they were
        // on.
        q.GotoBookmark(onde);
    });
}

void TF_Titulo_Receber_Novo::b_SelecionarTodosClick(QObject*)
{
    vSelecao = true;
    MarcaTodos([](int) { return 1; });
}

void TF_Titulo_Receber_Novo::b_DesmarcarTodosClick(QObject*)
{
    vSelecao = true;
    MarcaTodos([](int) { return 0; });
}

void TF_Titulo_Receber_Novo::b_InverterSelecaoClick(QObject*)
{
    vSelecao = true;
    // Only 1 counts as ticked, so 1 becomes 0 and any other value becomes 1.
    MarcaTodos([](int m) { return m != 1 ? 1 : 0; });
}

// Works in three passes: one counts the ticked titles, one has the detail make slips when some
// ticked title has none, and one walks the ticked titles that already have slips to show or print
// them. A refusal or failure on one title in the last pass doesn't stop the others.
void TF_Titulo_Receber_Novo::b_BoletoClick(QObject*)
{
    db::TQuery& q = *Q_Titulo_Receber;
    if (!q.Active()) return;
    int marcados = 0;
    int novos = 0;
    QList<double> ordem;
    Congelado(q, [&] {
        const db::TBookmark onde = q.GetBookmark();
        for (q.First(); !q.Eof(); q.Next()) {
            // The key of each row is kept, ticked or not, so that the last pass can find its
            // titles by key in list order even if the slip windows move the query. With five rows,
            // three ticked and one of those without a slip, ordem has 5 keys, marcados is 3 and
            // novos is 1.
            ordem << q.FieldByName(u"CHAVE"_s).AsFloat();
            if (q.FieldByName(u"CHECK"_s).AsString() != u"1"_s) continue;
            ++marcados;
            if (q.FieldByName(u"QTDE_BOLETOS"_s).AsString() == u"0"_s) ++novos;
        }
        q.GotoBookmark(onde);
    });
    if (marcados == 0) {
        MessageDlg(u"Nenhum título foi selecionado."_s, mtWarning, {mbOK});
        return;
    }
    // One suffix serves all the words of the question: 1 title gives "do boleto do Título
    // selecionado", 3 give "dos boletos dos Títulos selecionados".
    const QString s = marcados > 1 ? u"s"_s : QString();
    if (MessageDlg(u"Confirma a geração do"_s + s + u" boleto"_s + s + u" do"_s + s + u" Título"_s + s +
                       u" selecionado"_s + s + u"?"_s,
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;

    TF_Titulo_Receber_Novo_Detalhe& det = *detalhe_;
    // Congelado is not used here because the query must also be reloaded before the controls come
    // back. The guard is set only after the confirmation, so an answer of no leaves the list as it
    // was.
    q.DisableControls();
    struct Final
    {
        TF_Titulo_Receber_Novo& lista;
        ~Final()
        {
            lista.detalhe_->ImpressaoBoletoPelaTelaTituloReceber = false;
            // Reopening brings in the slip counts the batch changed. It comes before
            // EnableControls so that the grid is redrawn once, with the fresh rows, and it happens
            // also when the batch fails.
            lista.Q_Titulo_Receber->Close();
            lista.Q_Titulo_Receber->Open();
            lista.Q_Titulo_Receber->EnableControls();
        }
    } final{*this};
    BoletosNovos = novos;
    // State shared with the detail over the whole batch: the first flag decides whether the next
    // stored slip opens the dialog, the second whether the divergence report is printed at the
    // end. Left over from an earlier batch, either would mislead this one.
    det.vMostrouTelaImpressaoBoleto = false;
    det.vErroHomologacao = false;

    if (BoletosNovos > 0) {
        struct Limpa
        {
            TF_Titulo_Receber_Novo_Detalhe& det;
            ~Limpa()
            {
                // Runs at the end of this block, before the last pass starts, which is why the
                // flag is raised again below. Freeing the dialog here also leaves the global empty
                // for the one the last pass creates.
                det.ImpressaoBoletoPelaTelaTituloReceber = false;
                if (F_Titulo_Receber_Novo_Detalhe_Boleto) FreeAndNil(F_Titulo_Receber_Novo_Detalhe_Boleto);
            }
        } limpa{det};
        det.ImpressaoBoletoPelaTelaTituloReceber = true;
        // the detail is prepared on the first title it makes a slip for
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(u"CHECK"_s).AsString() == u"1"_s &&
                q.FieldByName(u"QTDE_BOLETOS"_s).AsString() == u"0"_s)
                break;
        det.FormShow(this);
        // Cleared again after FormShow, so that from here on the flag tells only of the slip
        // creation started by the click.
        det.vErroHomologacao = false;
        det.btnNovoBoleto->Click();
    }

    det.ImpressaoBoletoPelaTelaTituloReceber = true;
    for (double chave : ordem) {
        // A key no longer in the query is passed over.
        if (!q.Locate(u"CHAVE"_s, chave)) continue;
        // The tick and the count are read again from the row found, not remembered from the first
        // pass. A row that still shows "0" has no stored slip to print and is left out.
        if (q.FieldByName(u"CHECK"_s).AsString() != u"1"_s ||
            q.FieldByName(u"QTDE_BOLETOS"_s).AsString() == u"0"_s)
            continue;
        try {
            // Inconsistencies of an earlier run are removed before the title is checked, so those
            // recorded for it here don't pile up on old ones.
            auto apaga = NovaConsulta({u"DELETE /*PRG #4049*/ FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA"_s,
                                       u" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"_s});
            apaga->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(chave);
            apaga->ExecSQL();
            // The order of the branches matters: a title that is not of type "CO" or is already
            // settled gets an inconsistency and never reaches the dialog. The first title that
            // passes both checks opens it; the later ones go straight to printing.
            if (q.FieldByName(u"TIPO_COBRANCA"_s).AsString() != u"CO"_s) {
                InsereInconsistencia(
                    chave,
                    u"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"_s);
            } else if (!q.FieldByName(u"DATA_BAIXA"_s).IsNull()) {
                InsereInconsistencia(chave, u"Não é permitido gerar boleto de títulos liquidados!"_s);
            } else if (!det.vMostrouTelaImpressaoBoleto) {
                // created whole first: its creation handler resets the batch state set below
                F_Titulo_Receber_Novo_Detalhe_Boleto = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
                struct Libera
                {
                    ~Libera()
                    {
                        // The pointer is tested because the dialog may already have been released
                        // by the time the guard runs.
                        if (F_Titulo_Receber_Novo_Detalhe_Boleto)
                            FreeAndNil(F_Titulo_Receber_Novo_Detalhe_Boleto);
                    }
                } libera;
                F_Titulo_Receber_Novo_Detalhe_Boleto->Lista = this;
                F_Titulo_Receber_Novo_Detalhe_Boleto->ImpressaoBoletoPelaTelaTituloReceber = true;
                F_Titulo_Receber_Novo_Detalhe_Boleto->setSequencialTitulo(chave);
                // the title has its slip: it is viewed or printed as chosen, not made again
                F_Titulo_Receber_Novo_Detalhe_Boleto->usaBoletoGuardado();
                F_Titulo_Receber_Novo_Detalhe_Boleto->HabilitaDesabilitaComponentes(BoletosNovos > 0);
                F_Titulo_Receber_Novo_Detalhe_Boleto->ShowModal();
                // Set only once the dialog has returned. If it aborts or throws, the flag stays
                // false and the next valid title opens the dialog again.
                det.vMostrouTelaImpressaoBoleto = true;
            } else {
                F_eDocImpressaoBoleto = new TF_eDocImpressaoBoleto(this);
                struct Libera
                {
                    ~Libera() { FreeAndNil(F_eDocImpressaoBoleto); }
                } libera;
                F_eDocImpressaoBoleto->ImpressaoBoletoPelaTelaTituloReceber = true;
                F_eDocImpressaoBoleto->Empresa = q.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat();
                // No question is asked here: ImprimeVisualiza, "V" for viewing, holds the choice
                // for all the titles after the first.
                F_eDocImpressaoBoleto->ImprimeBoletoGerado(chave, ImprimeVisualiza == u"V"_s);
            }
        } catch (const EAbort&) {
            // the dialog told its refusal; the walk goes on
        } catch (const std::exception& e) {
            // The failure is recorded against its own title and the loop goes on with the next
            // key.
            InsereInconsistencia(chave, QString::fromUtf8(e.what()));
        }
    }

    // Printed once after the walk, covering the whole batch, not title by title.
    if (det.vErroHomologacao) {
        F_Rel_DivergenciaHomologacao = new TF_Rel_DivergenciaHomologacao(this);
        struct Libera
        {
            ~Libera() { FreeAndNil(F_Rel_DivergenciaHomologacao); }
        } libera;
        F_Rel_DivergenciaHomologacao->Pr_ImprimeDivergenciaHomologacao();
    }
}

void TF_Titulo_Receber_Novo::b_exportarClick(QObject*)
{
    if (!OpenDialog1->Execute()) return;
    if (OpenDialog1->FileName.trimmed().isEmpty()) {
        MessageDlg(u"ATENÇÃO: Escolha um arquivo de saída válido !"_s, mtError, {mbOK});
        // Abort raises the silent exception, so the click ends here with no second message.
        Abort();
    }
    db::TQuery& q = *Q_Titulo_Receber;
    if (!q.Active() || q.IsEmpty()) {
        MessageDlg(u"Não há dados para serem gerados !"_s, mtInformation, {mbOK});
        Abort();
    }
    const QString nome = OpenDialog1->FileName + u".csv"_s;
    // The header has fifteen columns in the order the loop below writes them; a column added or
    // moved in one must be changed in the other.
    QByteArray texto =
        ansi(u"Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento "
             u",Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança "_s) +
        "\r\n";
    Congelado(q, [&] {
        const db::TBookmark onde = q.GetBookmark();
        // The whole text is built in memory before the file is opened, so an error while reading
        // the rows touches no file.
        for (q.First(); !q.Eof(); q.Next()) {
            QString l;
            for (const char* c : {"CODIGO_EMPRESA", "CHAVE", "CODIGO_ESPECIE", "NUMERO_TITULO",
                                  "DESCRICAO_TITULO", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_EMISSAO",
                                  "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL"})
                l += textoCampo(q.FieldByName(QString::fromLatin1(c))) + u","_s;
            // Amounts go through valorPonto and not textoCampo, because the comma is the column
            // separator.
            l += valorPonto(q.FieldByName(u"VALOR"_s)) + u","_s;
            l += textoCampo(q.FieldByName(u"DATA_BAIXA"_s)) + u","_s;
            l += valorPonto(q.FieldByName(u"VALOR_RECEBIDO"_s)) + u","_s;
            l += textoCampo(q.FieldByName(u"CODIGO_TIPO_BAIXA"_s)) + u", "_s;
            l += textoCampo(q.FieldByName(u"DESCRICAO_ESPECIE_COBRANCA"_s));
            texto += ansi(l) + "\r\n";
        }
        q.GotoBookmark(onde);
    });
    // written beside the file and put in its place whole: a failure leaves what was there
    QSaveFile arquivo(nome);
    // The steps stop at the first that fails, and a short write counts as a failure. Without the
    // commit, QSaveFile drops its temporary file and the old one stays.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.commit())
        throw Exception(u"Não foi possível gravar o arquivo %1: %2"_s.arg(nome, arquivo.errorString()));
    MessageDlg(u"Arquivo gerado !"_s, mtInformation, {mbOK});
}

void TF_Titulo_Receber_Novo::B_PrintClick(QObject* Sender)
{
    // the base listing builds nothing: no grid is given to it
    if (!ListagemTitulos)
        ListagemTitulos = std::make_unique<TRelatorioListaTituloReceber>(*DS_Titulo_Receber);
    TRelatorioListaTituloReceber& r = *ListagemTitulos;
    r.myCheckBox1->Checked = CheckBox1->Checked();
    r.myCheckBox2->Checked = CheckBox2->Checked();
    r.myCheckBox3->Checked = CheckBox3->Checked();
    r.ppNomeUsuario->Caption = UsuarioBanco().trimmed();
    // With no company row to read, the caption is emptied, which also removes the name left by an
    // earlier call.
    r.ppLblEmpresa->Caption = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                                  ? Q_Empresa->FieldByName(u"RAZAO_SOCIAL"_s).AsString()
                                  : QString();
    // A call with another sender only prepares the listing; the preview opens just for the print
    // button.
    if (Sender != B_Print) return;
    Congelado(*Q_Titulo_Receber, [&] {
        // the listing walks the rows: the user's row is given back afterwards
        struct Volta
        {
            db::TQuery& q;
            db::TBookmark onde;
            ~Volta()
            {
                // The guards unwind in reverse: the preview is released first, then the row is
                // restored, then Congelado gives the controls back. A query closed in the meantime
                // has no row to return to.
                if (q.Active()) q.GotoBookmark(onde);
            }
        } volta{*Q_Titulo_Receber, Q_Titulo_Receber->GetBookmark()};
        auto* preview = new TF_Preview(this);
        struct Libera
        {
            TF_Preview* p;
            ~Libera() { p->Free(); }
        } libera{preview};
        r.ppRelatorio.DeviceType = u"Screen"_s;
        preview->Execute(r.ppRelatorio);
    });
}

void TF_Titulo_Receber_Novo::b_reaberturaClick(QObject*)
{
    // The number of the database session's user, stored below as the one who reopened the title.
    auto u = NovaConsulta({u"SELECT /*PRG #4049*/ uid usuario FROM DUAL"_s});
    u->Open();
    const QVariant usuario = u->Fields(0).Value();
    auto t = NovaConsulta(
        {u"SELECT /*PRG #4049*/ numero_titulo, codigo_cliente, codigo_empenho, data_vencimento,"_s,
         u"       data_vencimento_original, valor, multa, mora_diaria, desconto, data_desconto, abatimento,"_s,
         u"       despesas, numero_titulo_banco, codigo_empresa_origem, codigo_representante, comissao,"_s,
         u"       termo_responsabilidade, sequencial_especie_titulo"_s, u"  FROM NIMBO_FIN.Titulo_Receber"_s,
         u" WHERE sequencial_titulo_receber = :CHAVE"_s});
    // Read before the Append, as is the species below: afterwards the current row is the new blank
    // one and the source title's values can no longer be read from it.
    const double chave = Q_Titulo_Receber->FieldByName(u"CHAVE"_s).AsFloat();
    t->ParamByName(u"CHAVE"_s).SetAsFloat(chave);
    t->Open();
    // Leaves before anything is appended, so the list isn't left with a half-filled new row.
    if (t->IsEmpty()) return;
    const QString especie = Q_Titulo_Receber->FieldByName(u"CODIGO_ESPECIE"_s).AsString();
    db::TQuery& q = *Q_Titulo_Receber;
    q.Append();
    // The suffix is added to whatever number the source has: "123" gives "123-1", and reopening
    // that one gives "123-1-1".
    q.FieldByName(u"NUMERO_TITULO"_s).SetAsString(t->FieldByName(u"NUMERO_TITULO"_s).AsString() + u"-1"_s);
    q.FieldByName(u"CODIGO_ESPECIE"_s).SetAsString(especie);
    // These columns have the same name in the table and in the list, so one name serves both
    // sides. Those that differ, or that need a condition, are set one by one below.
    for (const char* c :
         {"SEQUENCIAL_ESPECIE_TITULO", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_VENCIMENTO",
          "DATA_VENCIMENTO_ORIGINAL", "VALOR", "MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS",
          "NUMERO_TITULO_BANCO", "CODIGO_REPRESENTANTE", "COMISSAO", "TERMO_RESPONSABILIDADE"})
        q.FieldByName(QString::fromLatin1(c)).SetValue(t->FieldByName(QString::fromLatin1(c)).Value());
    // Without a discount date the field is not assigned at all, and keeps what the new row started
    // with.
    if (!t->FieldByName(u"DATA_DESCONTO"_s).IsNull())
        q.FieldByName(u"DATA_DESCONTO"_s).SetValue(t->FieldByName(u"DATA_DESCONTO"_s).Value());
    // the origin company is the title's local company in this list
    q.FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).SetValue(t->FieldByName(u"CODIGO_EMPRESA_ORIGEM"_s).Value());
    // Links the new title to the one it reopens.
    q.FieldByName(u"SEQUENCIAL_TITULO_ANTERIOR"_s).SetAsFloat(chave);
    // An empty QTime gives midnight, so both dates carry the day alone and are equal.
    const QDateTime hoje(db::Now().date(), QTime());
    q.FieldByName(u"DATA_REABERTURA"_s).SetAsDateTime(hoje);
    q.FieldByName(u"DATA_EMISSAO"_s).SetAsDateTime(hoje);
    q.FieldByName(u"ORIGEM"_s).SetAsString(u"D"_s);
    q.FieldByName(u"USUARIO_REABERTURA"_s).SetValue(usuario);
    // The new title belongs to the company in use now, which may differ from that of the title it
    // reopens.
    q.FieldByName(u"CODIGO_EMPRESA"_s).SetValue(EmpresaAtual());
    // The query is handed over still inserting; nothing in this method posts the row.
    detalhe_->AlteraRegistro(q);
}
