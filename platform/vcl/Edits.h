#pragma once
// Edit boxes: plain, masked (edit masks in the classic notation, "!99/99/9999;1; "), date edits
// whose empty text is "  /  /    ", numeric and currency edits with the Brazilian separators, and
// spin edits. Setting Text or Value from code runs OnChange at once, so its exceptions reach the
// caller; the user's typing runs it through the guard.

#include "platform/vcl/Control.h"

#include <QDate>
#include <QLineEdit>
#include <QSpinBox>
#include <QTime>

class QToolButton;

namespace vcl {

enum TCharCase
{
    ecNormal,
    ecUpperCase,
    ecLowerCase
};
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

// What every edit offers, the memo included.
class TCustomEdit : public TControl
{
public:
    TNotifyEvent OnChange;

    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual int MaxLength() const = 0;
    virtual void SetMaxLength(int length) = 0;
    virtual void SelectAll() = 0;
    void Clear() { SetText(QString()); }
    bool Modified = false;

    // F3 in the edit clicks this button while it is enabled (a code field's search).
    TControl* SearchButton = nullptr;
    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    // Runs OnChange; from code the exception reaches the caller.
    virtual void Change();
};

// The single-line editor beneath the edits below; not a class the screens name.
class TLineEdit : public QLineEdit, public TCustomEdit
{
    Q_OBJECT
public:
    TLineEdit(QWidget* parent, const QString& name);

    QString Text() const override;
    void SetText(const QString& text) override;
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int length) override;
    void SelectAll() override { selectAll(); }
    TCharCase CharCase() const { return charCase_; }
    void SetCharCase(TCharCase c);
    void SetAlignment(TAlignment a);
    void SetPasswordChar(QChar c);
    // Entering the edit by the keyboard, from code or as its window opens selects its text; so does
    // a click on a masked edit, whose positions are typed over from the first.
    bool AutoSelect = true;
    int SelStart() const { return selectionStart() < 0 ? cursorPosition() : selectionStart(); }
    int SelLength() const { return selectionLength(); }
    void SetSelStart(int s) { setCursorPosition(s); }

protected:
    // The edit mask in the classic notation; an empty mask takes it away.
    void SetMask(const QString& editMask);
    QString Mask() const { return editMask_; }
    bool HasMask() const { return !editMask_.isEmpty(); }
    // True when no position of the mask holds a character.
    bool MaskEmpty() const;
    // The first required position of the mask left blank, or -1.
    int MissingRequired() const;
    // The text shown, without running OnChange; for subclasses that format what they show.
    void SetDisplayText(const QString& text);
    void DoExit() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    virtual void FocusGained() {}
    virtual void FocusLost() {}
    // The user changed the text; runs before OnChange.
    virtual void UserTextChanged() {}

private:
    struct MaskPosition
    {
        bool literal;
        QChar ch; // the literal, or the classic mask character
        bool required;
    };
    void TextChangedByUser();
    QString maskedText(const QString& text) const;

    QString editMask_;
    QList<MaskPosition> mask_;
    bool saveLiterals_ = true;
    QChar blank_ = QLatin1Char(' ');
    TCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool settingText_ = false;
    int leftAt_ = 0; // cursor and selection when the focus last left
    int leftSelStart_ = -1;
    int leftSelLength_ = 0;
    bool shownSinceFocus_ = false; // the window was shown and the edit has not had the focus since
    bool clickFocus_ = false;      // the focus came with the mouse press being handled
};

class TEdit : public TLineEdit
{
    Q_OBJECT
public:
    TEdit(QWidget* parent, const QString& name);
};

class TCustomMaskEdit : public TLineEdit
{
    Q_OBJECT
public:
    TCustomMaskEdit(QWidget* parent, const QString& name);

    QString EditMask() const { return Mask(); }
    void SetEditMask(const QString& editMask) { SetMask(editMask); }
    // Leaving an edit that is neither empty nor complete raises EConvertError.
    virtual void ValidateEdit();

protected:
    void DoExit() override;
};

class TMaskEdit : public TCustomMaskEdit
{
    Q_OBJECT
public:
    TMaskEdit(QWidget* parent, const QString& name);
};

class TAdrockMaskEdit : public TCustomMaskEdit
{
    Q_OBJECT
public:
    TAdrockMaskEdit(QWidget* parent, const QString& name);
};

// What a date box holds: a day, or an hour of the day.
enum TDateTimeKind
{
    dtkDate,
    dtkTime
};

// A date typed as dd/mm/yyyy, with a calendar button; empty is a null date. Of the kind dtkTime the
// box holds an hour typed as hh:mm instead, without the calendar.
class TCustomDateEdit : public TCustomMaskEdit
{
    Q_OBJECT
public:
    TCustomDateEdit(QWidget* parent, const QString& name);

    static QString EmptyText() { return QStringLiteral("  /  /    "); }
    static QString EmptyTimeText() { return QStringLiteral("  :  "); }
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    // Null when empty or not a date.
    QDate Date() const;
    void SetDate(const QDate& d);
    // Of an hour box: null when empty or not an hour.
    QTime Time() const;
    void SetTime(const QTime& t);
    // True when the text is empty or a valid date (an hour, for an hour box).
    bool ValidDate() const;
    void ValidateEdit() override;
    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    // The user picked a date in the calendar.
    virtual void CalendarChose(const QDate& d);

private:
    void ShowCalendar();
    QAction* calendarAction_ = nullptr;
    TDateTimeKind kind_ = dtkDate;
};

class TDateEdit : public TCustomDateEdit
{
    Q_OBJECT
public:
    TDateEdit(QWidget* parent, const QString& name);
};

class TAdrockDateTimeEdit : public TCustomDateEdit
{
    Q_OBJECT
public:
    TAdrockDateTimeEdit(QWidget* parent, const QString& name);
};

// The events and flags that the grid library's editors keep in their Properties.
class TcxEditProperties
{
public:
    TcxEditProperties(std::function<bool()> readOnly, std::function<void(bool)> setReadOnly)
        : readOnly_(std::move(readOnly)), setReadOnly_(std::move(setReadOnly))
    {
    }
    explicit TcxEditProperties(TCustomEdit* edit)
        : TcxEditProperties([edit] { return edit->ReadOnly(); }, [edit](bool r) { edit->SetReadOnly(r); })
    {
    }
    TNotifyEvent OnChange;
    TNotifyEvent OnEditValueChanged;
    bool ReadOnly() const { return readOnly_(); }
    void SetReadOnly(bool r) { setReadOnly_(r); }

private:
    std::function<bool()> readOnly_;
    std::function<void(bool)> setReadOnly_;
};

class TcxDateEdit : public TCustomDateEdit
{
    Q_OBJECT
public:
    TcxDateEdit(QWidget* parent, const QString& name);
    TcxEditProperties Properties{this};
    // The date as a variant: null when empty.
    QVariant EditValue() const;

protected:
    void Change() override;
};

// Numbers with ',' as the decimal separator and '.' grouping thousands: a typed point is dropped,
// the keypad's decimal key gives the comma, and a pasted "R$ 1.234,56" reads 1234,56. While focused
// the box shows the plain number being typed; otherwise the number in its display format.
class TCustomNumEdit : public TLineEdit
{
    Q_OBJECT
public:
    TCustomNumEdit(QWidget* parent, const QString& name);

    double Value() const { return value_; }
    void SetText(const QString& text) override;
    // Clamped to [MinValue, MaxValue] when MaxValue is above MinValue.
    void SetValue(double v);
    int AsInteger() const { return int(Value() >= 0 ? Value() + 0.5 : Value() - 0.5); }
    void SetAsInteger(int v) { SetValue(v); }
    int DecimalPlaces() const { return decimals_; }
    void SetDecimalPlaces(int d);
    // A picture such as ",0.00" or "0"; empty formats with the decimal places and thousands.
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& f);
    double MinValue = 0;
    double MaxValue = 0;
    // An empty box reads as zero and shows empty rather than formatted zero.
    bool ZeroEmpty = false;
    bool KeyPress(QChar& key) override;
    bool ReadsNumbers() const override { return true; }

protected:
    void FocusGained() override;
    void FocusLost() override;
    void UserTextChanged() override;
    void DoExit() override;
    QString Formatted(double v) const;
    QString EditText(double v) const;
    bool thousands_ = true;
    void ShowValue();
    // Shows a value without running OnChange; a null shows an empty box.
    void LoadNumber(bool isNull, double v);
    // Brings a typed value into the range.
    void ClampValue();

private:
    double Clamp(double v) const;
    double value_ = 0;
    int decimals_ = 2;
    QString displayFormat_;
};

class TCurrencyEdit : public TCustomNumEdit
{
    Q_OBJECT
public:
    TCurrencyEdit(QWidget* parent, const QString& name);
};

class TNumEdit : public TCustomNumEdit
{
    Q_OBJECT
public:
    TNumEdit(QWidget* parent, const QString& name);
    int Decimals() const { return DecimalPlaces(); }
    void SetDecimals(int d) { SetDecimalPlaces(d); }
    bool ThousandSeparator() const { return thousands_; }
    void SetThousandSeparator(bool t);
};

class TcxCalcEdit : public TCustomNumEdit
{
    Q_OBJECT
public:
    TcxCalcEdit(QWidget* parent, const QString& name);
    TcxEditProperties Properties{this};

protected:
    void Change() override;
};

class TSpinEdit : public QSpinBox, public TControl
{
    Q_OBJECT
public:
    TSpinEdit(QWidget* parent, const QString& name);

    TNotifyEvent OnChange;
    int Value() const { return value(); }
    void SetValue(int v);
    // Both 0 means no limits.
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    int Increment() const { return singleStep(); }
    void SetIncrement(int i) { setSingleStep(i); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    QString Text() const { return text(); }

private:
    void ApplyRange();
    int min_ = 0;
    int max_ = 0;
    bool settingValue_ = false;
};

// Reads "1.234,56", "1234,56" or "1234.56"; false when it is no number.
bool TryStrToFloat(const QString& text, double& value);

} // namespace vcl
