#pragma once
// Data-aware controls: each follows one field of the current row of a data source. They show
// nothing when the data source is missing or disabled, its table closed, the field missing,
// or its controls disabled. Typing puts the table in Edit (an empty detail gets its new row)
// and pushes the text into the field at once, so a Post from any button stores it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <optional>

#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"

namespace db {
class Field;
class TableObject;
} // namespace db

namespace ui {

// The binding of one control to a data source and field.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QWidget* control);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source; }
    void setDataField(const QString& name);
    const QString& dataField() const { return fieldName; }

    // The bound field when the control shows data, else nullptr.
    db::Field* field() const;
    db::TableObject* table() const;
    bool editable() const;
    // The bound field exists and cannot be changed (calculated, automatic number).
    bool lockedField() const;
    // Puts the table in Edit (Insert on an empty view) before a change by the user.
    void beginEdit();

Q_SIGNALS:
    // The control must show the field again (row moved, data changed, binding changed).
    void refresh();
    // The table is about to post or leave its row: the control writes back what it still holds.
    void writeBack();

private:
    void changed(db::Field* f);

    QWidget* control;
    QPointer<db::DataSource> source;
    QString fieldName;
    QMetaObject::Connection links[5];

public:
    bool pushing = false;  // the control is writing the field: no refresh back into it
};

// What every data-aware control offers: its binding and the two settings of it.
class DataAware
{
public:
    FieldLink& link() { return *fieldLink; }
    void setDataSource(db::DataSource* source) { fieldLink->setDataSource(source); }
    void setDataField(const QString& name) { fieldLink->setDataField(name); }

protected:
    explicit DataAware(FieldLink* binding) : fieldLink(binding) {}
    FieldLink* fieldLink;  // a child of the control
};

class DBEdit : public QLineEdit, public DataAware
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);
    // Writes the shown text into the field now (also done on each keystroke and on exit).
    void updateRecord();
    // Text typed here that its field has not taken (unfinished, or refused): an entry not saved.
    bool typingPending() const { return pending; }
    // Drops that text: the box shows its field again.
    void dropTyping() { display(); }
    // Writes that text into the field, as a post does first: refused, the text waits here,
    // selected, the focus in the box, and the refusal is thrown.
    void confirmTyping();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void display();
    void typed(const QString& text);
    bool pending = false;  // text not yet accepted by the field (e.g. "12-" in a date)
    bool lockedByField = false;
    // What the field held when the typing in this box began: a text refused as typed puts it
    // back, so that the field never holds a half-typed prefix ("-0" of "-0.01") the box no
    // longer shows.
    std::optional<db::Value> typingFrom;
};

class DBMemo : public QPlainTextEdit, public DataAware
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

private:
    void display();
    bool showing = false;
    bool lockedByField = false;
};

// Stores its text; editable or pick-only as set.
class DBComboBox : public QComboBox, public DataAware
{
    Q_OBJECT

public:
    explicit DBComboBox(QWidget* parent = nullptr);

private:
    void display();
    void picked(const QString& text);
};

// Checked when the field holds the checked value ("نعم" on text fields by default; true on
// Boolean fields); a click writes "نعم" / "لا" (or true / false).
class DBCheckBox : public QCheckBox, public DataAware
{
    Q_OBJECT

public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    QString valueChecked = QStringLiteral("نعم");
    QString valueUnchecked = QStringLiteral("لا");

private:
    void display();
    void userClicked(bool checked);
};

// A picture stored as the file's own bytes in a blob field, shown whole and in proportion,
// centred in a frame whose size the picture never changes.
class DBImage : public QLabel, public DataAware
{
    Q_OBJECT

public:
    explicit DBImage(QWidget* parent = nullptr);

    // Loads a picture file into the field (the table must be in Edit or Insert, or is put
    // there). Throws text::Error when the file cannot be read or is not a picture that decodes
    // within the memory limit; the field is then left unchanged.
    void loadFromFile(const QString& path);
    // The open-picture dialog's filter.
    static QString pictureFilter();
    // Decodes picture bytes with an allocation limit; a null image when refused.
    static QImage decode(const QByteArray& bytes);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void display();
    void showScaled();
    QImage picture;
};

// Read-only text of a field.
class DBText : public QLabel, public DataAware
{
    Q_OBJECT

public:
    explicit DBText(QWidget* parent = nullptr);

private:
    void display();
};

} // namespace ui
