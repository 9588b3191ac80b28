// The payable detail's rules of single fields: the title number cleaned of the characters banks
// refuse, the contract checked against the supplier, the school enrolment chosen as the document, the
// boleto fee, the discount's type, the due date against the discount's, and the issue date.

#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each character and what it becomes in a title number; any other stays as typed.
const std::pair<QString, QChar> kTrocasNumero[] = {
    {u"ÀÁÂÃÄ"_s, u'A'}, {u"ÈÉÊË"_s, u'E'},  {u"ÌÍÎÏ"_s, u'I'},     {u"ÒÓÔÕÖ"_s, u'O'},
    {u"ÙÚÛÜ"_s, u'U'},  {u"àáâãä"_s, u'a'}, {u"èéêë"_s, u'e'},     {u"ìíîï"_s, u'i'},
    {u"òóôõö"_s, u'o'}, {u"ùúûü"_s, u'u'},  {u"$@^`~ª´º"_s, u'.'},
};

} // namespace

void TF_Titulo_Pagar_Detalhe::LigaCampos()
{
    DBEdit1->OnExit = [this](QObject* s) { DBEdit1Exit(s); };
    DBEdit18->OnExit = [this](QObject* s) { DBEdit18Exit(s); };
    DBEdit18->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit18KeyDown(s, k, m); };
    b_Matricula->OnClick = [this](QObject* s) { b_MatriculaClick(s); };
    dbdtDocumento->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
        dbdtDocumentoKeyDown(s, k, m);
    };
    dbEdtTaxaBoleto->OnExit = [this](QObject* s) { dbEdtTaxaBoletoExit(s); };
    DBComboBox1->OnExit = [this](QObject* s) { DBComboBox1Exit(s); };
    // Another field's rule may send the focus on while the due date is taking it: the date is
    // checked only when the user was in it.
    DBDateEdit3->OnEnter = [this](QObject*) { vencimentoEntrou_ = true; };
    DBDateEdit3->OnExit = [this](QObject* s) {
        if (!vencimentoEntrou_) return;
        DBDateEdit3Exit(s);
        vencimentoEntrou_ = false;
    };
}

QString TF_Titulo_Pagar_Detalhe::LimpaNumeroTitulo(const QString& numero)
{
    QString limpo = numero;
    for (QChar& c : limpo)
        for (const auto& [de, para] : kTrocasNumero)
            if (de.contains(c)) {
                c = para;
                break;
            }
    return limpo;
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(QObject*)
{
    const QString numero = LimpaNumeroTitulo(DBEdit1->Text());
    // a payable only shown has nothing typed to clean
    if (!Editando() || numero == Campo(u"NUMERO_TITULO"_s).AsString()) return;
    Campo(u"NUMERO_TITULO"_s).SetAsString(numero);
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(QObject*)
{
    if (RG_Origem->Value() != u"T"_s || DBEdit18->Text().trimmed().isEmpty()) return;
    // a contract that names no supplier serves every supplier
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"SELECT /*PRG #4044*/ C.ID_CONTRATO FROM NIMBO_FIN.CONTRATO C, NIMBO_FIN.TIPO_CONTRATO T"_s,
        u" WHERE C.ID_TIPO_CONTRATO = T.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"_s,
        u"   AND C.ID_CONTRATO = :ID_CONTRATO"_s,
        u"   AND NVL(C.CODIGO_FORNECEDOR, :P_FORNECEDOR) = :P_FORNECEDOR"_s,
    });
    q->ParamByName(u"ID_CONTRATO"_s).SetAsFloat(Campo(u"ID_CONTRATO"_s).AsFloat());
    q->ParamByName(u"P_FORNECEDOR"_s).SetAsFloat(Campo(u"CODIGO_FORNECEDOR"_s).AsFloat());
    q->Open();
    if (!q->IsEmpty()) return;
    MessageDlg(u"Este contrato não pertence a este fornecedor !"_s, mtWarning, {mbOK});
    if (DBEdit18->CanFocus()) DBEdit18->SetFocus();
    Abort();
}

void TF_Titulo_Pagar_Detalhe::DBEdit18KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_F3 || !B_Contrato->Enabled()) return;
    Key = 0;
    B_Contrato->Click();
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(QObject*)
{
    if (dbdtDocumento->CanFocus()) dbdtDocumento->SetFocus();
    const QVariant v = F_PesquisaGlobal5->Open(
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ M.ID_MATRICULA "Matricula", M.ANO "Ano", M.ID_PESSOA_MATRICULADA "Código",
       P.NOME "Aluno", M.SITUACAO "Situação"
  FROM NIMBO_ACAD.MATRICULA M, NIMBO_ACAD.PESSOA P, NIMBO_ACAD.SERIE S, NIMBO_ACAD.CURSO C
 WHERE M.ID_PESSOA_MATRICULADA = P.ID_PESSOA
   AND M.ID_SERIE = S.ID_SERIE
   AND S.ID_CURSO = C.ID_CURSO
   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY P.NOME, M.ANO)"),
        1, 1, 1, pgWordSearch, QString(), {{u"CODIGO_EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}});
    if (v.isNull()) return;
    PoeEmEdicao();
    // the enrolment's number as the document, in figures only
    Campo(u"DOCUMENTO"_s).SetAsString(QString::number(v.toLongLong()));
}

void TF_Titulo_Pagar_Detalhe::dbdtDocumentoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_F3 || !b_Matricula->Enabled()) return;
    Key = 0;
    b_Matricula->Click();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject*)
{
    if (Editando() && Campo(u"TAXA_BOLETO"_s).AsFloat() != 0) Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject*)
{
    if (!Editando()) return;
    // a fixed discount and a daily one exclude each other
    if (Campo(u"DESCONTO"_s).AsFloat() != 0) {
        DBDateEdit4->SetEnabled(true);
        if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
        if (Campo(u"DESCONTO_DIARIO"_s).AsFloat() != 0) Campo(u"DESCONTO_DIARIO"_s).SetAsFloat(0);
    } else {
        Campo(u"DATA_DESCONTO"_s).Clear();
        DBDateEdit4->SetEnabled(false);
        if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject*)
{
    // a payable only shown, or one whose changes were just dropped, has no due date typed to check
    if (!Editando()) return;
    if (Campo(u"DATA_VENCIMENTO"_s).IsNull()) {
        MessageDlg(u"Atenção! Informe a data de vencimento! "_s, mtInformation, {mbOK});
        if (DBDateEdit3->CanFocus()) DBDateEdit3->SetFocus();
        Abort();
    }
    const QDate vencimento = Campo(u"DATA_VENCIMENTO"_s).AsDateTime().date();
    const QDate limite = DBDateEdit4->ValidDate() ? DBDateEdit4->Date() : QDate();
    if (!limite.isValid() || limite <= vencimento) return;
    MessageDlg(
        u"ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"_s,
        mtInformation, {mbOK});
    PoeEmEdicao();
    Campo(u"DATA_DESCONTO"_s).Clear();
    if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::HabilitaDataEmissao()
{
    const bool habilita = lista_.habilitarDataEmissao(Titulo());
    DBDateEdit1->SetEnabled(habilita);
    DBDateEdit1->SetColor(habilita ? clWindow : clBtnFace);
}
