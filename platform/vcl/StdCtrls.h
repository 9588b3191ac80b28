#pragma once
// Labels, group boxes, check and radio buttons, combo and list boxes, and the memo. Setting
// Checked, ItemIndex or Text from code runs the same handlers as the classic controls do (a check
// box's OnClick, a memo's OnChange) at once, so that their exceptions reach the caller.

#include "platform/vcl/Edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace vcl {

class TLabel : public QLabel, public TControl
{
    Q_OBJECT
public:
    TLabel(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return caption_; }
    void SetCaption(const QString& c) override;
    // Alt with the caption's accelerator focuses this control.
    QWidget* FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget* control);
    void SetAlignment(TAlignment a);
    void SetTransparent(bool t) { setAutoFillBackground(!t); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void UpdateText();
    QString caption_;
};

class TGroupBox : public QGroupBox, public TControl
{
    Q_OBJECT
public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const override { return title(); }
    void SetCaption(const QString& c) override { setTitle(c); }
};

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

class TCheckBox : public QCheckBox, public TControl
{
    Q_OBJECT
public:
    TCheckBox(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const override { return text(); }
    void SetCaption(const QString& c) override { setText(c); }
    bool Checked() const { return checkState() == Qt::Checked; }
    // A change runs OnClick, as a click would.
    void SetChecked(bool c);
    TCheckBoxState State() const;
    void SetState(TCheckBoxState s);
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool a) { setTristate(a); }

protected:
    virtual void Changed();
    bool readOnly_ = false; // the user's clicks change nothing
};

// The grid library's check box, with its events in Properties.
class TcxCheckBox : public TCheckBox
{
    Q_OBJECT
public:
    TcxCheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    TcxEditProperties Properties;

protected:
    void Changed() override;
};

class TRadioButton : public QRadioButton, public TControl
{
    Q_OBJECT
public:
    TRadioButton(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const override { return text(); }
    void SetCaption(const QString& c) override { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c);
};

enum TComboBoxStyle
{
    csDropDown,
    csDropDownList
};

class TComboBox : public QComboBox, public TControl
{
    Q_OBJECT
public:
    TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style = csDropDown);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle s);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    // An item with a value of the caller's (the classic list's object).
    void AddItem(const QString& text, const QVariant& data = QVariant());
    QVariant ItemData(int index) const { return itemData(index); }
    int ItemIndex() const { return currentIndex(); }
    // From code no handler runs, as with the classic combo box.
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    void Clear() { clear(); }
    void showPopup() override;
    void hidePopup() override;

protected:
    // The user chose an item: OnClick, then OnSelect, or OnChange when there is no OnSelect.
    virtual void Select();
    virtual void Change();
};

class TcxComboBox : public TComboBox
{
    Q_OBJECT
public:
    TcxComboBox(QWidget* parent, const QString& name, TComboBoxStyle style = csDropDownList);
    TcxEditProperties Properties;
    QVariant EditValue() const { return Text(); }

protected:
    void Change() override;

private:
    bool readOnly_ = false;
};

class TListBox : public QListWidget, public TControl
{
    Q_OBJECT
public:
    TListBox(QWidget* parent, const QString& name);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& text, const QVariant& data = QVariant());
    QVariant ItemData(int index) const;
    int Count() const { return count(); }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool m);
    bool Selected(int index) const;
    void SetSelected(int index, bool s);
    int SelCount() const { return int(selectedItems().size()); }
    void Clear() { clear(); }

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    bool settingIndex_ = false;
};

class TCheckListBox : public TListBox
{
    Q_OBJECT
public:
    TCheckListBox(QWidget* parent, const QString& name);

    TNotifyEvent OnClickCheck;
    void SetItems(const QStringList& items);
    void AddItem(const QString& text, const QVariant& data = QVariant());
    bool Checked(int index) const;
    void SetChecked(int index, bool c);

private:
    bool settingCheck_ = false;
};

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

class TMemo : public QPlainTextEdit, public TCustomEdit
{
    Q_OBJECT
public:
    TMemo(QWidget* parent, const QString& name);

    QString Text() const override { return toPlainText(); }
    void SetText(const QString& text) override;
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool r) override { setReadOnly(r); }
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int length) override;
    void SelectAll() override { selectAll(); }

    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void AddLine(const QString& line);
    // False: Enter is no newline but goes to the form (a dialog key).
    bool WantReturns = true;
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool w) { setTabChangesFocus(!w); }
    void SetWordWrap(bool w) { setLineWrapMode(w ? WidgetWidth : NoWrap); }
    void SetScrollBars(TScrollStyle s);
    bool WantsReturn() const override { return WantReturns; }
    bool KeyPress(QChar& key) override;

private:
    void TextChangedByUser();
    int maxLength_ = 0;
    bool settingText_ = false;
};

} // namespace vcl
