#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Guard.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>

namespace vcl {

namespace {

// A caption's accelerator is drawn underlined and the ampersand itself is not shown; "&&" is an
// ampersand.
QString withoutAccelerator(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(parent), caption_(caption)
{
    setTextFormat(Qt::PlainText);
    UpdateText();
    InitControl(this, name);
}

void TLabel::SetCaption(const QString& c)
{
    caption_ = c;
    UpdateText();
}

void TLabel::SetFocusControl(QWidget* control)
{
    TControl* c = ControlOf(control);
    setBuddy(c ? c->FocusTarget() : control);
    UpdateText();
}

void TLabel::UpdateText()
{
    // Qt shows the mnemonic only when there is a control for it to focus.
    setText(buddy() ? caption_ : withoutAccelerator(caption_));
}

void TLabel::SetAlignment(TAlignment a)
{
    setAlignment(a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                 : a == taCenter     ? Qt::AlignHCenter | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
}

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        Guard(this, [this] { Click(); });
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (OnDblClick) Guard(this, [this] { OnDblClick(this); });
}

// ---------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent)
{
    InitControl(this, name);
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent)
{
    InitControl(this, name);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (readOnly_) {
            QSignalBlocker block(this);
            setChecked(!isChecked());
            return;
        }
        Guard(this, [this] { Changed(); });
    });
}

void TCheckBox::Changed()
{
    Click();
}

void TCheckBox::SetChecked(bool c)
{
    if (c == isChecked() && checkState() != Qt::PartiallyChecked) return;
    setChecked(c);
    Changed();
}

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState s)
{
    Qt::CheckState qs = s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
    if (qs == checkState()) return;
    if (s == cbGrayed) setTristate(true);
    setCheckState(qs);
    Changed();
}

TcxCheckBox::TcxCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : TCheckBox(parent, name, caption), Properties([this] { return readOnly_; },
                                                   [this](bool r) {
                                                       readOnly_ = r;
                                                       setFocusPolicy(r ? Qt::NoFocus : Qt::StrongFocus);
                                                   })
{
}

void TcxCheckBox::Changed()
{
    TCheckBox::Changed();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent)
{
    InitControl(this, name);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !signalsBlocked()) Guard(this, [this] { Click(); });
    });
}

void TRadioButton::SetChecked(bool c)
{
    if (c == isChecked()) return;
    {
        QSignalBlocker block(this);
        setChecked(c);
    }
    if (c) Click();
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style) : QComboBox(parent)
{
    SetStyle(style);
    InitControl(this, name);
    connect(this, &QComboBox::activated, this, [this] { Guard(this, [this] { Select(); }); });
}

void TComboBox::Select()
{
    Click();
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TComboBox::SetStyle(TComboBoxStyle s)
{
    setEditable(s == csDropDown);
    if (QLineEdit* le = lineEdit())
        connect(le, &QLineEdit::textEdited, this, [this] { Guard(this, [this] { Change(); }); });
}

void TComboBox::Change()
{
    if (OnChange) OnChange(this);
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    QSignalBlocker block(this);
    QString keep = isEditable() ? currentText() : QString();
    clear();
    addItems(items);
    if (isEditable())
        setEditText(keep);
    else
        setCurrentIndex(-1);
}

void TComboBox::AddItem(const QString& text, const QVariant& value)
{
    QSignalBlocker block(this);
    int keep = currentIndex();
    QString keepText = currentText();
    addItem(text, value);
    setCurrentIndex(keep);
    if (isEditable()) setEditText(keepText);
}

void TComboBox::SetItemIndex(int index)
{
    QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TComboBox::SetText(const QString& text)
{
    QSignalBlocker block(this);
    if (isEditable()) {
        setEditText(text);
    } else {
        setCurrentIndex(findText(text));
    }
}

void TComboBox::showPopup()
{
    if (OnDropDown) Guard(this, [this] { OnDropDown(this); });
    QComboBox::showPopup();
}

void TComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The list closes before the choice is taken; the handler runs once it is.
    QTimer::singleShot(0, this, [this] {
        if (OnCloseUp) Guard(this, [this] { OnCloseUp(this); });
    });
}

TcxComboBox::TcxComboBox(QWidget* parent, const QString& name, TComboBoxStyle style)
    : TComboBox(parent, name, style), Properties([this] { return readOnly_; },
                                                 [this](bool r) {
                                                     readOnly_ = r;
                                                     setAttribute(Qt::WA_TransparentForMouseEvents, r);
                                                     setFocusPolicy(r ? Qt::NoFocus : Qt::StrongFocus);
                                                     if (QLineEdit* le = lineEdit()) le->setReadOnly(r);
                                                 })
{
}

void TcxComboBox::Change()
{
    TComboBox::Change();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- TListBox

TListBox::TListBox(QWidget* parent, const QString& name) : QListWidget(parent)
{
    InitControl(this, name);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!settingIndex_) Guard(this, [this] { Click(); });
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (OnDblClick) Guard(this, [this] { OnDblClick(this); });
    });
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::SetItems(const QStringList& items)
{
    settingIndex_ = true;
    clear();
    addItems(items);
    settingIndex_ = false;
}

void TListBox::AddItem(const QString& text, const QVariant& value)
{
    settingIndex_ = true;
    auto* it = new QListWidgetItem(text, this);
    it->setData(Qt::UserRole, value);
    settingIndex_ = false;
}

QVariant TListBox::ItemData(int index) const
{
    QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole) : QVariant();
}

void TListBox::SetItemIndex(int index)
{
    settingIndex_ = true;
    setCurrentRow(index);
    settingIndex_ = false;
}

void TListBox::focusInEvent(QFocusEvent* e)
{
    // Taking the focus chooses no item, as in the classic list.
    int before = currentRow();
    settingIndex_ = true;
    QListWidget::focusInEvent(e);
    if (before < 0 && currentRow() >= 0) setCurrentRow(-1);
    settingIndex_ = false;
}

void TListBox::SetMultiSelect(bool m)
{
    setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const
{
    QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool s)
{
    if (QListWidgetItem* it = item(index)) it->setSelected(s);
}

TCheckListBox::TCheckListBox(QWidget* parent, const QString& name) : TListBox(parent, name)
{
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!settingCheck_ && OnClickCheck) Guard(this, [this] { OnClickCheck(this); });
    });
}

void TCheckListBox::SetItems(const QStringList& items)
{
    clear();
    for (const QString& t : items)
        AddItem(t);
}

void TCheckListBox::AddItem(const QString& text, const QVariant& value)
{
    settingCheck_ = true;
    TListBox::AddItem(text, value);
    QListWidgetItem* it = item(count() - 1);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    settingCheck_ = false;
}

bool TCheckListBox::Checked(int index) const
{
    QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool c)
{
    settingCheck_ = true;
    if (QListWidgetItem* it = item(index)) it->setCheckState(c ? Qt::Checked : Qt::Unchecked);
    settingCheck_ = false;
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    InitControl(this, name);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChangedByUser(); });
}

void TMemo::TextChangedByUser()
{
    if (settingText_) return;
    if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
        // The limit holds for typing and pasting alike: the excess is cut at the end.
        settingText_ = true;
        QTextCursor c = textCursor();
        int pos = c.position();
        setPlainText(toPlainText().left(maxLength_));
        c = textCursor();
        c.setPosition(std::min(pos, maxLength_));
        setTextCursor(c);
        settingText_ = false;
    }
    Modified = true;
    Guard(this, [this] { Change(); });
}

void TMemo::SetText(const QString& text)
{
    QString before = toPlainText();
    settingText_ = true;
    setPlainText(maxLength_ > 0 ? text.left(maxLength_) : text);
    settingText_ = false;
    Modified = false;
    if (toPlainText() != before) Change();
}

void TMemo::SetMaxLength(int length)
{
    maxLength_ = length;
    if (length > 0 && toPlainText().size() > length) SetText(toPlainText());
}

QStringList TMemo::Lines() const
{
    QString t = toPlainText();
    if (t.isEmpty()) return {};
    return t.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines)
{
    SetText(lines.join(QLatin1Char('\n')));
}

void TMemo::AddLine(const QString& line)
{
    QStringList l = Lines();
    l << line;
    SetLines(l);
}

void TMemo::SetScrollBars(TScrollStyle s)
{
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAsNeeded);
}

bool TMemo::KeyPress(QChar& key)
{
    if (key == QLatin1Char('\r') && !WantReturns) {
        key = QChar();
        return true;
    }
    return false;
}

} // namespace vcl
