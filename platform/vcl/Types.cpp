#include "platform/vcl/Types.h"

#include <QKeyCombination>
#include <QStringList>

namespace vcl {

QString TMsgDlgButtons::ToString() const
{
    static const char* const names[] = {"mbYes",   "mbNo",     "mbOK",  "mbCancel",  "mbAbort",
                                        "mbRetry", "mbIgnore", "mbAll", "mbNoToAll", "mbYesToAll"};
    QStringList parts;
    for (int b = mbYes; b <= mbYesToAll; ++b)
        if (Contains(TMsgDlgBtn(b))) parts << QString::fromLatin1(names[b]);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

TModalResult ModalResultOf(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    }
    return mrNone;
}

QString MsgDlgTypeName(TMsgDlgType t)
{
    switch (t) {
    case mtWarning:
        return QStringLiteral("mtWarning");
    case mtError:
        return QStringLiteral("mtError");
    case mtInformation:
        return QStringLiteral("mtInformation");
    case mtConfirmation:
        return QStringLiteral("mtConfirmation");
    case mtCustom:
        break;
    }
    return QStringLiteral("mtCustom");
}

TColor RGB(int r, int g, int b)
{
    return QColor(r, g, b);
}

const TColor clBlack(0, 0, 0), clWhite(255, 255, 255), clRed(255, 0, 0), clGreen(0, 128, 0),
    clBlue(0, 0, 255), clNavy(0, 0, 128), clMaroon(128, 0, 0), clGray(128, 128, 128), clSilver(192, 192, 192),
    clYellow(255, 255, 0), clAqua(0, 255, 255), clLime(0, 255, 0), clFuchsia(255, 0, 255),
    clPurple(128, 0, 128), clTeal(0, 128, 128), clOlive(128, 128, 0);
const TColor clBtnFace(240, 240, 240), clWindow(255, 255, 255), clWindowText(0, 0, 0), clMenu(240, 240, 240),
    clInfoBk(255, 255, 225), clHighlight(0, 120, 215), clHighlightText(255, 255, 255),
    clGrayText(109, 109, 109);

namespace {

struct KeyName
{
    int key;
    const char* name;
};

const KeyName keyNames[] = {
    {Qt::Key_Insert, "Ins"},     {Qt::Key_Delete, "Del"},  {Qt::Key_Escape, "Esc"},
    {Qt::Key_Return, "Enter"},   {Qt::Key_Tab, "Tab"},     {Qt::Key_Space, "Space"},
    {Qt::Key_Backspace, "BkSp"}, {Qt::Key_PageUp, "PgUp"}, {Qt::Key_PageDown, "PgDn"},
    {Qt::Key_End, "End"},        {Qt::Key_Home, "Home"},   {Qt::Key_Left, "Left"},
    {Qt::Key_Up, "Up"},          {Qt::Key_Right, "Right"}, {Qt::Key_Down, "Down"},
};

QString keyName(int key)
{
    for (const KeyName& k : keyNames)
        if (k.key == key) return QString::fromLatin1(k.name);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return QChar(key);
    return {};
}

int keyOfName(const QString& name)
{
    for (const KeyName& k : keyNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return k.key;
    if (name.compare(QLatin1String("Return"), Qt::CaseInsensitive) == 0) return Qt::Key_Return;
    if (name.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0) return Qt::Key_Delete;
    if (name.compare(QLatin1String("Insert"), Qt::CaseInsensitive) == 0) return Qt::Key_Insert;
    if (name.size() >= 2 && (name[0] == QLatin1Char('F') || name[0] == QLatin1Char('f'))) {
        bool ok = false;
        int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24) return Qt::Key_F1 + n - 1;
    }
    if (name.size() == 1) {
        QChar c = name[0].toUpper();
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return c.unicode();
    }
    return 0;
}

} // namespace

TShortCut ShortCut(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    return QKeyCombination(shift, Qt::Key(key)).toCombined();
}

TShortCut TextToShortCut(const QString& text)
{
    QString rest = text.trimmed();
    Qt::KeyboardModifiers mods;
    static const struct
    {
        const char* prefix;
        Qt::KeyboardModifier mod;
    } prefixes[] = {{"Shift+", Qt::ShiftModifier}, {"Ctrl+", Qt::ControlModifier}, {"Alt+", Qt::AltModifier}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& p : prefixes) {
            QLatin1String pre(p.prefix);
            // "Ctrl++" is the plus key, so a prefix needs something after it
            if (rest.size() > pre.size() && rest.startsWith(pre, Qt::CaseInsensitive)) {
                mods |= p.mod;
                rest = rest.mid(pre.size());
                found = true;
            }
        }
    }
    int key = keyOfName(rest);
    return key ? ShortCut(key, mods) : 0;
}

QString ShortCutToText(TShortCut sc)
{
    if (sc == 0) return {};
    QKeyCombination kc = QKeyCombination::fromCombined(sc);
    QString name = keyName(kc.key());
    if (name.isEmpty()) return {};
    QString text;
    if (kc.keyboardModifiers() & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    if (kc.keyboardModifiers() & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (kc.keyboardModifiers() & Qt::AltModifier) text += QStringLiteral("Alt+");
    return text + name;
}

} // namespace vcl
