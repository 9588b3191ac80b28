/*
 * Implements the text, mask, date, number and spin edits on top of QLineEdit and QSpinBox. Typing
 * reaches TextChangedByUser through textChanged; the subclass takes the text in by
 * UserTextChanged, then Change reports it. Text set by code runs under settingText_, which
 * silences that path, and SetText or SetValue reports the change itself. In masked edits mask_ has
 * one entry for each displayed position, and reading, filling and checking rest on it. Leaving an
 * edit goes through DoExit, where masks and dates are validated by exception and numbers are
 * brought into range.
 */
#include "platform/vcl/Edits.h"

#include "platform/db/Format.h"
#include "platform/vcl/Guard.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QValidator>

#include <algorithm>
#include <climits>

namespace vcl {

// ---------------------------------------------------------------- TCustomEdit

bool TCustomEdit::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F3 && shift == Qt::NoModifier && SearchButton && SearchButton->Widget()->isEnabled() &&
        SearchButton->Widget()->isVisible()) {
        key = 0;
        SearchButton->Click();
        return true;
    }
    return false;
}

void TCustomEdit::Change()
{
    if (OnChange) OnChange(Self());
}

// ---------------------------------------------------------------- TLineEdit

namespace {

// Turns the characters typed into the edit's letter case as they come in.
class CaseValidator : public QValidator
{
public:
    CaseValidator(TCharCase c, QObject* parent) : QValidator(parent), case_(c) {}
    State validate(QString& input, int&) const override
    {
        // Returning Acceptable in every case means nothing is refused, only rewritten. Anything
        // but ecUpperCase is lowered, so this must not be installed for ecNormal.
        input = case_ == ecUpperCase ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    TCharCase case_;
};

bool requiredMaskChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('L') || c == QLatin1Char('A') || c == QLatin1Char('C');
}

} // namespace

TLineEdit::TLineEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    InitControl(this, name);
    // textChanged fires for setText too, hence the settingText_ check in the handler; textEdited
    // fires for the user's edits only, so it is the one that sets Modified.
    connect(this, &QLineEdit::textChanged, this, [this] { TextChangedByUser(); });
    connect(this, &QLineEdit::textEdited, this, [this] { Modified = true; });
}

void TLineEdit::TextChangedByUser()
{
    if (settingText_) return;
    Guard(this, [this] {
        // The order counts: a number edit works out value_ in UserTextChanged, and an OnChange
        // handler run before it would read the old value.
        UserTextChanged();
        Change();
    });
}

QString TLineEdit::Text() const
{
    if (!HasMask()) return text();
    // Qt's text() drops the blanks of a masked edit, which would shift the positions, so the text
    // is rebuilt from what is shown. With the mask "(99) 9999;0;_" and "(11) 5___" on screen, the
    // literals are skipped and the blanks become spaces, which are then trimmed, giving "115".
    const QString shown = displayText();
    QString out;
    for (int i = 0; i < mask_.size(); ++i) {
        QChar c = i < shown.size() ? shown[i] : blank_;
        if (mask_[i].literal) {
            if (saveLiterals_) out += mask_[i].ch;
        } else {
            out += c == blank_ ? QLatin1Char(' ') : c;
        }
    }
    if (!saveLiterals_) {
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
    }
    return out;
}

QString TLineEdit::maskedText(const QString& text) const
{
    // The text as Qt's mask takes it: every position spelled, blanks as the blank character. A text
    // that holds the mask's literals is aligned on them ("5/3/24" into "99/99/9999"); one without
    // them fills the positions in order.
    bool withLiterals = false;
    for (const MaskPosition& m : mask_)
        if (m.literal && text.contains(m.ch)) withLiterals = true;
    auto nextLiteral = [this](int from) -> QChar {
        for (int k = from; k < mask_.size(); ++k)
            if (mask_[k].literal) return mask_[k].ch;
        return {};
    };
    QString out;
    int j = 0;
    for (int i = 0; i < mask_.size(); ++i) {
        if (mask_[i].literal) {
            out += mask_[i].ch;
            // Text without the literals, such as "05032024", consumes nothing here and still comes
            // out as "05/03/2024".
            if (withLiterals && j < text.size() && text[j] == mask_[i].ch) ++j;
            continue;
        }
        QChar c = j < text.size() ? text[j] : QLatin1Char(' ');
        // The text has reached the next literal early, so this position stays blank and the
        // character waits for its own place. "5/3/24" becomes "5_/3_/24__" with the blank "_":
        // both slashes are held back for one position, and the last two positions find no text
        // left.
        if (withLiterals && !c.isNull() && c == nextLiteral(i)) {
            out += blank_;
            continue;
        }
        ++j;
        out += c == QLatin1Char(' ') ? blank_ : c;
    }
    return out;
}

void TLineEdit::SetDisplayText(const QString& text)
{
    // setText emits textChanged; the flag keeps that from passing for typing, so neither
    // UserTextChanged nor Change runs. Modified is left as it was.
    settingText_ = true;
    setText(HasMask() ? maskedText(text) : text);
    settingText_ = false;
}

void TLineEdit::SetText(const QString& t)
{
    // Before and after are compared as Text() gives them, since case, length and mask may reshape
    // t. Change runs only on a real difference, after Modified is cleared. The length limit is
    // skipped under a mask, which fixes the length itself.
    QString before = Text();
    QString value = charCase_ == ecUpperCase ? t.toUpper() : charCase_ == ecLowerCase ? t.toLower() : t;
    if (maxLength_ > 0 && !HasMask()) value = value.left(maxLength_);
    SetDisplayText(value);
    Modified = false;
    if (Text() != before) Change();
}

void TLineEdit::SetMaxLength(int length)
{
    maxLength_ = length;
    setMaxLength(length > 0 ? length : 32767);
}

void TLineEdit::SetCharCase(TCharCase c)
{
    charCase_ = c;
    setValidator(c == ecNormal ? nullptr : new CaseValidator(c, this));
    if (c != ecNormal) SetText(Text());
}

void TLineEdit::SetAlignment(TAlignment a)
{
    setAlignment(a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                 : a == taCenter     ? Qt::AlignHCenter | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
}

void TLineEdit::SetPasswordChar(QChar c)
{
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

// Translates the mask into Qt's input mask and builds mask_ beside it. A shown position must add
// one entry to mask_ and a case code none, because Text, maskedText and MissingRequired use the
// index in mask_ as the index in the displayed text. "!99/99/9999" becomes "00/00/0000" with ten
// entries, two of them literals.
void TLineEdit::SetMask(const QString& editMask)
{
    editMask_ = editMask;
    mask_.clear();
    if (editMask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    // "mask;saveLiterals;blank", the two fields at the end being optional.
    QString m = editMask;
    saveLiterals_ = true;
    blank_ = QLatin1Char('_');
    auto lastField = [&m]() -> int {
        for (int i = int(m.size()) - 1; i >= 0; --i)
            if (m[i] == QLatin1Char(';') && (i == 0 || m[i - 1] != QLatin1Char('\\'))) return i;
        return -1;
    };
    int sep = lastField();
    // A field counts only when exactly one character follows its semicolon. In "!99/99/9999;1; "
    // the last field gives the blank, a space; the one before it gives 1, so literals are saved,
    // and "!99/99/9999" remains. In "000;0" the single field is the save flag and the blank stays
    // "_".
    if (sep >= 0 && m.size() - sep == 2) {
        QString tail = m.mid(sep + 1);
        m.truncate(sep);
        int sep2 = lastField();
        if (sep2 >= 0 && m.size() - sep2 == 2) {
            blank_ = tail[0];
            saveLiterals_ = m[sep2 + 1] != QLatin1Char('0');
            m.truncate(sep2);
        } else {
            // only one field: the save-literals flag
            saveLiterals_ = tail[0] != QLatin1Char('0');
        }
    }
    static const QString qtSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\;[]{}");
    QString qt;
    for (int i = 0; i < m.size(); ++i) {
        QChar c = m[i];
        if (c == QLatin1Char('!') && i == 0) continue;
        // "<>" ends case conversion, which Qt writes "!"; it has to be tested before the lone "<"
        // below.
        if (c == QLatin1Char('<') && i + 1 < m.size() && m[i + 1] == QLatin1Char('>')) {
            qt += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qt += c;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            c = m[++i];
            qt += QLatin1Char('\\');
            qt += c;
            mask_.append({true, c, false});
            continue;
        }
        QChar mapped;
        // The digit codes are the other way round in Qt: 0 here demands a digit and is Qt's 9,
        // while 9 here allows a blank and is Qt's 0. Among the letter codes upper case means
        // required and lower case optional on both sides.
        switch (c.unicode()) {
        case 'L':
            mapped = QLatin1Char('A');
            break;
        case 'l':
            mapped = QLatin1Char('a');
            break;
        case 'A':
            mapped = QLatin1Char('N');
            break;
        case 'a':
            mapped = QLatin1Char('n');
            break;
        case 'C':
            mapped = QLatin1Char('X');
            break;
        case 'c':
            mapped = QLatin1Char('x');
            break;
        case '0':
            mapped = QLatin1Char('9');
            break;
        case '9':
            mapped = QLatin1Char('0');
            break;
        case '#':
            mapped = QLatin1Char('#');
            break;
        default:
            break;
        }
        if (!mapped.isNull()) {
            qt += mapped;
            mask_.append({false, c, requiredMaskChar(c)});
            continue;
        }
        QChar literal = c == QLatin1Char('_') ? QLatin1Char(' ') : c;
        if (qtSpecial.contains(literal)) qt += QLatin1Char('\\');
        qt += literal;
        mask_.append({true, literal, false});
    }
    QString keep = Text();
    // setInputMask changes the widget's text, so the flag keeps it from counting as typing; the
    // kept text is then laid into the new positions.
    settingText_ = true;
    setInputMask(qt + QLatin1Char(';') + blank_);
    settingText_ = false;
    SetDisplayText(keep);
}

// Literals do not count, so a date showing only its slashes is empty. Without a mask there are no
// positions and the answer is true.
bool TLineEdit::MaskEmpty() const
{
    const QString shown = displayText();
    for (int i = 0; i < mask_.size(); ++i)
        if (!mask_[i].literal && i < shown.size() && shown[i] != blank_ && shown[i] != QLatin1Char(' '))
            return false;
    return true;
}

// Gives the first required position still blank, as an index that ValidateEdit can pass to
// setCursorPosition, or -1.
int TLineEdit::MissingRequired() const
{
    const QString shown = displayText();
    for (int i = 0; i < mask_.size(); ++i)
        if (mask_[i].required && (i >= shown.size() || shown[i] == blank_ || shown[i] == QLatin1Char(' ')))
            return i;
    return -1;
}

void TLineEdit::DoExit()
{
    TCustomEdit::DoExit();
}

void TLineEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Runs before the selection below, because a number edit replaces its text here and a
    // selection made earlier would be lost.
    FocusGained();
    if (FocusBeingRestored()) {
        // Puts back what focusOutEvent saved; the saved start is -1 if nothing was selected. The
        // text may have become shorter meanwhile, hence the limit on the cursor position.
        if (leftSelStart_ >= 0)
            setSelection(leftSelStart_, leftSelLength_);
        else
            setCursorPosition(std::min(leftAt_, int(text().size())));
        return;
    }
    Qt::FocusReason r = e->reason();
    // The control focused while its window was being shown gets the keyboard as the window becomes
    // active: that is entering it too, not coming back to it.
    const bool opening = r == Qt::ActiveWindowFocusReason && shownSinceFocus_;
    shownSinceFocus_ = false;
    // On a click the base mousePressEvent has yet to place the cursor and would clear a selection
    // made here, so clickFocus_ leaves the selecting to mousePressEvent.
    clickFocus_ = r == Qt::MouseFocusReason && AutoSelect && HasMask();
    // Tab and the like select the whole text; a click, a closed popup or a window coming back to
    // the front does not.
    if (AutoSelect && (opening || (r != Qt::MouseFocusReason && r != Qt::PopupFocusReason &&
                                   r != Qt::ActiveWindowFocusReason)))
        selectAll();
}

void TLineEdit::showEvent(QShowEvent* e)
{
    QLineEdit::showEvent(e);
    if (!hasFocus()) shownSinceFocus_ = true;
}

void TLineEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // The press places the cursor; a masked edit entered by it is typed over from its first position.
    if (clickFocus_) selectAll();
    clickFocus_ = false;
}

void TLineEdit::focusOutEvent(QFocusEvent* e)
{
    // Saved before the base handler, which can drop the selection.
    leftAt_ = cursorPosition();
    leftSelStart_ = selectionStart();
    leftSelLength_ = selectionLength();
    QLineEdit::focusOutEvent(e);
    // A popup such as a context menu borrows the focus without the user leaving, so a number stays
    // in its editing form.
    if (e->reason() != Qt::PopupFocusReason) FocusLost();
}

TEdit::TEdit(QWidget* parent, const QString& name) : TLineEdit(parent, name)
{
}

// ---------------------------------------------------------------- masks

TCustomMaskEdit::TCustomMaskEdit(QWidget* parent, const QString& name) : TLineEdit(parent, name)
{
}

void TCustomMaskEdit::ValidateEdit()
{
    // Only what the user edited is checked, so an incomplete value set by code raises nothing
    // here. The cursor goes to the gap before the exception leaves the method.
    if (!HasMask() || !Modified) return;
    int missing = MissingRequired();
    if (missing >= 0) {
        setCursorPosition(missing);
        throw EConvertError(
            QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
    }
}

void TCustomMaskEdit::DoExit()
{
    // Validation comes first: its exception keeps the base DoExit from running.
    ValidateEdit();
    TLineEdit::DoExit();
}

TMaskEdit::TMaskEdit(QWidget* parent, const QString& name) : TCustomMaskEdit(parent, name)
{
}

TAdrockMaskEdit::TAdrockMaskEdit(QWidget* parent, const QString& name) : TCustomMaskEdit(parent, name)
{
}

// ---------------------------------------------------------------- dates

namespace {

QDate parseDate(const QString& text)
{
    // Day, month and year, in that order. Blanks left by the mask are trimmed, so "5 /3 /24  "
    // reads as 5, 3 and 24. An empty part or an impossible day such as 31/02 gives a null date.
    QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    int values[3];
    for (int i = 0; i < 3; ++i) {
        QString digits = parts[i].trimmed();
        bool ok = false;
        values[i] = digits.toInt(&ok);
        if (!ok || digits.isEmpty()) return {};
    }
    int year = values[2];
    // Up to two digits take a century: 49 becomes 2049, 50 becomes 1950. The length decides, not
    // the number, so "0024" stays the year 24.
    if (parts[2].trimmed().size() <= 2) year += year < 50 ? 2000 : 1900;
    QDate d(year, values[1], values[0]);
    return d.isValid() ? d : QDate();
}

QTime parseTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return {};
    int values[2];
    for (int i = 0; i < 2; ++i) {
        const QString digits = parts[i].trimmed();
        bool ok = false;
        values[i] = digits.toInt(&ok);
        if (!ok || digits.isEmpty()) return {};
    }
    QTime t(values[0], values[1]);
    return t.isValid() ? t : QTime();
}

} // namespace

TCustomDateEdit::TCustomDateEdit(QWidget* parent, const QString& name) : TCustomMaskEdit(parent, name)
{
    // The slashes are saved in the text because parseDate splits on them, and the blank is a
    // space, which its trimming removes.
    SetEditMask(QStringLiteral("!99/99/9999;1; "));
    calendarAction_ =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    calendarAction_->setToolTip(QStringLiteral("Calendário"));
    connect(calendarAction_, &QAction::triggered, this, [this] { Guard(this, [this] { ShowCalendar(); }); });
}

void TCustomDateEdit::SetKind(TDateTimeKind kind)
{
    if (kind == kind_) return;
    kind_ = kind;
    SetEditMask(kind == dtkTime ? QStringLiteral("!99:99;1; ") : QStringLiteral("!99/99/9999;1; "));
    calendarAction_->setVisible(kind == dtkDate);
}

QDate TCustomDateEdit::Date() const
{
    return kind_ == dtkDate ? parseDate(Text()) : QDate();
}

QTime TCustomDateEdit::Time() const
{
    return kind_ == dtkTime ? parseTime(Text()) : QTime();
}

void TCustomDateEdit::SetTime(const QTime& t)
{
    SetText(t.isValid() ? t.toString(QStringLiteral("HH:mm")) : EmptyTimeText());
}

void TCustomDateEdit::SetDate(const QDate& d)
{
    SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : EmptyText());
}

bool TCustomDateEdit::ValidDate() const
{
    // An empty edit is valid, one filled in part is not: "05/  /    " is neither empty nor a date.
    return MaskEmpty() || (kind_ == dtkTime ? Time().isValid() : Date().isValid());
}

void TCustomDateEdit::ValidateEdit()
{
    // Unlike the base method, this does not ask for Modified, so a bad value set by code is caught
    // too.
    if (!ValidDate()) {
        setCursorPosition(0);
        // the base texts follow the ERP's language, as the locale it set
        const QLocale::Language l = QLocale().language();
        const QString text = kind_ == dtkTime
                                 ? (l == QLocale::Spanish   ? QStringLiteral("'%1' no es una hora válida")
                                    : l == QLocale::English ? QStringLiteral("'%1' is not a valid time")
                                                            : QStringLiteral("'%1' não é uma hora válida"))
                                 : (l == QLocale::Spanish   ? QStringLiteral("'%1' no es una fecha válida")
                                    : l == QLocale::English ? QStringLiteral("'%1' is not a valid date")
                                                            : QStringLiteral("'%1' não é uma data válida"));
        throw EConvertError(text.arg(Text()));
    }
    if (kind_ == dtkTime) return;
    // "1/12/2026" is read as 01/12/2026, and shown so
    const QDate d = Date();
    // SetDisplayText leaves Modified alone and raises no Change: the date is the same, only
    // written in full.
    if (d.isValid() && Text() != d.toString(QStringLiteral("dd/MM/yyyy")))
        SetDisplayText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

bool TCustomDateEdit::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Down && shift == Qt::AltModifier && !ReadOnly()) {
        key = 0;
        ShowCalendar();
        return true;
    }
    return TCustomMaskEdit::KeyDown(key, shift);
}

void TCustomDateEdit::ShowCalendar()
{
    if (ReadOnly() || !isEnabled() || kind_ == dtkTime) return;
    auto* cal = new QCalendarWidget(this);
    cal->setWindowFlags(Qt::Popup);
    cal->setAttribute(Qt::WA_DeleteOnClose);
    cal->setGridVisible(true);
    // As the Brazilian calendar is read: weeks from Sunday, without their numbers.
    cal->setFirstDayOfWeek(Qt::Sunday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QDate d = Date();
    cal->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    // The calendar is closed before the date is taken, so OnChange handlers run with the popup out
    // of the way.
    connect(cal, &QCalendarWidget::clicked, this, [this, cal](const QDate& chosen) {
        cal->close();
        Guard(this, [&] { CalendarChose(chosen); });
    });
    cal->move(mapToGlobal(QPoint(0, height())));
    cal->show();
}

void TCustomDateEdit::CalendarChose(const QDate& d)
{
    // SetDate ends in SetText, which clears Modified, so the flag is set afterwards for the choice
    // to count as the user's edit.
    SetDate(d);
    Modified = true;
}

TDateEdit::TDateEdit(QWidget* parent, const QString& name) : TCustomDateEdit(parent, name)
{
}

TAdrockDateTimeEdit::TAdrockDateTimeEdit(QWidget* parent, const QString& name) : TCustomDateEdit(parent, name)
{
}

TcxDateEdit::TcxDateEdit(QWidget* parent, const QString& name) : TCustomDateEdit(parent, name)
{
}

QVariant TcxDateEdit::EditValue() const
{
    QDate d = Date();
    return d.isValid() ? QVariant(d) : QVariant();
}

void TcxDateEdit::Change()
{
    TCustomDateEdit::Change();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- numbers

bool TryStrToFloat(const QString& text, double& value)
{
    // "1.234,56" loses its point, then the comma becomes one, giving 1234.56; by the same rule
    // "1.5" is read as 15. Empty or unreadable text returns false and leaves value untouched.
    QString t = text.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (ok) value = v;
    return ok;
}

TCustomNumEdit::TCustomNumEdit(QWidget* parent, const QString& name) : TLineEdit(parent, name)
{
    SetAlignment(taRightJustify);
    ShowValue();
}

void TCustomNumEdit::SetText(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v)) v = 0;
    SetValue(v);
}

namespace {

// What the user brought into a number box by other means than typing (a paste, a drop), as the box
// takes it: the digits, the first comma and a leading minus; the rest ("R$ ", the thousands points)
// goes.
QString numberTyped(const QString& text, bool decimals)
{
    QString out;
    bool comma = false;
    for (QChar c : text) {
        if (c.isDigit()) {
            out += c;
        } else if (c == QLatin1Char(',') && decimals && !comma) {
            comma = true;
            out += c;
        } else if (c == QLatin1Char('-') && out.isEmpty()) {
            out += c;
        }
    }
    return out;
}

} // namespace

void TCustomNumEdit::UserTextChanged()
{
    // KeyPress stops unwanted keys, but a paste gets past it and is cut down here. value_ is not
    // clamped yet: with a minimum of 10, the 1 of a 15 being typed has to stand. A lone "-" or an
    // empty box counts as 0.
    const QString typed = numberTyped(text(), decimals_ > 0);
    if (typed != text()) SetDisplayText(typed);
    double v = 0;
    value_ = TryStrToFloat(typed, v) ? v : 0;
}

double TCustomNumEdit::Clamp(double v) const
{
    // The range applies only when MaxValue is above MinValue; two equal values mean no limit.
    if (MaxValue > MinValue) v = std::min(std::max(v, MinValue), MaxValue);
    return v;
}

QString TCustomNumEdit::Formatted(double v) const
{
    if (ZeroEmpty && v == 0) return QString();
    if (!displayFormat_.isEmpty()) return db::FormatFloat(displayFormat_, v);
    QString picture = thousands_ ? QStringLiteral(",0") : QStringLiteral("0");
    if (decimals_ > 0) picture += QLatin1Char('.') + QString(decimals_, QLatin1Char('0'));
    return db::FormatFloat(picture, v);
}

QString TCustomNumEdit::EditText(double v) const
{
    if (v == 0 && ZeroEmpty) return QString();
    // Built without thousands points and with optional decimals, "0.##" for two, so the user edits
    // bare digits; displayFormat_ plays no part.
    QString picture = QStringLiteral("0");
    if (decimals_ > 0) picture += QLatin1Char('.') + QString(decimals_, QLatin1Char('#'));
    return db::FormatFloat(picture, v);
}

void TCustomNumEdit::ShowValue()
{
    SetDisplayText(hasFocus() && !ReadOnly() ? EditText(value_) : Formatted(value_));
}

void TCustomNumEdit::SetValue(double v)
{
    // value_, the text and Modified are settled before Change, so a handler reads the new state.
    // The clamped value is the one compared: with a range of 0 to 10 and 10 held, setting 50
    // raises no Change.
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    ShowValue();
    Modified = false;
    if (changed) Change();
}

void TCustomNumEdit::SetDecimalPlaces(int d)
{
    decimals_ = std::max(0, d);
    ShowValue();
}

void TCustomNumEdit::SetDisplayFormat(const QString& f)
{
    displayFormat_ = f;
    ShowValue();
}

void TCustomNumEdit::FocusGained()
{
    // A read-only box keeps its display format. Otherwise the editing form replaces it, fully
    // selected so that the first key types over it.
    if (ReadOnly()) return;
    SetDisplayText(EditText(value_));
    selectAll();
}

void TCustomNumEdit::FocusLost()
{
    SetDisplayText(Formatted(value_));
}

void TCustomNumEdit::LoadNumber(bool isNull, double v)
{
    // Takes the value as it is, without clamping it or raising Change. Null leaves the box empty
    // even where ZeroEmpty is off, while value_ becomes 0.
    value_ = isNull ? 0 : v;
    SetDisplayText(isNull ? QString() : hasFocus() && !ReadOnly() ? EditText(value_) : Formatted(value_));
}

void TCustomNumEdit::ClampValue()
{
    double v = Value();
    // The test spares a number already in range from SetValue, which would clear Modified.
    if (Clamp(v) != v) SetValue(Clamp(v));
}

void TCustomNumEdit::DoExit()
{
    ClampValue();
    TLineEdit::DoExit();
}

bool TCustomNumEdit::KeyPress(QChar& key)
{
    // Returning false lets the key through to the edit; a cleared key with true swallows it. Codes
    // below 32, such as Backspace, pass.
    if (key.unicode() < 32 || ReadOnly()) return false;
    if (key.isDigit()) return false;
    QString t = text();
    QString selected = selectedText();
    // The point groups thousands and is dropped; the comma is the decimal separator. (The keypad's
    // decimal key arrives here as the comma.)
    if (key == QLatin1Char(',') && decimals_ > 0) {
        // A second comma is refused unless the one present is selected and about to be replaced.
        bool hasComma = t.contains(QLatin1Char(',')) && !selected.contains(QLatin1Char(','));
        if (!hasComma) return false;
    }
    // Minus is ruled out where an enforced range starts at 0 or above. Elsewhere it goes only at
    // the start, and once, unless the old one is selected.
    bool negativeAllowed = MinValue < 0 || !(MaxValue > MinValue);
    if (key == QLatin1Char('-') && negativeAllowed && SelStart() == 0 &&
        (!t.startsWith(QLatin1Char('-')) || selected.startsWith(QLatin1Char('-'))))
        return false;
    key = QChar();
    return true;
}

TCurrencyEdit::TCurrencyEdit(QWidget* parent, const QString& name) : TCustomNumEdit(parent, name)
{
    SetDisplayFormat(QStringLiteral(",0.00"));
}

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : TCustomNumEdit(parent, name)
{
    SetDecimalPlaces(0);
}

void TNumEdit::SetThousandSeparator(bool t)
{
    thousands_ = t;
    SetDisplayText(Formatted(Value()));
}

TcxCalcEdit::TcxCalcEdit(QWidget* parent, const QString& name) : TCustomNumEdit(parent, name)
{
}

void TcxCalcEdit::Change()
{
    TCustomNumEdit::Change();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- spin

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name) : QSpinBox(parent)
{
    ApplyRange();
    InitControl(this, name);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        // SetValue raises OnChange itself, so the flag keeps the signal from raising it a second
        // time.
        if (!settingValue_ && OnChange) Guard(this, [this] { OnChange(this); });
    });
}

void TSpinEdit::ApplyRange()
{
    // Two zeros mean no limits. A maximum below the minimum is lifted to it: after SetMinValue(10)
    // with max_ still 0 the range is 10 to 10 until SetMaxValue is called, so set both limits
    // before the value.
    if (min_ == 0 && max_ == 0)
        setRange(INT_MIN, INT_MAX);
    else
        setRange(min_, std::max(min_, max_));
}

void TSpinEdit::SetMinValue(int v)
{
    min_ = v;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int v)
{
    max_ = v;
    ApplyRange();
}

void TSpinEdit::SetValue(int v)
{
    int before = value();
    settingValue_ = true;
    setValue(v);
    settingValue_ = false;
    // Compared with what the box holds after setValue, which may have pulled v into the range.
    if (value() != before && OnChange) OnChange(this);
}

} // namespace vcl
