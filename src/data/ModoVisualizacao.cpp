#include "src/data/ModoVisualizacao.h"

#include "platform/vcl/DBCtrls.h"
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

// The controls directly inside a container. Plain widgets between a container and its controls
// (a form's client area, the page stack of a page control) are looked through, so that a form reaches
// every control it holds.
void collectControls(QWidget* container, QList<QWidget*>& out)
{
    for (QObject* o : container->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow()) continue;
        vcl::TComponent* component = vcl::ComponentOf(o);
        if (!component)
            collectControls(w, out);
        else if (vcl::ControlOf(w) == component)
            out << w;
    }
}

QList<QWidget*> childControls(QWidget* container)
{
    QList<QWidget*> out;
    collectControls(container, out);
    return out;
}

void setEnabled(QWidget* w, bool e)
{
    if (auto* c = vcl::ControlOf(w))
        c->SetEnabled(e);
    else
        w->setEnabled(e);
}

// Read-only as each class has it: the control then refuses every change the user tries.
void setReadOnly(QWidget* w, bool r)
{
    if (auto* e = dynamic_cast<vcl::TCustomEdit*>(vcl::ControlOf(w)))
        e->SetReadOnly(r);
    else if (auto* combo = qobject_cast<vcl::TDBComboBox*>(w))
        combo->ReadOnly = r;
    else if (auto* lookup = qobject_cast<vcl::TDBLookupComboBox*>(w))
        lookup->ReadOnly = r;
    else if (auto* cxRadio = qobject_cast<vcl::TcxRadioGroup*>(w))
        cxRadio->Properties.SetReadOnly(r);
    else if (auto* radio = qobject_cast<vcl::TDBRadioGroup*>(w))
        radio->SetReadOnly(r);
    else if (auto* check = qobject_cast<vcl::TDBCheckBox*>(w))
        check->ReadOnly = r;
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
        // every container is walked, also one that holds a single control
        if (!childControls(child).isEmpty()) ModoVisualizacao(child, Edita);
        if (isEdit(child) || isA(child, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit",
                                         "TDBComboBox", "TDateEdit"})) {
            ModoVisualizacaoControle(child, Edita);
        } else if (isA(child, {"TcxDBRadioGroup"})) {
            // before the radio groups it derives from here: it stays enabled and refuses changes
            setReadOnly(child, Edita != 1);
        } else if (isA(child, {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox",
                               "TcxRadioGroup"})) {
            setEnabled(child, Edita == 1);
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
