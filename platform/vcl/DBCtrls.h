#pragma once
// Data-aware controls: each shows a field of the current row of its data source's dataset, follows
// the dataset as it scrolls, opens, closes and changes state, and writes the field back. Text boxes
// write when they are left (or when UpdateRecord asks for what is still typed); choices (check
// boxes, radio groups, lists) write at once. A control is read-only when its own flag says so or when
// the dataset or the field cannot be modified; typing into a dataset in browse state puts it into
// edit first, when its data source allows it.

#include "platform/db/DataSource.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QPointer>

namespace vcl {

// The link between one control and one field of a data source.
class TFieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* control);
    ~TFieldDataLink() override;

    db::TDataSource* DataSource() const { return source_; }
    void SetDataSource(db::TDataSource* source);
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // The field in the open dataset, or null.
    db::TField* Field() const;
    db::TDataSet* DataSet() const;
    bool Active() const;
    bool Editing() const;
    // A value may be written: the field is there and neither it nor the dataset is read-only.
    bool CanModify() const;
    // Puts the dataset into edit when the data source allows it; true when it is editing.
    bool Edit();

    // The control holds a value not yet written.
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    // Writes the pending value through the control's writer.
    void UpdateRecord();
    // Shows the field's value again, dropping what was typed.
    void Reset();
    // For a control that writes at once: the field, with its dataset put into edit; null when the
    // control's own flag, a missing field or the dataset refuses the change, and then the control
    // shows the field's value again.
    db::TField* FieldToWrite(bool readOnly);

    std::function<void()> OnDataChange;    // show the field's value
    std::function<void()> OnEditingChange; // the dataset's state or the field's presence changed
    std::function<void()> OnUpdateData;    // write the control's value into the field

    // Every link of a dataset, for UpdateRecord.
    static QList<TFieldDataLink*> LinksOf(const db::TDataSet* ds);

private:
    void Connect();
    QPointer<db::TDataSource> source_;
    QString fieldName_;
    bool modified_ = false;
    bool writing_ = false;
    QMetaObject::Connection data_, state_;
};

// Writes what the data-aware controls of a dataset still hold (text typed but not yet left), as a
// post does before it stores the row.
void UpdateRecord(db::TDataSet& ds);

// What every data-aware control offers.
class TDataAware
{
public:
    virtual ~TDataAware() = default;
    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_->SetDataSource(source); }
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& name) { link_->SetFieldName(name); }
    db::TField* Field() const { return link_->Field(); }
    TFieldDataLink* DataLink() const { return link_; }

protected:
    void InitDataAware(QObject* control);
    TFieldDataLink* link_ = nullptr;
};

// What the data-aware text boxes (the edit, the memo, the date and number edits) share over the box
// they are: their own read-only flag joined with what the link allows; keys that change the value
// put the dataset into edit first, or are refused; what is typed is marked for the link to write;
// showing the field leaves the box unmodified and runs Change only when the text changed.
template <class Box> class TDataAwareEdit : public Box, public TDataAware
{
public:
    TDataAwareEdit(QWidget* parent, const QString& name);
    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool r) override;
    bool KeyPress(QChar& key) override;
    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    // Shows the field's value.
    virtual void Load();
    // Writes the box's value into the field, when there is one.
    virtual void Write();
    // What the box shows for the field (null: there is none), without running Change.
    virtual void ShowField(db::TField* f) = 0;
    virtual void StoreField(db::TField& f) = 0;
    void UpdateReadOnly();
    // The user changed the text by other means than a key the box saw.
    void UserChanged();
    // Esc after a change: the field's value again, and true.
    bool DropChange(QChar& key);
    // For a key that changes the value: false once the dataset is in edit; true, with the key
    // consumed, when the box's own flag or the dataset refuses the change.
    template <class Key> bool RefuseChange(Key& key)
    {
        if (!readOnly_ && link_->Edit()) return false;
        key = Key();
        return true;
    }
    bool readOnly_ = false;
    bool showing_ = false; // the field's value is being put into the box
};

extern template class TDataAwareEdit<TCustomMaskEdit>;
extern template class TDataAwareEdit<TMemo>;
extern template class TDataAwareEdit<TCustomDateEdit>;
extern template class TDataAwareEdit<TCustomNumEdit>;

class TDBEdit : public TDataAwareEdit<TCustomMaskEdit>
{
    Q_OBJECT
public:
    TDBEdit(QWidget* parent, const QString& name);
    // A box on a number takes no letter, as a number box does, and reads the keypad's decimal key
    // as the comma.
    bool KeyPress(QChar& key) override;
    bool ReadsNumbers() const override;

protected:
    void DoExit() override;
    void FocusGained() override;
    void FocusLost() override;
    void ShowField(db::TField* f) override;
    void StoreField(db::TField& f) override;
};

class TDBText : public QLabel, public TControl, public TDataAware
{
    Q_OBJECT
public:
    TDBText(QWidget* parent, const QString& name);
};

class TDBMemo : public TDataAwareEdit<TMemo>
{
    Q_OBJECT
public:
    TDBMemo(QWidget* parent, const QString& name);
    bool KeyPress(QChar& key) override;

protected:
    void DoExit() override;
    void ShowField(db::TField* f) override;
    void StoreField(db::TField& f) override;

private:
    int fieldLength_ = 0; // the limit taken from the field, where the screen set none
};

// A field's value as a check: "ValueChecked" and "ValueUnchecked" may each list several values
// separated by ';', the first being the one written.
class TDBCheckBox : public TCheckBox, public TDataAware
{
    Q_OBJECT
public:
    TDBCheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    bool ReadOnly = false;
    void Refresh() { link_->Reset(); }

protected:
    void Changed() override;

private:
    bool refusing_ = false; // a refused click puts the field's state back without a click
};

class TcxDBCheckBox : public TDBCheckBox
{
    Q_OBJECT
public:
    TcxDBCheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    TcxEditProperties Properties;

protected:
    void Changed() override;
};

// Items with the field values they stand for; without values the items' captions are the values.
class TDBRadioGroup : public TRadioGroup, public TDataAware
{
    Q_OBJECT
public:
    TDBRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());
    QStringList Values;
    QString Value() const;
    bool ReadOnly() const { return buttonsReadOnly_; }
    void SetReadOnly(bool r);

protected:
    void Changed() override;

private:
    bool loading_ = false;
};

class TAdrockDBRadioGroup : public TDBRadioGroup
{
    Q_OBJECT
public:
    TAdrockDBRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());
};

class TcxDBRadioGroup : public TcxRadioGroup, public TDataAware
{
    Q_OBJECT
public:
    TcxDBRadioGroup(QWidget* parent, const QString& name, const QString& caption = QString());

protected:
    void Changed() override;

private:
    bool loading_ = false;
};

class TDBComboBox : public TComboBox, public TDataAware
{
    Q_OBJECT
public:
    TDBComboBox(QWidget* parent, const QString& name, TComboBoxStyle style = csDropDown);
    bool ReadOnly = false;
    // A read-only box does not open its list.
    void showPopup() override;

protected:
    void Select() override;
    void Change() override;

private:
    bool Write();
    bool loading_ = false;
};

// A choice among the rows of a list dataset: shows ListField, keys on KeyField. Choosing a row moves
// the list dataset to it and, when the box is bound to a field, writes the key there.
class TDBLookupComboBox : public TComboBox, public TDataAware
{
    Q_OBJECT
public:
    TDBLookupComboBox(QWidget* parent, const QString& name);

    db::TDataSource* ListSource() const { return listSource_; }
    void SetListSource(db::TDataSource* source);
    QString KeyField;
    QString ListField;
    QVariant KeyValue() const { return keyValue_; }
    // Shows the row with that key (and moves the list dataset to it); an unknown key shows nothing.
    void SetKeyValue(const QVariant& key);
    QString Text() const { return currentText(); }
    bool ReadOnly = false;
    // A read-only box does not open its list.
    void showPopup() override;
    // Reads the list's rows again.
    void RefreshList();

protected:
    void Select() override;

private:
    int IndexOfKey(const QVariant& key) const;
    void ShowKey();
    QPointer<db::TDataSource> listSource_;
    QMetaObject::Connection listData_, listState_;
    QVariant keyValue_;
};

// Dates of a date field; an empty box writes a null. An hour box (of the kind dtkTime) shows and
// writes the hour of its field: the hour typed goes on the day of the field named by DayField in the
// same row when it holds one, else on the day the field held, else on day 0 (30/12/1899, an hour
// alone).
class TCustomDBDateEdit : public TDataAwareEdit<TCustomDateEdit>
{
    Q_OBJECT
public:
    TCustomDBDateEdit(QWidget* parent, const QString& name);
    QString DayField;

protected:
    void DoExit() override;
    void CalendarChose(const QDate& d) override;
    void ShowField(db::TField* f) override;
    void StoreField(db::TField& f) override;
};

class TDBDateEdit : public TCustomDBDateEdit
{
    Q_OBJECT
public:
    TDBDateEdit(QWidget* parent, const QString& name);
};

class TcxDBDateEdit : public TCustomDBDateEdit
{
    Q_OBJECT
public:
    TcxDBDateEdit(QWidget* parent, const QString& name);
    TcxEditProperties Properties{this};

protected:
    void Change() override;
};

class TAdrockDBDateTimeEdit : public TCustomDBDateEdit
{
    Q_OBJECT
public:
    TAdrockDBDateTimeEdit(QWidget* parent, const QString& name);
};

// Numbers of a numeric field; an empty box writes a null.
class TCustomDBNumEdit : public TDataAwareEdit<TCustomNumEdit>
{
    Q_OBJECT
public:
    TCustomDBNumEdit(QWidget* parent, const QString& name);
    bool KeyPress(QChar& key) override;

protected:
    void DoExit() override;
    void FocusGained() override;
    void FocusLost() override;
    void ShowField(db::TField* f) override;
    void StoreField(db::TField& f) override;
};

class TDBNumEdit : public TCustomDBNumEdit
{
    Q_OBJECT
public:
    TDBNumEdit(QWidget* parent, const QString& name);
};

class TRxDBCalcEdit : public TCustomDBNumEdit
{
    Q_OBJECT
public:
    TRxDBCalcEdit(QWidget* parent, const QString& name);
};

class TAdrockDBCalcEdit : public TCustomDBNumEdit
{
    Q_OBJECT
public:
    TAdrockDBCalcEdit(QWidget* parent, const QString& name);
};

class TcxDBCalcEdit : public TCustomDBNumEdit
{
    Q_OBJECT
public:
    TcxDBCalcEdit(QWidget* parent, const QString& name);
    TcxEditProperties Properties{this};

protected:
    void Change() override;
};

// The caption a user reads beside a box (the label that focuses it, else the one before it in its
// row), without its accelerator and colon; empty when there is none.
QString CaptionBeside(const QWidget* box);

// A number typed into a box that no field reads, by the bound boxes' rule (db::readTypedNumber);
// a code takes whole numbers only. Otherwise EConvertError with the bound boxes' message, naming
// the caption.
double TypedNumber(const QString& text, const QString& caption, bool whole = false);

} // namespace vcl
