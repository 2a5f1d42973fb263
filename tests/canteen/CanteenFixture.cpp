/*
 * A test fixture copies the program's files into a temporary folder and starts the data module on
 * them, pointing the global DataModule1 at it. It names the school, shares the module's table
 * objects with a report registry and turns on document capture. The destructor and restart undo
 * those globals in reverse order before the module goes away. Helpers write rows straight through
 * the connection, storing money as integers scaled by 10000, and read the canteen tables back
 * through the stock::canteen readers. sheetMovements and putMovements give one shared stock data
 * set. The sheet helpers pick a captured report's text items by name or by position.
 */
#include "CanteenFixture.h"

#include "tests/common/ProgramFolder.h"

#include "core/data/ModeFlags.h"
#include "core/data/Schema.h"
#include "stock/CanteenDayPrices.h"

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace cx {

// The category texts exactly as stored, elongation marks included. The stock and voucher rows
// match on these texts, so they must not be retyped.
QString bakery()
{
    return u"مخبــــــــــــــــــــــــزة"_s;
}
QString meat()
{
    return u"لحــــوم حمراء وبيضاء"_s;
}
QString food()
{
    return u"مــواد غـذائيـــة عامـــة"_s;
}
QString vegetables()
{
    return u"خضــــــــــار و فواكــه"_s;
}
QString cleaning()
{
    return u"مــــــواد النظافـــــــــة"_s;
}

namespace {

// The row upgrades are set before DataModuleCreate so that the start applies them. The global
// DataModule1 is set here because forms and report code reach the module through it.
std::unique_ptr<TDataModule1> startedModule(const QString& folder)
{
    auto module = std::make_unique<TDataModule1>(folder);
    // As the program sets them.
    module->rowUpgrades = {stock::canteen::priceDaysSavedWithoutTariffs};
    module->DataModuleCreate();
    DataModule1 = module.get();
    // A test database need not survive a power cut: no waiting on the disk at each commit.
    module->ADOconnection1->exec(u"PRAGMA synchronous = OFF"_s);
    return module;
}

} // namespace

Program::Program()
{
    // The files must be in the folder before the module starts on them.
    testdata::copyProgramFiles(folder.path());
    module = startedModule(folder.path());
    coredata::Modes.reset();

    // The first row of ADOTable5 gets the school's name, commune and wilaya through a normal
    // Edit/Post.
    db::TableObject& school = *module->ADOTable5;
    school.First();
    school.Edit();
    school.FieldByName(u"Nom"_s)->setAsString(u"متوسطة الأمير عبد القادر"_s);
    school.FieldByName(u"Commune"_s)->setAsString(u"تلمسان"_s);
    school.FieldByName(u"Wilaya"_s)->setAsString(u"تلمسان"_s);
    school.Post();

    // The lambda reads `module` on each call, so after restart the registry reaches the new
    // module.
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
    report::Capture::enable(captures.path());
}

// The globals are cleared here. The module itself is destroyed afterwards by the members'
// destructors, before the temporary folders are removed.
Program::~Program()
{
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
    coredata::Modes.reset();
    DataModule1 = nullptr;
}

void Program::restart()
{
    // The shared registry and DataModule1 are dropped before the old module is destroyed, so no
    // global points at it. The data stays in the folder's files for the new start.
    report::DataSetRegistry::setShared(nullptr);
    registry = report::DataSetRegistry();
    DataModule1 = nullptr;
    module.reset();
    module = startedModule(folder.path());
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return *module; });
}

// Rebuilds the table with a field removed only when its name starts with one of `added` and the
// schema marks it as added at start. Other fields survive even if the prefix matches. The hidden
// key column is copied too, so rows keep their keys.
void Program::toEarlierShape(const QString& table, const QStringList& added)
{
    db::TableDef shape = coredata::schema::storedOnly(coredata::schema::table(table));
    std::erase_if(shape.fields, [&](const db::FieldDef& f) {
        return std::any_of(added.begin(), added.end(), [&](const QString& prefix) {
            return f.name.startsWith(prefix) && coredata::schema::addedAtStart(table, f.name);
        });
    });
    QStringList columns;
    if (shape.hiddenKey)
        columns << db::quoteIdentifier(db::hiddenKeyColumn());
    for (const db::FieldDef& f : shape.fields)
        columns << db::quoteIdentifier(f.name);
    const QString earlier = table + u"_earlier"_s;
    shape.name = earlier;
    // The renamed copy is made without indexes.
    shape.indexes.clear();
    for (const QString& sql : db::createTableSql(shape))
        exec(sql);
    // The columns are listed on both sides, so each value lands in the column of the same name.
    exec(u"INSERT INTO "_s + db::quoteIdentifier(earlier) + u" ("_s + columns.join(u',') + u") SELECT "_s +
         columns.join(u',') + u" FROM "_s + db::quoteIdentifier(table));
    exec(u"DROP TABLE "_s + db::quoteIdentifier(table));
    exec(u"ALTER TABLE "_s + db::quoteIdentifier(earlier) + u" RENAME TO "_s + db::quoteIdentifier(table));
}

void Program::insert(const QString& table, const Row& values)
{
    testdata::insertRow(conn(), table, values);
}

void Program::exec(const QString& sql)
{
    conn().exec(sql);
}

// The first column of the first row, or an invalid QVariant when the query returns no row.
QVariant Program::scalar(const QString& sql)
{
    db::Statement st(conn(), sql);
    return st.step() ? st.value(0) : QVariant();
}

// `more` overrides a default column of the same name or adds a new one. The insert bypasses the
// table object, so ADOTable1 is closed and reopened to see the row.
void Program::addEmployee(int number, const QString& nom, const QString& prenom, int categ, const Row& more)
{
    Row row{{u"N°"_s, number},
            {u"Nom"_s, nom},
            {u"Prénom"_s, prenom},
            {u"Categ"_s, categ},
            {u"Fonction"_s, u"أستاذ التعليم المتوسط"_s},
            {u"check1"_s, 0},
            {u"Petit_déj"_s, 0},
            {u"Déjener"_s, 0},
            {u"Diner"_s, 0},
            {u"forfitaire_int"_s, 0},
            {u"forfitaire_ext"_s, 0},
            {u"check"_s, 0}};
    for (const auto& [column, value] : more) {
        const auto same = [&](const auto& c) { return c.first == column; };
        if (const auto it = std::find_if(row.begin(), row.end(), same); it != row.end())
            it->second = value;
        else
            row.emplace_back(column, value);
    }
    insert(u"Employé"_s, row);
    module->ADOTable1->Close();
    module->ADOTable1->Open();
}

void Program::addArticle(const QString& designation, const QString& categ, double prix, double quantite)
{
    insert(u"Stock"_s, {{u"Désignation"_s, designation},
                        {u"Categ"_s, categ},
                        {u"Prix"_s, qint64(std::llround(prix * 10000))},
                        {u"Quantite"_s, quantite}});
}

void Program::addOpening(const QString& designation, const QString& categ, double quantite)
{
    insert(u"Stock 31-12"_s,
           {{u"Désignation"_s, designation}, {u"Categ"_s, categ}, {u"Quantite"_s, quantite}});
}

void Program::addEntry(const QString& designation, const QString& categ, const QDate& date, double quantite,
                       double prixU, int voucher)
{
    insert(u"Bon_Ligne"_s, {{u"Désignation"_s, designation},
                            {u"Categ"_s, categ},
                            {u"Date_BL"_s, date.toString(u"yyyy-MM-dd 00:00:00"_s)},
                            {u"Quantite"_s, quantite},
                            {u"Prix_U"_s, qint64(std::llround(prixU * 10000))},
                            {u"N°_BL"_s, voucher}});
}

void Program::addExit(const QString& designation, const QString& categ, const QDate& date, double quantite,
                      int voucher)
{
    insert(u"Bon_Sort_Ligne"_s, {{u"Désignation"_s, designation},
                                 {u"Categ"_s, categ},
                                 {u"Date_BS"_s, date.toString(u"yyyy-MM-dd 00:00:00"_s)},
                                 {u"Quantite"_s, quantite},
                                 {u"N°_BS"_s, voucher}});
}

std::vector<stock::canteen::DayRow> Program::dayList()
{
    return stock::canteen::readDayList(conn());
}

std::vector<stock::canteen::MonthBookRow> Program::monthBook()
{
    return stock::canteen::readMonthBook(conn());
}

std::vector<stock::canteen::Member> Program::members()
{
    return stock::canteen::readMembers(conn());
}

// Returns a default-constructed Member when no member has that number.
stock::canteen::Member Program::member(int number)
{
    for (const auto& m : members())
        if (m.number == number)
            return m;
    return {};
}

namespace {
text::Quantity qty(double x)
{
    return text::Quantity::fromDouble(x);
}
text::Currency dzd(double x)
{
    return text::Currency::fromDouble(x);
}
} // namespace

// Bread has two opening rows, of 10 and 99, two entries on the day and three exits on it. Several
// stock articles have no movement at all. "فول" is exited and "أرز قديم" is carried over without a
// stock row. "riz"/"Riz" and "عـدس"/"عدس" stay distinct articles with their own prices.
stock::canteen::StockMovements sheetMovements()
{
    using namespace stock::canteen;
    StockMovements m;
    m.stock = {{u"لحم غنم"_s, meat(), dzd(1800)},   {u"خبز"_s, bakery(), dzd(15)},
               {u"طماطم"_s, vegetables(), dzd(90)}, {u"صابون"_s, cleaning(), dzd(120)},
               {u"دجاج"_s, meat(), dzd(450)},       {u"عـدس"_s, food(), dzd(200)},
               {u"عدس"_s, food(), dzd(210)},        {u"riz"_s, food(), dzd(95)},
               {u"Riz"_s, food(), dzd(98)},         {u"حليب"_s, food(), dzd(100)},
               {u"بطاطا"_s, vegetables(), dzd(80)}, {u"زيت"_s, food(), dzd(250)}};
    m.opening = {{u"خبز"_s, bakery(), qty(10)},
                 {u"بطاطا"_s, vegetables(), qty(50)},
                 {u"صابون"_s, cleaning(), qty(5)},
                 {u"خبز"_s, bakery(), qty(99)},
                 {u"أرز قديم"_s, food(), qty(7)}};
    m.entries = {
        {u"خبز"_s, bakery(), QDate(2025, 12, 10), qty(50), dzd(15)}, // on the day, visited before the next one
        {u"خبز"_s, bakery(), QDate(2025, 12, 1), qty(100), dzd(14)}, // before the day, stored after
        {u"خبز"_s, bakery(), QDate(2025, 12, 10), qty(30), dzd(16)}, // on the day, visited last
        {u"بطاطا"_s, vegetables(), QDate(2025, 12, 11), qty(20), dzd(85)},
        {u"دجاج"_s, meat(), QDate(2025, 12, 10), qty(40), dzd(450)},
        {u"Riz"_s, food(), QDate(2025, 12, 5), qty(10), dzd(98)},
        {u"riz"_s, food(), QDate(2025, 12, 5), qty(3), dzd(95)},
        {u"صابون"_s, cleaning(), QDate(2025, 12, 10), qty(8), dzd(120)},
    };
    m.exits = {
        {u"خبز"_s, bakery(), QDate(2025, 12, 12), qty(7)},      {u"خبز"_s, bakery(), QDate(2025, 12, 2), qty(20)},
        {u"خبز"_s, bakery(), QDate(2025, 12, 10), qty(10)},     {u"خبز"_s, bakery(), QDate(2025, 12, 10), qty(5)},
        {u"خبز"_s, bakery(), QDate(2025, 12, 10), qty(2.5)},    {u"دجاج"_s, meat(), QDate(2025, 12, 10), qty(12)},
        {u"بطاطا"_s, vegetables(), QDate(2025, 12, 9), qty(5)}, {u"صابون"_s, cleaning(), QDate(2025, 12, 10), qty(3)},
        {u"عـدس"_s, food(), QDate(2025, 12, 10), qty(1)},       {u"فول"_s, food(), QDate(2025, 12, 10), qty(4)},
    };
    return m;
}

// Every stock article is stored with a quantity of 1. Entries and exits all take the default
// voucher 1.
void putMovements(Program& p, const stock::canteen::StockMovements& m)
{
    for (const auto& a : m.stock)
        p.addArticle(a.designation, a.categ, a.prix.toDouble(), 1);
    for (const auto& o : m.opening)
        p.addOpening(o.designation, o.categ, o.quantite.toDouble());
    for (const auto& e : m.entries)
        p.addEntry(e.designation, e.categ, e.date, e.quantite.toDouble(), e.prixU.toDouble());
    for (const auto& x : m.exits)
        p.addExit(x.designation, x.categ, x.date, x.quantite.toDouble());
}

// Selecting everything first makes the keys replace the old text. Empty text is typed as one
// Backspace over the selection.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    // A negative number as a bursar types it without passing through a lone "-": the digits,
    // then the sign in front.
    const bool negative = text.startsWith(u'-') && text.size() > 1;
    // ASCII characters are sent as key clicks. Other characters go as text events with
    // Key_unknown, since keyClick with a char only maps ASCII keys.
    for (const QChar c : negative ? text.mid(1) : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // For "-12" this types "12", goes Home, then types "-". A lone "-" (size 1) is typed as it
    // stands.
    if (negative) {
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, '-');
    }
}

QStringList textsOf(const report::Sheet& sheet, const QString& name)
{
    QStringList out;
    // Only text items count, and they keep the order of sheet.items.
    for (const report::Item& it : sheet.items)
        if (it.kind == report::Item::Text && it.name == name)
            out << it.text;
    return out;
}

QString textOf(const report::Sheet& sheet, const QString& name)
{
    const QStringList all = textsOf(sheet, name);
    return all.isEmpty() ? u"<none>"_s : all.front();
}

// The pointer points into `sheet.items` and is only valid while the sheet lives. It is nullptr
// when no text item has that name.
const report::Item* itemOf(const report::Sheet& sheet, const QString& name)
{
    for (const report::Item& it : sheet.items)
        if (it.kind == report::Item::Text && it.name == name)
            return &it;
    return nullptr;
}

QStringList column(const report::Sheet& sheet, double left, double width)
{
    std::vector<const report::Item*> items;
    for (const report::Item& it : sheet.items)
        if (it.kind == report::Item::Text && std::abs(it.rect.left() - left) <= 1 &&
            std::abs(it.rect.width() - width) <= 1)
            items.push_back(&it);
    // stable_sort keeps printing order among items on the same top.
    std::stable_sort(items.begin(), items.end(), [](const report::Item* a, const report::Item* b) {
        return a->rect.top() < b->rect.top();
    });
    QStringList out;
    for (const report::Item* it : items)
        out << it->text;
    return out;
}

} // namespace cx
