#pragma once
// What the report tests and benchmarks share: a session with titles and their items, queries over
// it, and a grid listing built the way the system's listings are (page header with the title, a
// silver column header, one detail line per row, a footer with the issue date and the page).

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"

#include <QApplication>

#include <memory>

namespace reporttest {

inline void ensureGuiApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_report";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

struct TitleData
{
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;

    // rows titles spread over companies 1 and 2 and a few clients; each title has (id % 3) items.
    explicit TitleData(int rows)
    {
        ensureGuiApp();
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.TITULO (ID NUMBER PRIMARY KEY, EMPRESA NUMBER, CLIENTE VARCHAR2(60), VALOR NUMBER(15,2),
  VENCIMENTO DATE, DESCRICAO VARCHAR2(400));
CREATE TABLE NIMBO_FIN.ITEM (TITULO NUMBER, SEQ NUMBER, TEXTO VARCHAR2(60), VALOR NUMBER(15,2));
)");
        static const char* clientes[] = {"Frigorífico São João Ltda", "Açougue Coração de Boi",
                                         "Distribuidora Ébano", "Transportes Ágil"};
        session->startTransaction();
        for (int i = 1; i <= rows; ++i) {
            const int empresa = i <= rows / 2 ? 1 : 2;
            dbserver::Binds b;
            b.set("ID", dbserver::Value(double(i)));
            b.set("EMP", dbserver::Value(double(empresa)));
            b.set("CLI", dbserver::Value(std::string(clientes[i % 4])));
            b.set("VAL", dbserver::Value(double(i * 100 + 0.5)));
            b.set("DIA", dbserver::Value(double(i % 28 + 1)));
            b.set("DESCR",
                  dbserver::Value(std::string(i % 5 == 0 ? "Título com descrição longa que não cabe em uma "
                                                           "linha só e precisa quebrar em várias linhas "
                                                           "dentro do memorando justificado do relatório."
                                                         : "Título")));
            session->execute("INSERT INTO NIMBO_FIN.TITULO VALUES (:ID, :EMP, :CLI, :VAL, "
                             "TO_DATE('01/12/2026','DD/MM/YYYY') + :DIA, :DESCR)",
                             b);
            for (int j = 1; j <= i % 3; ++j) {
                dbserver::Binds c;
                c.set("T", dbserver::Value(double(i)));
                c.set("S", dbserver::Value(double(j)));
                c.set("X", dbserver::Value(std::string("Item ") + std::to_string(j) + " do título " +
                                           std::to_string(i)));
                c.set("V", dbserver::Value(double(j * 10)));
                session->execute("INSERT INTO NIMBO_FIN.ITEM VALUES (:T, :S, :X, :V)", c);
            }
        }
        session->commit();
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());
    }

    static std::unique_ptr<db::TQuery> query(const QString& sql)
    {
        auto q = std::make_unique<db::TQuery>();
        q->setObjectName(QStringLiteral("Q_Relatorio"));
        q->SetSQLText(sql);
        return q;
    }
};

// A listing of the titles: one column per field, as a browse list's print builds it.
inline void buildListing(rpt::TppReport& r, db::TDataSet& ds, const QString& title)
{
    using namespace rpt;
    r.Title = title;
    r.PrinterSetup.MarginLeft = r.PrinterSetup.MarginRight = 10;
    r.PrinterSetup.MarginTop = r.PrinterSetup.MarginBottom = 10;
    r.PassSetting = psTwoPass;
    r.DataSet = &ds;
    r.PrintDateTime = QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5));
    TppBand& h = r.HeaderBand();
    h.Height = 14;
    auto& t = h.Add<TppLabel>(QStringLiteral("QRLabel1"));
    t.Caption = title;
    t.Left = 60;
    t.Width = 130;
    t.Height = 8;
    t.Top = 3;
    t.Alignment = HAlign::Right;
    t.Font.size = 14;
    auto& logo = h.Add<TppShape>(QStringLiteral("QRImage1"));
    logo.Left = 0;
    logo.Top = 1;
    logo.Width = 38;
    logo.Height = 12;
    logo.BrushColor = QColor(0xdd, 0xe4, 0xee);
    TppBand& ch = r.ColumnHeaderBand();
    ch.Height = 5;
    ch.Color = QColor(0xc0, 0xc0, 0xc0);
    TppBand& d = r.DetailBand();
    d.Height = 4.5;
    struct Col
    {
        const char* caption;
        const char* field;
        double width;
        bool right;
        const char* format;
    };
    const Col cols[] = {{"Título", "ID", 15, true, ""},
                        {"Empresa", "EMPRESA", 17, true, ""},
                        {"Cliente", "CLIENTE", 60, false, ""},
                        {"Vencimento", "VENCIMENTO", 25, false, "dd/mm/yyyy"},
                        {"Valor", "VALOR", 28, true, "#,0.00;-#,0.00"},
                        {"Descrição", "DESCRICAO", 29, false, ""}};
    double left = 0.3;
    for (const Col& c : cols) {
        auto& l = ch.Add<TppLabel>();
        l.Caption = QString::fromUtf8(c.caption);
        l.Left = left;
        l.Top = 0.5;
        l.Width = c.width;
        l.Height = 4;
        l.Font.bold = true;
        l.Font.size = 9;
        l.Alignment = c.right ? HAlign::Right : HAlign::Left;
        auto& f = d.Add<TppDBText>();
        f.DataSet = &ds;
        f.DataField = QString::fromLatin1(c.field);
        f.DisplayFormat = QString::fromLatin1(c.format);
        f.Left = left;
        f.Top = 0.3;
        f.Width = c.width;
        f.Height = 4;
        f.Font.size = 9;
        f.Alignment = l.Alignment;
        left += c.width + px(10);
    }
    TppBand& foot = r.FooterBand();
    foot.Height = 8;
    auto& line = foot.Add<TppLine>();
    line.Width = 190;
    line.Height = 1;
    auto& prod = foot.Add<TppLabel>(QStringLiteral("QRLabel4"));
    prod.Caption = QStringLiteral("NIMBO - Sistemas Corporativos");
    prod.Top = 2;
    prod.Width = 60;
    prod.Font.size = 8;
    auto& em = foot.Add<TppSystemVariable>(QStringLiteral("QRSysData1"));
    em.Prefix = QStringLiteral("Emissão: ");
    em.VarType = vtDateTime;
    em.Left = 80;
    em.Top = 2;
    em.Width = 50;
    em.Font.size = 8;
    auto& pg = foot.Add<TppSystemVariable>(QStringLiteral("QRSysData2"));
    pg.VarType = vtPageNoDesc;
    pg.Left = 150;
    pg.Top = 2;
    pg.Width = 40;
    pg.Alignment = HAlign::Right;
    pg.Font.size = 8;
}

} // namespace reporttest
