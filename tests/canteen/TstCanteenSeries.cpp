// Scripted series of canteen days through the windows: marks clicked (flat rates taken and
// ended among them), guests and boarders typed, tariffs changed, days printed, saved, saved
// again (Yes or No to the question), changed and reopened, and the month-book window opened
// between steps to take payments (typed and pasted, refused ones among them) and delete rows.
// After every step the count panel agrees with the day's list, a saved day that opens again
// shows its list and counts as saved, and each month-book row holds what its saved days charge
// it: a member the day's price for each day he ate, a guest class each day's head count ×
// tariff, a flat-rate subscriber her price × 30 while a saved day has her at the flat rate; its
// rest is that less what was paid, and opening the month book changes none of it.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "tests/common/Series.h"

#include "stock/CanteenClasses.h"
#include "stock/Unit16.h"
#include "stock/Unit36.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// The staff: three members by the meal (classes 5, 6, 7) who may also take the external flat
// rate, an internal and an external flat-rate subscriber.
struct Staff
{
    int number;
    QStringList marks;
};
const Staff kStaff[] = {
    {1, {u"check1"_s, u"Petit_déj"_s, u"Déjener"_s, u"Diner"_s, u"forfitaire_ext"_s}},
    {3, {u"check1"_s, u"Petit_déj"_s, u"Déjener"_s, u"Diner"_s, u"forfitaire_ext"_s}},
    {4, {u"check1"_s, u"Petit_déj"_s, u"Déjener"_s, u"Diner"_s, u"forfitaire_ext"_s}},
    {2, {u"check1"_s, u"forfitaire_int"_s}},
    {5, {u"check1"_s, u"forfitaire_ext"_s}},
};

// A row of a saved day's list, as it charges the month book.
struct Entry
{
    QString key; // "n" + N°, or a guest class's caption
    bool flat = false;
    text::Currency price; // the row's price
    text::Currency amount; // what the day charges (a member who ate, a guest class)
    bool ate = false;
    bool breakfast = false, lunch = false, dinner = false;
};

struct SavedDay
{
    std::vector<Entry> entries;
    QString counts;  // the count panel as saved
    QString prices;  // the ten tariffs and the day's credit as saved
};

QString keyOf(qint64 num, const QString& name)
{
    return num > 0 ? u"n"_s + QString::number(num) : name;
}

QString money(text::Currency c)
{
    return text::formatCurrency(u"#0.00"_s, c);
}

// A month-book row as the file holds it.
struct BookRow
{
    qint64 key;
    QString person; // keyOf
    bool flat;
    text::Currency montant, charged, paid, rest;
    std::set<int> days;
    QString text() const
    {
        QStringList d;
        for (int day : days)
            d << QString::number(day);
        return person + (flat ? u" flat "_s : u" "_s) + money(montant) + u' ' + money(charged) + u'/' +
               money(paid) + u'/' + money(rest) + u" ["_s + d.join(u',') + u']';
    }
};

class Series
{
public:
    Series(quint32 seed) : random(seed)
    {
        cx::setTariffs(program, {{1, 3000}, {3, 300}, {4, 200}, {5, 50}, {6, 40}, {7, 45}, {8, 60}, {9, 70}});
        program.addEmployee(1, u"بن علي"_s, u"أحمد"_s, 11);
        program.addEmployee(2, u"مرابط"_s, u"يوسف"_s, 9, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
        program.addEmployee(3, u"حمدي"_s, u"ليلى"_s, 6);
        program.addEmployee(4, u"سعيدي"_s, u"مراد"_s, 8);
        program.addEmployee(5, u"بوزيد"_s, u"سعاد"_s, 12, {{u"check1"_s, 1}, {u"forfitaire_ext"_s, 1}});
        program.addArticle(u"خبز"_s, cx::bakery(), 15);
        for (const QDate& d : days)
            program.addExit(u"خبز"_s, cx::bakery(), d, 10 + d.day() % 5);
        form = cx::openForm16();
    }
    ~Series() { cx::closeForm16(form); }

    // One step chosen by the generator; returns what it did.
    QString step()
    {
        program.boxes.clear();
        justOpened.reset();
        const int pick = random.bounded(100);
        if (pick < 36) {
            const Staff& s = kStaff[random.bounded(int(std::size(kStaff)))];
            const QString& mark = s.marks[random.bounded(int(s.marks.size()))];
            cx::clickCell(form, s.number, mark);
            return u"click %1 %2"_s.arg(s.number).arg(mark);
        }
        if (pick < 44) {
            const QString field = random.bounded(2) ? u"Edit41"_s : u"Edit42"_s; // guests at lunch
            const QString step = u"%1=%2"_s.arg(field).arg(random.bounded(4));
            cx::runStep(form, step);
            return step;
        }
        if (pick < 48) {
            const QString step = u"Edit34=%1"_s.arg(random.bounded(30)); // boarders at lunch
            cx::runStep(form, step);
            return step;
        }
        if (pick < 52) {
            const int k = std::array{4, 5, 6, 8}[size_t(random.bounded(4))];
            const QString step = u"tariff %1=%2"_s.arg(k).arg(20 + 10 * random.bounded(30));
            cx::runStep(form, step);
            return step;
        }
        if (pick < 64) {
            QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
            // The bursar mostly saves the day she has just printed.
            return random.bounded(2) ? u"print, "_s + save() : u"print"_s;
        }
        if (pick < 78)
            return save();
        if (pick < 88) {
            const QDate day = days[random.bounded(3)];
            // The same day picked again is no change of day.
            if (day != form->DateTimePicker1->date())
                justOpened = day;
            cx::pickDay(form, day);
            return u"day "_s + day.toString(u"dd"_s);
        }
        if (pick < 95)
            return monthBookWindow();
        reopen();
        return u"reopen"_s;
    }

    // Closed by its exit button. Counts typed and not saved are asked about first, and the
    // answer left to the boxes' default, No: they are dropped, as the model has them.
    void closeDay()
    {
        program.boxes.clear();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        const QStringList said = program.boxes.texts();
        if (!said.isEmpty() && said != QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s})
            QTest::qFail(qPrintable(u"closing the day said: "_s + said.join(u" | "_s)), __FILE__, __LINE__);
        if (form->isVisible())
            QTest::qFail("the canteen day stayed open", __FILE__, __LINE__);
        program.boxes.clear();
    }

    // Closed (unless it is) and opened again: the window starts on today.
    void reopen(bool close = true)
    {
        if (close)
            closeDay();
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            QTest::qFail("the canteen day window was not shown again", __FILE__, __LINE__);
        form->runActivation();
        justOpened = form->DateTimePicker1->date();
    }

    QString save()
    {
        if (!form->BitBtn11->isEnabled())
            return u"save (not armed)"_s;
        const QDate day = form->DateTimePicker1->date();
        const bool yes = random.bounded(4) != 0;
        const SavedDay now = shownDay();
        const bool savedBefore = saved.count(day) > 0;
        program.boxes.clear();
        if (savedBefore) // the replace question, answered
            yes ? program.boxes.yes() : program.boxes.no();
        QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
        const bool asked = !program.boxes.shown().empty();
        if (asked != savedBefore || program.boxes.pending() != 0)
            QTest::qFail("the replace question is asked for a saved day only", __FILE__, __LINE__);
        if (!asked || yes)
            saved[day] = now;
        return asked ? (yes ? u"save again, Yes"_s : u"save again, No"_s) : u"save"_s;
    }

    // The shown day as a save would store it, from the day's list and the guest amounts.
    SavedDay shownDay()
    {
        SavedDay s;
        for (const DayRow& r : program.dayList()) {
            Entry e;
            e.key = keyOf(r.num, r.name);
            e.price = r.montant;
            if (const std::optional<int> k = guestClassOf(r.name)) {
                e.ate = true;
                e.amount = text::Currency::fromDouble(readAmount(form->edit(costField(*k))->text()));
            } else {
                e.flat = r.check;
                e.ate = !r.check && (r.breakfast || r.lunch || r.dinner);
                e.amount = e.ate ? r.montant : text::Currency();
                e.breakfast = r.breakfast, e.lunch = r.lunch, e.dinner = r.dinner;
            }
            s.entries.push_back(e);
        }
        s.counts = cx::nonZeroCounts(form);
        s.prices = shownPrices();
        return s;
    }

    // The ten tariffs the day is priced at, then its credit.
    QString shownPrices()
    {
        QStringList out;
        for (int k = 1; k <= kClassCount; ++k)
            out << form->edit(tariffField(k))->text();
        return out.join(u' ') + u" / "_s + form->Edit23->text();
    }

    // The month-book window opened as the main window opens it, the canteen day closed: the
    // book as it stood, then a payment typed or pasted into a row, or a row deleted.
    QString monthBookWindow()
    {
        closeDay();
        const QStringList before = bookText();
        auto* book = new TForm36;
        Form36 = book;
        book->resize(1366, 740);
        book->show();
        QString done = u"month book"_s;
        if (!QTest::qWaitForWindowExposed(book))
            QTest::qFail("the month book was not shown", __FILE__, __LINE__);
        else if (bookText() != before)
            QTest::qFail(qPrintable(u"opening the month book changed it: "_s + before.join(u" | "_s) + u" → "_s +
                                    bookText().join(u" | "_s)),
                         __FILE__, __LINE__);
        else if (!book->DBGrid1->table()->IsEmpty())
            done += random.bounded(3) ? pay(book) : deleteRow(book);
        delete book;
        Form36 = nullptr;
        Unit36::MonthBookChangeMode = false;
        Unit36::MonthBookNameSearch = false;
        program.boxes.clear();
        reopen(false);
        return done;
    }

    QString pay(TForm36* book)
    {
        ui::DBGrid* grid = book->DBGrid1;
        const int row = random.bounded(book->DBGrid1->table()->viewCount());
        QTest::mouseClick(book->ToolButton11, Qt::LeftButton);
        clickGrid(grid, row, u"Vers"_s);
        const BookRow target = currentRow(grid);
        // "": the cell emptied, which takes the payment back as 0 does.
        static const QString amounts[] = {u"150"_s, u"75.5"_s, u"-20"_s, u"0"_s, u"50000000000000"_s, u"1200"_s, u""_s};
        const QString typed = amounts[random.bounded(int(std::size(amounts)))];
        const bool pasted = random.bounded(2);
        if (typed.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // opens the cell
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        } else if (pasted) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // opens the cell
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar c : typed)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const text::Currency value = text::Currency::fromDouble(typed.toDouble());
        const bool taken = value >= text::Currency() && value.toDouble() < 1e9;
        const bool unchanged = value == target.paid;
        if (taken)
            paid[{target.person, target.flat}] = value;
        if (program.boxes.shown().size() != (taken || unchanged ? 0u : 1u))
            QTest::qFail(qPrintable(u"the payment %1 was %2"_s.arg(typed, taken ? u"refused"_s : u"taken"_s)),
                         __FILE__, __LINE__);
        return u", %1 %2 to %3"_s.arg(typed.isEmpty() ? u"emptied"_s : pasted ? u"pasted"_s : u"typed"_s, typed,
                                      target.person);
    }

    QString deleteRow(TForm36* book)
    {
        ui::DBGrid* grid = book->DBGrid1;
        const int row = random.bounded(grid->table()->viewCount());
        clickGrid(grid, row, u"Nom_Prénom"_s);
        const BookRow target = currentRow(grid);
        const bool payment = target.paid != text::Currency();
        if (!payment)
            program.boxes.yes();
        QTest::mouseClick(book->ToolButton13, Qt::LeftButton);
        if (program.boxes.pending() != 0 || program.boxes.shown().size() != 1)
            QTest::qFail("the deletion asks, or refuses a paid row, once", __FILE__, __LINE__);
        if (!payment) {
            // The row's postings go with it: its saved days no longer charge it, nor list the
            // person, though they still count the meal.
            for (auto& [day, s] : saved) {
                const auto gone = std::erase_if(s.entries, [&](const Entry& e) {
                    return e.key == target.person && e.flat == target.flat;
                });
                if (gone)
                    countsKeepTheDeleted.insert(day);
            }
        }
        return (payment ? u", delete refused "_s : u", delete "_s) + target.person;
    }

    void clickGrid(ui::DBGrid* grid, int row, const QString& field)
    {
        int column = 0;
        while (grid->column(column).fieldName != field)
            ++column;
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // The row the grid stands on.
    BookRow currentRow(ui::DBGrid* grid)
    {
        const qint64 key = grid->table()->currentKey();
        for (const BookRow& r : bookRows())
            if (r.key == key)
                return r;
        return {};
    }

    std::vector<BookRow> bookRows()
    {
        std::vector<BookRow> out;
        db::Statement st(program.conn(), u"SELECT rowid, * FROM table_com1 ORDER BY rowid"_s);
        while (st.step()) {
            BookRow r;
            const auto at = [&st](const QString& name) {
                for (int c = 0; c < st.columnCount(); ++c)
                    if (st.columnName(c) == name)
                        return c;
                return -1;
            };
            r.key = st.int64(0);
            r.person = keyOf(st.int64(at(u"Num"_s)), st.textValue(at(u"Nom_Prénom"_s)));
            r.flat = st.int64(at(u"Check"_s)) != 0;
            r.montant = text::Currency::fromRaw(st.int64(at(u"Montant"_s)));
            r.charged = text::Currency::fromRaw(st.int64(at(u"Montant_G"_s)));
            r.paid = text::Currency::fromRaw(st.int64(at(u"Vers"_s)));
            r.rest = text::Currency::fromRaw(st.int64(at(u"Reste"_s)));
            for (int d = 1; d <= 31; ++d)
                if (st.int64(at(QString::number(d))))
                    r.days.insert(d);
            out.push_back(r);
        }
        return out;
    }

    QStringList bookText()
    {
        QStringList out;
        for (const BookRow& r : bookRows())
            out << r.text();
        return out;
    }

    // The count panel against the day's list: a member's meals in his class, a flat-rate row in
    // the class-3 dinners (the internal subscriber) or the class-4 lunches.
    QString countsDisagree()
    {
        const QDate shown = form->DateTimePicker1->date();
        if (countsKeepTheDeleted.count(shown))
            return {};
        std::map<QString, qint64> expected;
        std::map<qint64, int> categ;
        for (const Member& m : program.members())
            categ[m.number] = m.categ;
        for (const DayRow& r : program.dayList()) {
            if (guestClassOf(r.name))
                continue;
            if (r.check) {
                if (r.montant > text::Currency())
                    ++expected[r.num == 2 ? countField(kInternalFlatRateClass, Meal::Dinner)
                                          : countField(kExternalFlatRateClass, Meal::Lunch)];
                continue;
            }
            const int k = mealClassOf(categ[r.num]);
            if (r.breakfast)
                ++expected[countField(k, Meal::Breakfast)];
            if (r.lunch)
                ++expected[countField(k, Meal::Lunch)];
            if (r.dinner)
                ++expected[countField(k, Meal::Dinner)];
        }
        for (int k : {3, 4, 5, 6, 7})
            for (Meal meal : kMeals) {
                const QString field = countField(k, meal);
                if (readCount(form->edit(field)->text()) != expected[field]) {
                    QStringList list;
                    for (const DayRow& r : program.dayList())
                        list << QString::number(r.num) + u' ' + cx::rowText(r, shown);
                    return field + u" shows "_s + form->edit(field)->text() + u", the day's list ("_s +
                           list.join(u", "_s) + u") says "_s + QString::number(expected[field]) + u" on "_s +
                           shown.toString(u"dd"_s);
                }
            }
        return {};
    }

    // A saved day that has just opened shows its list, counts and prices as saved.
    QString reopenedDayDisagrees()
    {
        if (!justOpened || !saved.count(*justOpened))
            return {};
        const SavedDay& s = saved.at(*justOpened);
        const auto charged = [](const std::vector<Entry>& entries) {
            QStringList out;
            for (const Entry& e : entries)
                if (!guestClassOf(e.key) && (e.ate || (e.flat && e.price > text::Currency())))
                    out << e.key + (e.flat ? u" flat "_s : u" "_s) + money(e.price) + u' ' +
                               QString::number(int(e.breakfast)) + QString::number(int(e.lunch)) +
                               QString::number(int(e.dinner));
            out.sort();
            return out;
        };
        const QStringList shownList = charged(shownDay().entries), savedList = charged(s.entries);
        if (shownList != savedList)
            return u"the saved day opens with "_s + shownList.join(u", "_s) + u", saved "_s + savedList.join(u", "_s);
        if (!countsKeepTheDeleted.count(*justOpened) && cx::nonZeroCounts(form) != s.counts)
            return u"the saved day opens with the counts "_s + cx::nonZeroCounts(form) + u", saved "_s + s.counts;
        // Tariffs changed since count from the days saved after them.
        if (!countsKeepTheDeleted.count(*justOpened) && shownPrices() != s.prices)
            return u"the saved day opens priced "_s + shownPrices() + u", saved "_s + s.prices;
        return {};
    }

    // The month book against the saved days.
    QString bookDisagrees()
    {
        std::map<QString, text::Currency> owed;         // by person, by the meal or as a guest class
        std::map<QString, std::set<int>> ticked;        // the days they ate
        std::map<QString, bool> held;                    // flat-rate subscribers with a saved day
        for (const auto& [day, s] : saved)
            for (const Entry& e : s.entries) {
                if (e.flat) {
                    held[e.key] = held[e.key] || e.price > text::Currency();
                    continue;
                }
                if (!e.ate)
                    continue;
                owed[e.key] += e.amount < text::Currency() ? text::Currency() : e.amount;
                ticked[e.key].insert(day.day());
            }
        std::set<QString> seen;
        for (const BookRow& r : bookRows()) {
            if (r.charged < text::Currency())
                return r.text() + u": charged below zero"_s;
            if (r.rest != r.charged - r.paid)
                return r.text() + u": the rest is not the charge less the payment"_s;
            const auto p = paid.find({r.person, r.flat});
            if (r.paid != (p == paid.end() ? text::Currency() : p->second))
                return r.text() + u": the payment is not the one taken"_s;
            if (r.flat) {
                if (!held[r.person] && r.paid == text::Currency())
                    return r.text() + u": no saved day has the person at the flat rate"_s;
                if (r.charged != text::Currency::fromRaw(r.montant.raw() * 30))
                    return r.text() + u": a flat rate is the price × 30"_s;
                seen.insert(r.person + u" flat"_s);
                continue;
            }
            if (r.charged != owed[r.person])
                return r.text() + u": the saved days charge "_s + money(owed[r.person]);
            if (r.days != ticked[r.person])
                return r.text() + u": ticked otherwise than the saved days"_s;
            seen.insert(r.person);
        }
        for (const auto& [person, amount] : owed)
            if (amount > text::Currency() && !seen.count(person))
                return person + u" owes "_s + money(amount) + u" and has no row"_s;
        for (const auto& [person, h] : held)
            if (h && !seen.count(person + u" flat"_s))
                return person + u" is at the flat rate on a saved day and has no row"_s;
        if (program.scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt() != int(saved.size()))
            return u"Efective has another number of days"_s;
        return {};
    }

    cx::Program program;
    const QDate days[3] = {text::today(), text::today().addDays(1), text::today().addDays(2)};
    std::map<QDate, SavedDay> saved;
    std::map<std::pair<QString, bool>, text::Currency> paid;
    std::set<QDate> countsKeepTheDeleted; // days whose list lost a person by a deletion
    std::optional<QDate> justOpened;
    QRandomGenerator random;
    TForm16* form = nullptr;
};

} // namespace

void TstCanteenSeries::monthBookHolds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (quint32 seed : {1u, 20260421u, 4800u, 57u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << 240;
}

void TstCanteenSeries::monthBookHolds()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    media::SoundHook quiet(true);
    Series series(seed);
    const auto broken = [&] {
        for (const QString& what : {series.countsDisagree(), series.reopenedDayDisagrees(), series.bookDisagrees()})
            if (!what.isEmpty())
                return what;
        return QString();
    };
    if (!testseries::run(
            steps, [&] { return series.step(); }, broken))
        return;
    QVERIFY2(series.saved.size() >= 2, "the series saved fewer than two days");
}
