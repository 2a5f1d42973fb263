/*
 * Builds a throwaway program folder for the employee-file tests and drives the window over it. The
 * constructor's order matters: it writes the program files, lets the optional seed write rows over
 * its own short-lived connection, then starts the data module and creates and shows Form2. The
 * insert helpers turn column/value pairs into parameterised INSERTs, and the fill helpers set
 * boxes directly and call the handlers a user's choice would run. The read helpers go through the
 * started module's connection, so they see what the window has written.
 */
#include "Fixture.h"

#include "tests/common/ProgramData.h"

#include "payroll/Unit2.h"

#include "core/data/DatabaseBuilder.h"
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace fixture {

void insert(db::Connection& connection, const QString& table, const Row& values)
{
    // Each column name is quoted, because names such as "N°", "Prénom" or "Nbr+10" are not plain
    // identifiers; every value gets its own "?" mark.
    QStringList names, marks;
    for (const auto& v : values) {
        names << db::quoteIdentifier(v.first);
        marks << u"?"_s;
    }
    db::Statement st(connection, u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s +
                                     names.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')');
    // Positional parameters count from 1 and are bound in the same order the names were listed.
    int i = 1;
    for (const auto& v : values)
        st.bind(i++, v.second);
    st.exec();
}

void insertEmployee(db::Connection& connection, int number, const QString& nom, const QString& prenom,
                    const Row& more)
{
    // Defaults for every field the window needs to show an employee; Categ 13 and Code 4 go with
    // the default title.
    Row row{{u"N°"_s, number},        {u"Nom"_s, nom},
            {u"Prénom"_s, prenom},    {u"S_famil"_s, u"متزوج(ة)"_s},
            {u"Group"_s, u"إدارة"_s}, {u"Fonction"_s, u"مقتصد"_s},
            {u"Cycle"_s, u"ثانوي"_s}, {u"Mutiel"_s, u"منخرط"_s},
            {u"Categ"_s, 13},         {u"Echel"_s, 4},
            {u"Code"_s, 4},           {u"Nbr_Enf"_s, 0},
            {u"Nbr_Scol"_s, 0},       {u"Nbr+10"_s, 0},
            {u"S_M"_s, u"يتقاضى"_s},  {u"Date_rec"_s, u"2010-09-01 00:00:00"_s}};
    // Each override replaces the default of the same column, or is appended if the column is new;
    // for example {{"Categ", 5}} turns 13 into 5. A column repeated in `more` keeps its last
    // value.
    for (const auto& [column, value] : more) {
        const auto same = [&](const auto& c) { return c.first == column; };
        if (const auto it = std::find_if(row.begin(), row.end(), same); it != row.end())
            it->second = value;
        else
            row.emplace_back(column, value);
    }
    insert(connection, u"Employé"_s, row);
}

db::TableObject& employees()
{
    return *DataModule1->ADOTable1;
}

void type(QWidget* field, const QString& text)
{
    // Only a KeyPress is sent, with an unknown key code and the character as its text, so the
    // widget's own key handling and filters see each character.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
}

void pick(QComboBox* combo, const QString& text)
{
    combo->setCurrentText(text);
}

void fillEmployee(const QString& nom, const QString& group, const QString& title)
{
    Form2->Edit1->setText(nom);
    Form2->Edit2->setText(u"كريم"_s);
    pick(Form2->ComboBox1, u"متزوج(ة)"_s);
    // Each pick is followed by the handler for that box, so the group and title choices can fill
    // the fields that depend on them before the next box is set.
    Form2->ComboBox1Change();
    pick(Form2->ComboBox2, group);
    Form2->ComboBox2Change();
    pick(Form2->ComboBox5, title);
    Form2->ComboBox5CloseUp();
    pick(Form2->ComboBox3, u"ثانوي"_s);
    pick(Form2->ComboBox4, u"منخرط"_s);
    Form2->Edit6->setText(u"3"_s);
}

void seedFamily(db::Connection& c, int number, const QString& spouse, const QStringList& schools)
{
    // The spouse row is stored with the allowance answer "نعم".
    insert(c, u"conjoin"_s, {{u"N°"_s, number}, {u"Nom_Prénom"_s, spouse}, {u"Alocation"_s, u"نعم"_s}});
    // One child row per school; an empty school string still makes a row.
    for (const QString& school : schools)
        insert(c, u"S_famil"_s, {{u"N°"_s, number}, {u"Nom_prénom_Enf"_s, u"ابن"_s}, {u"Ecole"_s, school}});
}

EmployeeFile::EmployeeFile(const std::function<void(db::Connection&)>& seed)
{
    coredata::BuildOptions o;
    o.folder = dir.path();
    o.dataDir = testdata::copyDataDir(scratch.path(), {u"Fonction"_s});
    o.signInPassword = u"qasrel"_s;
    // The iteration count is set low so building the files stays quick.
    o.iterations = 1000;
    coredata::buildProgramFiles(o);
    if (seed) {
        db::Connection c;
        // The seed connection opens the new database with the settings' current key and closes
        // when `c` leaves this block, before the data module opens the same file.
        c.open(QDir(dir.path()).filePath(u"Ledgora.mdb"_s),
               coredata::ProgramSettings(dir.path()).databaseKeys().current);
        seed(c);
    }
    module = std::make_unique<TDataModule1>(dir.path());
    // The window is created only after DataModuleCreate, since it reads its rows from the started
    // module.
    module->DataModuleCreate();
    Form2 = new TForm2;
    showEmployeeFile();
}

EmployeeFile::~EmployeeFile()
{
    // Form2 is deleted here, in the destructor body, before the members (and so the data module)
    // are destroyed. The pointer is cleared so nothing reaches a deleted window.
    delete Form2;
    Form2 = nullptr;
}

db::Value EmployeeFile::stored(const QString& table, const QString& column, const QString& key,
                               const db::Value& keyValue)
{
    db::TableReader r(main(), table, [&](const db::TableReader& row) {
        // A row matches when compareValues reports equality, so the key value need not have the
        // column's exact stored type.
        return db::compareValues(row.value(key), keyValue) == 0;
    });
    // Only the first matching row is read; with no match the result is a default db::Value.
    return r.next() ? r.value(column) : db::Value();
}

qint64 EmployeeFile::count(const QString& table, const QString& key, const db::Value& keyValue)
{
    // An empty key counts every row of the table.
    if (key.isEmpty())
        return db::countRows(main(), table);
    return db::countRows(main(), table, {{key, keyValue}});
}

} // namespace fixture
