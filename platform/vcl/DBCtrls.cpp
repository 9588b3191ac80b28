#include "platform/vcl/DBCtrls.h"

#include "platform/vcl/Guard.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <functional>

#include <type_traits>

namespace vcl {

namespace {

// Never destroyed: links are freed with their forms, which a program may free from its own static
// objects after this list's storage would be gone.
QList<TFieldDataLink*>& allLinks()
{
    static auto* links = new QList<TFieldDataLink*>;
    return *links;
}

// The caption a user reads beside a box: the label whose accelerator focuses it, else the label
// just before it in its row of the layout; without an accent key nor a closing colon.
QString captionBeside(const QWidget* box)
{
    auto clean = [](QString t) {
        t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        t.replace(QLatin1String("&&"), QLatin1String("&"));
        t = t.trimmed();
        while (t.endsWith(QLatin1Char(':')))
            t.chop(1);
        return t.trimmed();
    };
    if (QWidget* top = box->window())
        for (const QLabel* l : top->findChildren<QLabel*>())
            if (l->buddy() && (l->buddy() == box || box->isAncestorOf(l->buddy()))) return clean(l->text());
    const QWidget* parent = box->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    // the box may sit in a nested layout of the parent's
    std::function<QLayout*(QLayout*)> holding = [&](QLayout* lay) -> QLayout* {
        if (!lay) return nullptr;
        if (lay->indexOf(const_cast<QWidget*>(box)) >= 0) return lay;
        for (int i = 0; i < lay->count(); ++i)
            if (QLayout* inner = holding(lay->itemAt(i)->layout())) return inner;
        return nullptr;
    };
    QLayout* own = holding(layout);
    if (!own) return {};
    const int at = own->indexOf(const_cast<QWidget*>(box));
    if (auto* grid = qobject_cast<QGridLayout*>(own)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem* item = grid->itemAtPosition(row, c)) {
                if (auto* l = qobject_cast<QLabel*>(item->widget())) return clean(l->text());
                break;
            }
        return {};
    }
    if (at > 0)
        if (auto* l = qobject_cast<QLabel*>(own->itemAt(at - 1)->widget())) return clean(l->text());
    return {};
}

// Keys from the list and from the field compare as numbers when both are numbers (1 and 1.0),
// else as texts.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    double da = a.toDouble(&okA), dbl = b.toDouble(&okB);
    if (okA && okB) return da == dbl;
    return a.toString() == b.toString();
}

// Typing characters, Backspace, paste and cut change the value.
bool editingKey(QChar key)
{
    ushort k = key.unicode();
    return k >= 32 || k == 8 || k == 0x16 || k == 0x18;
}

} // namespace

// ---------------------------------------------------------------- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject* control) : QObject(control)
{
    allLinks().append(this);
}

TFieldDataLink::~TFieldDataLink()
{
    allLinks().removeOne(this);
}

void TFieldDataLink::SetDataSource(db::TDataSource* source)
{
    if (source_ == source) return;
    source_ = source;
    Connect();
    modified_ = false;
    if (OnEditingChange) OnEditingChange();
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    modified_ = false;
    if (OnEditingChange) OnEditingChange();
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::Connect()
{
    QObject::disconnect(data_);
    QObject::disconnect(state_);
    if (!source_) return;
    data_ = connect(source_, &db::TDataSource::dataChanged, this, [this](db::TField* f) {
        if (writing_ || (f && f != Field())) return;
        modified_ = false;
        if (OnDataChange) OnDataChange();
    });
    state_ = connect(source_, &db::TDataSource::stateChanged, this, [this] {
        if (OnEditingChange) OnEditingChange();
        // Going into edit keeps the row's values (and what is being typed); any other state may
        // bring other values.
        if (writing_ || (DataSet() && DataSet()->State() == db::dsEdit)) return;
        modified_ = false;
        if (OnDataChange) OnDataChange();
    });
}

db::TDataSet* TFieldDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

db::TField* TFieldDataLink::Field() const
{
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || fieldName_.isEmpty() || !source_->Enabled) return nullptr;
    return ds->FindField(fieldName_);
}

bool TFieldDataLink::Active() const
{
    return source_ && source_->State() != db::dsInactive;
}

bool TFieldDataLink::Editing() const
{
    db::TDataSetState s = source_ ? source_->State() : db::dsInactive;
    return s == db::dsEdit || s == db::dsInsert;
}

bool TFieldDataLink::CanModify() const
{
    db::TField* f = Field();
    return f && !f->ReadOnly() && !f->Calculated() && f->DataSet()->CanModify() && !f->DataSet()->ReadOnly &&
           (Editing() || source_->AutoEdit);
}

bool TFieldDataLink::Edit()
{
    if (!CanModify()) return false;
    if (!Editing()) source_->Edit();
    return Editing();
}

void TFieldDataLink::UpdateRecord()
{
    if (!modified_ || !OnUpdateData) return;
    writing_ = true;
    try {
        db::TUserInput user;
        OnUpdateData();
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
}

void TFieldDataLink::Reset()
{
    modified_ = false;
    if (OnDataChange) OnDataChange();
}

db::TField* TFieldDataLink::FieldToWrite(bool readOnly)
{
    // Edit() is only true with a field.
    if (!readOnly && Edit()) return Field();
    Reset();
    return nullptr;
}

QList<TFieldDataLink*> TFieldDataLink::LinksOf(const db::TDataSet* ds)
{
    QList<TFieldDataLink*> out;
    for (TFieldDataLink* l : allLinks())
        if (l->DataSet() == ds) out.append(l);
    return out;
}

void UpdateRecord(db::TDataSet& ds)
{
    for (TFieldDataLink* l : TFieldDataLink::LinksOf(&ds))
        l->UpdateRecord();
}

void TDataAware::InitDataAware(QObject* control)
{
    link_ = new TFieldDataLink(control);
}

// ---------------------------------------------------------------- the text boxes

template <class Box>
TDataAwareEdit<Box>::TDataAwareEdit(QWidget* parent, const QString& name) : Box(parent, name)
{
    InitDataAware(this);
    link_->OnDataChange = [this] { Load(); };
    link_->OnEditingChange = [this] { UpdateReadOnly(); };
    link_->OnUpdateData = [this] { Write(); };
    if constexpr (std::is_base_of_v<QLineEdit, Box>) {
        QObject::connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
    } else {
        // The memo's signal does not tell typing from code: what changes while it has the focus,
        // and not while the field is being shown, came from the user.
        QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (this->hasFocus() && !showing_) UserChanged();
        });
    }
    UpdateReadOnly();
}

template <class Box> void TDataAwareEdit<Box>::SetReadOnly(bool r)
{
    readOnly_ = r;
    UpdateReadOnly();
}

template <class Box> void TDataAwareEdit<Box>::UpdateReadOnly()
{
    this->setReadOnly(readOnly_ || !link_->CanModify());
}

template <class Box> void TDataAwareEdit<Box>::UserChanged()
{
    if (!link_->Editing()) {
        // A change by the mouse (a paste, a drop, an undo) puts the dataset into edit as a typed
        // key does, keeping what it brought; when the dataset refuses, the field shows again.
        const QString changed = this->Text();
        bool editing = false;
        if (!Guard(this, [&] { editing = !readOnly_ && link_->Edit(); }) || !editing) {
            Load();
            return;
        }
        if (this->Text() != changed) {
            showing_ = true;
            this->SetText(changed);
            showing_ = false;
        }
    }
    link_->SetModified();
}

template <class Box> void TDataAwareEdit<Box>::Load()
{
    const QString before = this->Text();
    showing_ = true;
    struct Shown
    {
        bool& flag;
        ~Shown() { flag = false; }
    } shown{showing_};
    ShowField(Field());
    UpdateReadOnly();
    this->Modified = false;
    if (this->Text() != before) Guard(this, [this] { this->Change(); });
}

template <class Box> void TDataAwareEdit<Box>::Write()
{
    if (db::TField* f = Field()) StoreField(*f);
}

template <class Box> bool TDataAwareEdit<Box>::KeyPress(QChar& key)
{
    if (DropChange(key)) return true;
    if (editingKey(key) && RefuseChange(key)) return true;
    return Box::KeyPress(key);
}

template <class Box> bool TDataAwareEdit<Box>::DropChange(QChar& key)
{
    // Esc drops what was typed and shows the field again; with nothing typed it goes to the form.
    if (key != QLatin1Char('\x1b') || !link_->Modified()) return false;
    link_->Reset();
    this->SelectAll();
    key = QChar();
    return true;
}

template <class Box> bool TDataAwareEdit<Box>::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Delete && shift == Qt::NoModifier && RefuseChange(key)) return true;
    return Box::KeyDown(key, shift);
}

template class TDataAwareEdit<TCustomMaskEdit>;
template class TDataAwareEdit<TMemo>;
template class TDataAwareEdit<TCustomDateEdit>;
template class TDataAwareEdit<TCustomNumEdit>;

// ---------------------------------------------------------------- TDBEdit

TDBEdit::TDBEdit(QWidget* parent, const QString& name) : TDataAwareEdit(parent, name)
{
}

bool TDBEdit::ReadsNumbers() const
{
    const db::TField* f = Field();
    return f && Mask().isEmpty() &&
           (f->DataType() == db::ftInteger || f->DataType() == db::ftFloat ||
            f->DataType() == db::ftCurrency);
}

bool TDBEdit::KeyPress(QChar& key)
{
    if (key.isLetter() && ReadsNumbers()) {
        key = QChar();
        return true;
    }
    return TDataAwareEdit::KeyPress(key);
}

void TDBEdit::ShowField(db::TField* f)
{
    if (!f) {
        SetDisplayText(QString());
        return;
    }
    if (f->EditMask() != Mask()) SetMask(f->EditMask());
    bool text = f->DataType() == db::ftString || f->DataType() == db::ftMemo;
    if (MaxLength() == 0) setMaxLength(text && f->Size() > 0 ? f->Size() : 32767);
    SetDisplayText(hasFocus() && link_->CanModify() ? f->AsString() : f->DisplayText());
}

void TDBEdit::StoreField(db::TField& f)
{
    f.SetText(HasMask() && MaskEmpty() ? QString() : Text(), captionBeside(this));
}

void TDBEdit::FocusGained()
{
    if (!link_->Modified()) Load();
}

void TDBEdit::FocusLost()
{
    // What was typed stays until the exit writes it.
    if (!link_->Modified()) Load();
}

void TDBEdit::DoExit()
{
    ValidateEdit();
    link_->UpdateRecord();
    Load();
    TLineEdit::DoExit();
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget* parent, const QString& name) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    InitControl(this, name);
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        setText(f ? f->DisplayText() : QString());
    };
}

// ---------------------------------------------------------------- TDBMemo

TDBMemo::TDBMemo(QWidget* parent, const QString& name) : TDataAwareEdit(parent, name)
{
}

void TDBMemo::ShowField(db::TField* f)
{
    QSignalBlocker block(this);
    setPlainText(f ? f->AsString() : QString());
    // after the value, which the column already holds within its length
    if (MaxLength() == 0 || MaxLength() == fieldLength_) {
        fieldLength_ = f && f->DataType() == db::ftString ? f->Size() : 0;
        SetMaxLength(fieldLength_);
    }
}

void TDBMemo::StoreField(db::TField& f)
{
    f.SetAsString(Text());
}

bool TDBMemo::KeyPress(QChar& key)
{
    // Enter is typed only where the memo wants returns; else it goes on to the form.
    if (DropChange(key)) return true;
    bool changes = editingKey(key) || (key == QLatin1Char('\r') && WantReturns);
    if (changes && RefuseChange(key)) return true;
    return TMemo::KeyPress(key);
}

void TDBMemo::DoExit()
{
    link_->UpdateRecord();
    TMemo::DoExit();
}

// ---------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : TCheckBox(parent, name, caption)
{
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        Qt::CheckState st = Qt::Unchecked;
        if (f && !f->IsNull()) {
            const QString v = f->AsString();
            auto listed = [&v](const QString& values) {
                for (const QString& one : values.split(QLatin1Char(';')))
                    if (one.compare(v, Qt::CaseInsensitive) == 0) return true;
                return false;
            };
            st = listed(ValueChecked)     ? Qt::Checked
                 : listed(ValueUnchecked) ? Qt::Unchecked
                                          : Qt::PartiallyChecked;
        }
        if (st == checkState()) return;
        if (st == Qt::PartiallyChecked) setTristate(true);
        {
            QSignalBlocker block(this);
            setCheckState(st);
        }
        // The classic check box runs its click handler when the row brings another state.
        if (!refusing_) Guard(this, [this] { TCheckBox::Changed(); });
    };
}

void TDBCheckBox::Changed()
{
    const bool bound = Field() != nullptr;
    refusing_ = true;
    db::TField* f = nullptr;
    try {
        f = link_->FieldToWrite(ReadOnly);
    } catch (...) {
        refusing_ = false;
        throw;
    }
    refusing_ = false;
    if (!f) {
        QSignalBlocker block(this);
        if (!bound) setCheckState(Qt::Unchecked);
        return;
    }
    {
        db::TUserInput user;
        f->SetAsString((Checked() ? ValueChecked : ValueUnchecked).section(QLatin1Char(';'), 0, 0));
    }
    TCheckBox::Changed();
}

TcxDBCheckBox::TcxDBCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : TDBCheckBox(parent, name, caption),
      Properties([this] { return ReadOnly; }, [this](bool r) { ReadOnly = r; })
{
}

void TcxDBCheckBox::Changed()
{
    TDBCheckBox::Changed();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- radio groups

TDBRadioGroup::TDBRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TRadioGroup(parent, name, caption)
{
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        int index = -1;
        if (f && !f->IsNull()) index = int((Values.isEmpty() ? Items() : Values).indexOf(f->AsString()));
        loading_ = true;
        Guard(this, [&] { SetItemIndex(index); });
        loading_ = false;
    };
}

QString TDBRadioGroup::Value() const
{
    int i = ItemIndex();
    if (i < 0) return {};
    return i < Values.size() ? Values[i] : Items().value(i);
}

void TDBRadioGroup::SetReadOnly(bool r)
{
    SetButtonsReadOnly(r);
}

void TDBRadioGroup::Changed()
{
    if (!loading_) {
        db::TField* f = link_->FieldToWrite(false);
        if (!f) return;
        db::TUserInput user;
        f->SetAsString(Value());
    }
    TRadioGroup::Changed();
}

TAdrockDBRadioGroup::TAdrockDBRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TDBRadioGroup(parent, name, caption)
{
}

TcxDBRadioGroup::TcxDBRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TcxRadioGroup(parent, name, caption)
{
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        loading_ = true;
        Guard(this, [&] { SetEditValue(f ? f->Value() : QVariant()); });
        loading_ = false;
    };
}

void TcxDBRadioGroup::Changed()
{
    if (!loading_) {
        db::TField* f = link_->FieldToWrite(false);
        if (!f) return;
        db::TUserInput user;
        f->SetValue(EditValue());
    }
    TcxRadioGroup::Changed();
}

// ---------------------------------------------------------------- combo boxes

TDBComboBox::TDBComboBox(QWidget* parent, const QString& name, TComboBoxStyle style)
    : TComboBox(parent, name, style)
{
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        loading_ = true;
        SetText(f ? f->AsString() : QString());
        loading_ = false;
    };
}

void TDBComboBox::showPopup()
{
    if (!ReadOnly) TComboBox::showPopup();
}

bool TDBComboBox::Write()
{
    db::TField* f = link_->FieldToWrite(ReadOnly);
    db::TUserInput user;
    if (f) f->SetText(Text(), captionBeside(this));
    return f != nullptr;
}

void TDBComboBox::Select()
{
    if (Write()) TComboBox::Select();
}

void TDBComboBox::Change()
{
    if (!loading_ && !Write()) return;
    TComboBox::Change();
}

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name)
    : TComboBox(parent, name, csDropDownList)
{
    InitDataAware(this);
    link_->OnDataChange = [this] {
        db::TField* f = Field();
        if (!f) return;
        keyValue_ = f->IsNull() ? QVariant() : f->Value();
        ShowKey();
    };
}

void TDBLookupComboBox::showPopup()
{
    if (!ReadOnly) TComboBox::showPopup();
}

void TDBLookupComboBox::SetListSource(db::TDataSource* source)
{
    QObject::disconnect(listData_);
    QObject::disconnect(listState_);
    listSource_ = source;
    if (source && source->DataSet()) {
        // The rows themselves, not the list's current row: choosing moves that.
        listData_ =
            connect(source->DataSet(), &db::TDataSet::dataSetChanged, this, [this] { RefreshList(); });
        listState_ = connect(source->DataSet(), &db::TDataSet::stateChanged, this, [this] { RefreshList(); });
    }
    RefreshList();
}

void TDBLookupComboBox::RefreshList()
{
    QSignalBlocker block(this);
    clear();
    db::TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    db::TField* key = ds && ds->Active() ? ds->FindField(KeyField) : nullptr;
    db::TField* shown = ds && ds->Active() ? ds->FindField(ListField) : nullptr;
    if (!key || !shown) return;
    // Read without moving the list's current row.
    while (!ds->allFetched())
        ds->fetchMore(256);
    for (int row = 0; row < ds->fetchedCount(); ++row)
        addItem(shown->displayTextOf(ds->rowValue(row, shown->Index())),
                db::toVariant(ds->rowValue(row, key->Index())));
    ShowKey();
}

int TDBLookupComboBox::IndexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key)) return i;
    return -1;
}

void TDBLookupComboBox::ShowKey()
{
    QSignalBlocker block(this);
    setCurrentIndex(keyValue_.isNull() ? -1 : IndexOfKey(keyValue_));
}

void TDBLookupComboBox::SetKeyValue(const QVariant& key)
{
    keyValue_ = key;
    ShowKey();
    db::TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    if (ds && ds->Active() && !key.isNull() && currentIndex() >= 0) ds->Locate(KeyField, key);
}

void TDBLookupComboBox::Select()
{
    QVariant chosen = currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
    if (Field()) {
        db::TField* f = link_->FieldToWrite(ReadOnly);
        if (!f) return;
        db::TUserInput user;
        f->SetValue(chosen);
    } else if (ReadOnly) {
        ShowKey();
        return;
    }
    SetKeyValue(chosen);
    TComboBox::Select();
}

// ---------------------------------------------------------------- date edits

TCustomDBDateEdit::TCustomDBDateEdit(QWidget* parent, const QString& name) : TDataAwareEdit(parent, name)
{
}

void TCustomDBDateEdit::ShowField(db::TField* f)
{
    if (Kind() == dtkTime) {
        const QTime t = f && !f->IsNull() ? f->AsDateTime().time() : QTime();
        SetDisplayText(t.isValid() ? t.toString(QStringLiteral("HH:mm")) : EmptyTimeText());
        return;
    }
    QDate d = f && !f->IsNull() ? f->AsDateTime().date() : QDate();
    SetDisplayText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : EmptyText());
}

void TCustomDBDateEdit::StoreField(db::TField& f)
{
    if (Kind() == dtkTime) {
        const QTime t = Time();
        if (!t.isValid()) {
            f.Clear();
            return;
        }
        QDate dia(1899, 12, 30);
        db::TField* doDia =
            DayField.isEmpty() || !link_->DataSet() ? nullptr : link_->DataSet()->FindField(DayField);
        if (doDia && !doDia->IsNull())
            dia = doDia->AsDateTime().date();
        else if (!f.IsNull())
            dia = f.AsDateTime().date();
        f.SetAsDateTime(QDateTime(dia, t));
        return;
    }
    QDate d = Date();
    if (d.isValid())
        f.SetAsDateTime(QDateTime(d, QTime(0, 0)));
    else
        f.Clear();
}

void TCustomDBDateEdit::CalendarChose(const QDate& d)
{
    if (!link_->Edit()) return;
    SetDate(d);
    link_->SetModified();
    link_->UpdateRecord();
}

void TCustomDBDateEdit::DoExit()
{
    ValidateEdit();
    link_->UpdateRecord();
    link_->Reset();
    TLineEdit::DoExit();
}

TDBDateEdit::TDBDateEdit(QWidget* parent, const QString& name) : TCustomDBDateEdit(parent, name)
{
}

TcxDBDateEdit::TcxDBDateEdit(QWidget* parent, const QString& name) : TCustomDBDateEdit(parent, name)
{
}

void TcxDBDateEdit::Change()
{
    TCustomDBDateEdit::Change();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

TAdrockDBDateTimeEdit::TAdrockDBDateTimeEdit(QWidget* parent, const QString& name)
    : TCustomDBDateEdit(parent, name)
{
}

// ---------------------------------------------------------------- number edits

TCustomDBNumEdit::TCustomDBNumEdit(QWidget* parent, const QString& name) : TDataAwareEdit(parent, name)
{
}

void TCustomDBNumEdit::ShowField(db::TField* f)
{
    LoadNumber(!f || f->IsNull(), f ? f->AsFloat() : 0);
}

void TCustomDBNumEdit::StoreField(db::TField& f)
{
    if (Text().trimmed().isEmpty())
        f.Clear();
    else
        f.SetAsFloat(Value());
}

bool TCustomDBNumEdit::KeyPress(QChar& key)
{
    if (DropChange(key)) return true;
    // What is no number is refused before the dataset goes into edit.
    if (TCustomNumEdit::KeyPress(key)) return true;
    return editingKey(key) && RefuseChange(key);
}

void TCustomDBNumEdit::FocusGained()
{
    if (!link_->Modified()) TCustomNumEdit::FocusGained();
}

void TCustomDBNumEdit::FocusLost()
{
    if (!link_->Modified()) TCustomNumEdit::FocusLost();
}

void TCustomDBNumEdit::DoExit()
{
    ClampValue();
    link_->UpdateRecord();
    link_->Reset();
    TLineEdit::DoExit();
}

TDBNumEdit::TDBNumEdit(QWidget* parent, const QString& name) : TCustomDBNumEdit(parent, name)
{
    SetDecimalPlaces(0);
}

TRxDBCalcEdit::TRxDBCalcEdit(QWidget* parent, const QString& name) : TCustomDBNumEdit(parent, name)
{
    SetDisplayFormat(QStringLiteral(",0.00"));
}

TAdrockDBCalcEdit::TAdrockDBCalcEdit(QWidget* parent, const QString& name) : TCustomDBNumEdit(parent, name)
{
}

TcxDBCalcEdit::TcxDBCalcEdit(QWidget* parent, const QString& name) : TCustomDBNumEdit(parent, name)
{
}

void TcxDBCalcEdit::Change()
{
    TCustomDBNumEdit::Change();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

QString CaptionBeside(const QWidget* box)
{
    return box ? captionBeside(box) : QString();
}

double TypedNumber(const QString& text, const QString& caption, bool whole)
{
    const std::optional<double> v = db::readTypedNumber(text);
    if (!v) throw EConvertError(db::InvalidNumberText(text, caption));
    if (whole && (*v != std::trunc(*v) || std::fabs(*v) > 9.0e15))
        throw EConvertError(db::InvalidNumberText(text, caption, true));
    return *v;
}

} // namespace vcl
