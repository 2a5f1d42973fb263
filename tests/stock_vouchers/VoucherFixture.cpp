/*
 * Builds a throwaway copy of the program for the voucher tests and drives its windows as a user
 * does. Program copies the program files into a temporary folder, starts the data module there,
 * writes the institution, suppliers and employees straight through the connection and reopens the
 * open tables. It then enables report capture and creates both voucher forms, and its destructor
 * undoes this. start() and stop() keep one Program in a file-level pointer that the free helpers
 * read, so start() must come first. The key helpers send to whichever widget has focus, so the
 * order of clicks decides where text lands.
 */
#include "VoucherFixture.h"

#include "tests/common/Documents.h"
#include "tests/common/ProgramFolder.h"

#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fx {

QString office()
{
    return stock::categoryText(u'C');
}

QString food()
{
    return stock::categoryText(u'G');
}

QString lab()
{
    return u"عتاد ووسائل مخبريــة "_s;
}

namespace {

// Dates go in as midnight date-times, so test rows carry no time of day.
QDateTime day(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

Program::Program()
{
    // The files must be in the folder before the module opens it; the global DataModule1 is set
    // only after DataModuleCreate and is cleared in the destructor.
    testdata::copyProgramFiles(folder.path());
    module = std::make_unique<TDataModule1>(folder.path());
    module->DataModuleCreate();
    DataModule1 = module.get();

    // With no WHERE clause, name and town are set on every institution row the copied files hold.
    db::Statement school(conn(), u"UPDATE \"Etablissement\" SET \"Nom\" = ?, \"Commune\" = ?"_s);
    school.bind(1, u"متوسطة الأمير عبد القادر"_s).bind(2, u"تلمسان"_s).exec();
    addSupplier(u"مؤسسة النور"_s, office(), 0, QString());
    addSupplier(u"شركة الهضاب"_s, food(), 19, u"شركة الهضاب للتموين الغذائي"_s);
    addSupplier(u"مكتبة الفجر"_s, QString());
    insert(u"Employé"_s,
           {{u"N°"_s, 1}, {u"Nom"_s, u"سعيدي"_s}, {u"Prénom"_s, u"مراد"_s}, {u"Fonction"_s, u"طباخ"_s}});
    insert(u"Employé"_s,
           {{u"N°"_s, 2}, {u"Nom"_s, u"بن علي"_s}, {u"Prénom"_s, u"أحمد"_s}, {u"Fonction"_s, u"مقتصد"_s}});
    insert(u"Employé"_s,
           {{u"N°"_s, 3}, {u"Nom"_s, u"حمدي"_s}, {u"Prénom"_s, u"ليلى"_s}, {u"Fonction"_s, u"عون مخبر"_s}});
    // The rows above went in past the table objects, so those already open are reopened to see
    // them.
    reopenAll();

    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
    report::Capture::enable(captures.path());
    Form13 = new TForm13;
    Form14 = new TForm14;
}

Program::~Program()
{
    // Forms go first, then capture and the shared registry, the reverse of set-up; the folder and
    // module members are destroyed after this body.
    delete Form13;
    Form13 = nullptr;
    delete Form14;
    Form14 = nullptr;
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
    DataModule1 = nullptr;
}

void Program::insert(const QString& table, const Row& values)
{
    testdata::insertRow(conn(), table, values);
}

void Program::addSupplier(const QString& name, const QString& category, double tva, const QString& heading)
{
    insert(u"Fourn"_s, {{u"Fourn"_s, name},
                        {u"Raison Social"_s, name},
                        {u"Produit"_s, category},
                        {u"TVA"_s, tva},
                        {u"Titre"_s, heading},
                        {u"Adresse"_s, u"حي النصر، تلمسان"_s},
                        {u"N°_RC"_s, u"13/00-0123456 B 15"_s},
                        {u"NIF"_s, u"001513012345678"_s},
                        {u"RIB"_s, u"00799999001234567890"_s},
                        {u"Bank"_s, u"BNA"_s}});
}

void Program::addArticle(const QString& designation, const QString& categ, double quantity, double price,
                         int number)
{
    // The price is stored through Currency rather than as a double, and Ref comes from category
    // and number.
    insert(u"Stock"_s, {{u"Désignation"_s, designation},
                        {u"Categ"_s, categ},
                        {u"N°"_s, number},
                        {u"Ref"_s, stock::articleRef(categ, number)},
                        {u"Quantite"_s, quantity},
                        {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(price))}});
}

void Program::addEntryVoucher(int number, const QDate& date, const QString& supplier)
{
    insert(u"Bon_L"_s, {{u"N°_BL"_s, number}, {u"Date_BL"_s, day(date)}, {u"Fourn"_s, supplier}});
}

void Program::addEntryLine(int voucher, const QString& designation, const QString& categ, double quantity,
                           double price, int number)
{
    insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, voucher},
                            {u"Désignation"_s, designation},
                            {u"Categ"_s, categ},
                            {u"N°"_s, number},
                            {u"Ref"_s, stock::articleRef(categ, number)},
                            {u"Quantite"_s, quantity},
                            {u"Prix_U"_s, db::currencyValue(text::Currency::fromDouble(price))}});
}

void Program::addExitVoucher(int number, const QDate& date, const QString& receiver)
{
    insert(u"Bon_Sort"_s, {{u"N°_BS"_s, number}, {u"Date_BS"_s, day(date)}, {u"Fonc"_s, receiver}});
}

void Program::addExitLine(int voucher, const QString& designation, double quantity, const QString& direction)
{
    // When no article has that designation, category and reference are written as empty text.
    const auto article = stock::findArticle(conn(), designation);
    insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, voucher},
                                 {u"Désignation"_s, designation},
                                 {u"Categ"_s, article ? article->categ : QString()},
                                 {u"Ref"_s, article ? article->ref : QString()},
                                 {u"Quantite"_s, quantity},
                                 {u"Dist"_s, direction}});
}

void Program::reopenAll()
{
    // Only open tables on the module's main connection are cycled, so closed ones stay closed.
    for (db::TableObject* t : module->tableObjects()) {
        if (t->connection() == module->ADOconnection1 && t->Active()) {
            t->Close();
            t->Open();
        }
    }
}

std::optional<double> Program::stockOf(const QString& designation)
{
    const auto a = stock::findArticle(conn(), designation);
    // Empty when no article matches, so a missing article differs from one at zero.
    return a ? std::optional<double>(a->quantity.toDouble()) : std::nullopt;
}

qint64 Program::rows(const QString& table, const QString& key, const db::Value& value)
{
    if (key.isEmpty())
        return db::countRows(conn(), table);
    return db::countRows(conn(), table, {{key, value}});
}

namespace {

std::unique_ptr<Program> running;

} // namespace

Program& start()
{
    // The old Program is destroyed before the new one is built, so two never share the global
    // module.
    running.reset(); // one program folder and data module at a time
    running = std::make_unique<Program>();
    return *running;
}

void stop()
{
    running.reset();
}

db::Value lineValue(Lines lines, int voucher, const QString& designation, const QString& column)
{
    const bool entry = lines == Lines::Entry;
    const QString numberField = entry ? u"N°_BL"_s : u"N°_BS"_s;
    // Scans the line table for the first row with that voucher number and exact designation; no
    // match gives an empty Value.
    db::TableReader r(running->conn(), entry ? u"Bon_Ligne"_s : u"Bon_Sort_Ligne"_s,
                      [&](const db::TableReader& row) {
                          return db::toInteger(row.value(numberField)) == voucher &&
                                 db::toText(row.value(u"Désignation"_s)) == designation;
                      });
    return r.next() ? r.value(column) : db::Value();
}

int gridRows(ui::DBGrid* grid)
{
    // A grid with no model yet counts as zero rows.
    return grid->model() ? grid->model()->rowCount() : 0;
}

void reopenRunning()
{
    running->reopenAll();
}

void showWindow(ui::Form* form)
{
    form->show();
    // On failure QVERIFY records it and returns from this helper only.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

bool near(double a, double b)
{
    // The tolerance is absolute: 0.1+0.2 against 0.3 differs by about 5.5e-17 and counts as equal.
    return std::fabs(a - b) < 1e-8;
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

void typeInto(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        // Each character goes as its own press and release, carrying it as text with Key_unknown,
        // so characters without a Qt key code still arrive.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

void type(const QString& text)
{
    typeInto(focused(), text);
}

void key(Qt::Key k)
{
    QTest::keyClick(focused(), k);
}

void enter(const QString& text)
{
    type(text);
    key(Qt::Key_Return);
}

void recordLine(const QStringList& boxes)
{
    for (const QString& text : boxes)
        enter(text);
    // The extra Return presses whatever control the walk left focused.
    key(Qt::Key_Return);
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickInto(QWidget* field)
{
    // For a combo box the click goes to its line edit, the part that takes typed text.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        field = combo->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
}

void deleteAnswering(QAbstractButton* button, const QString& question, const QString& table)
{
    Program& p = *running;
    // The rows are counted before any click, so the No answer can be shown to leave the table
    // unchanged.
    const qint64 before = p.rows(table);
    // Boxes are cleared and the answer scripted before each click, so texts() holds only that
    // click's question; the deletion after Yes is left for the caller to check.
    p.boxes.clear();
    p.boxes.no();
    click(button);
    QCOMPARE(p.boxes.texts(), QStringList{question});
    QCOMPARE(p.rows(table), before);
    p.boxes.clear();
    p.boxes.yes();
    click(button);
}

void selectAll()
{
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
}

void clickRow(ui::DBGrid* grid, int row)
{
    // Clicks the centre of column 3 in viewport coordinates; row must be below the model's row
    // count.
    const QRect cell = grid->visualRect(grid->model()->index(row, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace fx
