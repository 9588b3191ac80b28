#include "src/data/ModoVisualizacao.h"

#include "platform/vcl/Edits.h"

#include <QApplication>
#include <QMetaObject>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace {

QString shortName(const char* n)
{
    QString s = QString::fromLatin1(n);
    int colon = s.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? s.mid(colon + 1) : s;
}

// The class or one of its bases bears one of the names.
bool isA(const QObject* o, std::initializer_list<const char*> names)
{
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
        const QString n = shortName(m->className());
        for (const char* name : names)
            if (n == QLatin1String(name)) return true;
    }
    return false;
}

bool isEdit(QWidget* w)
{
    return dynamic_cast<vcl::TCustomEdit*>(vcl::ControlOf(w)) != nullptr;
}

bool isExactly(const QObject* o, std::initializer_list<const char*> names)
{
    const QString n = shortName(o->metaObject()->className());
    for (const char* name : names)
        if (n == QLatin1String(name)) return true;
    return false;
}

QList<QWidget*> childControls(QWidget* container)
{
    QList<QWidget*> out;
    for (QObject* o : container->children())
        if (o->isWidgetType() && vcl::ControlOf(static_cast<QWidget*>(o)) == vcl::ComponentOf(o))
            out << static_cast<QWidget*>(o);
    return out;
}

void setEnabled(QWidget* w, bool e)
{
    if (auto* c = vcl::ControlOf(w))
        c->SetEnabled(e);
    else
        w->setEnabled(e);
}

void setReadOnly(QWidget* w, bool r)
{
    if (auto* e = dynamic_cast<vcl::TCustomEdit*>(vcl::ControlOf(w)))
        e->SetReadOnly(r);
    else
        w->setProperty("ReadOnly", r);
}

} // namespace

void HabilitaControles(QWidget* Container, bool Habilita)
{
    if (!Container) return;
    for (QWidget* child : childControls(Container)) {
        if (!childControls(child).isEmpty()) HabilitaControles(child, Habilita);
        if (isA(child, {"TEdit", "TDBEdit"})) {
            setReadOnly(child, !Habilita);
        } else if (isEdit(child) ||
                   isA(child, {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox",
                               "TcxRadioGroup", "TDBRadioGroup", "TcxDBRadioGroup", "TcxDateEdit",
                               "TcxDBDateEdit", "TDBLookupComboBox", "TRxDBLookupCombo"})) {
            setEnabled(child, Habilita);
        } else if (isA(child, {"TcxGrid", "TcxDBCheckBox", "TDBGrid"})) {
            setEnabled(child, Habilita);
        }
    }
}

void ModoVisualizacao(QWidget* Container, int Edita)
{
    if (!Container) return;
    for (QWidget* child : childControls(Container)) {
        if (childControls(child).size() > 1) {
            ModoVisualizacao(child, Edita);
        } else if (isEdit(child) || isA(child, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox",
                                                "TcxDBCalcEdit", "TDBComboBox", "TDateEdit"})) {
            ModoVisualizacaoControle(child, Edita);
        } else if (isA(child, {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox",
                               "TcxRadioGroup"})) {
            setEnabled(child, Edita == 1);
        } else if (isA(child, {"TcxDBRadioGroup"})) {
            setReadOnly(child, Edita != 1);
        }
    }
}

void ModoVisualizacaoControle(QWidget* Controle, int Edita)
{
    if (!Controle ||
        !isExactly(Controle, {"TEdit", "TDBEdit", "TMemo", "TDBMemo", "TcxDateEdit", "TcxDBDateEdit",
                              "TDBLookupComboBox", "TDateEdit", "TcxDBCalcEdit", "TDBComboBox", "TcxDBMemo"}))
        return;
    vcl::TControl* c = vcl::ControlOf(Controle);
    const bool gridMemo = isExactly(Controle, {"TcxDBMemo"});
    const bool memo = isExactly(Controle, {"TMemo", "TDBMemo", "TcxDBMemo"});
    if (Edita == 1) {
        if (!gridMemo) setEnabled(Controle, true);
        setReadOnly(Controle, false);
        if (c && !gridMemo) c->SetTabStop(true);
        if (c) c->SetColor(Qt::white);
    } else {
        setReadOnly(Controle, true);
        if (c && !memo) c->SetTabStop(false);
        if (c) c->SetColor(QApplication::palette().color(QPalette::Window));
    }
}

void ModoVisualizacaoCampo(QWidget* Controle, int Edita)
{
    ModoVisualizacaoControle(Controle, Edita);
}
