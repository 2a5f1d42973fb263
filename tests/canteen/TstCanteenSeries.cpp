// Scripted series of canteen days through the window: marks clicked, guests and boarders typed,
// days printed, saved, saved again (Yes or No to the question), changed and reopened. After every
// step the count panel agrees with the staff's marks, and the month book holds, for each person
// and guest class, what the last save of each day owes: a member the day's price when he ate, a
// flat-rate subscriber the day's price, a guest class its head count × tariff, each day once.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "tests/common/Series.h"

#include "stock/CanteenClasses.h"
#include "stock/Unit16.h"

#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <map>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

// The staff: three members by the meal (classes 5, 6, 7) and two flat-rate subscribers.
struct Staff
{
    int number;
    int mealClass;
};
const Staff kByTheMeal[] = {{1, 5}, {3, 6}, {4, 7}};
const QString kMarks[] = {u"check1"_s, u"Petit_déj"_s, u"Déjener"_s, u"Diner"_s};

// What one saved day owes, by person ("n" + N°) or guest class (its caption), and which members'
// day it ticks.
struct SavedDay
{
    std::map<QString, text::Currency> owed;
    std::map<QString, bool> ticked;
    QString fed;
};

QString keyOf(qint64 num, const QString& name)
{
    return num > 0 ? u"n"_s + QString::number(num) : name;
}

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
        const int pick = random.bounded(100);
        if (pick < 40) {
            const Staff& s = kByTheMeal[random.bounded(3)];
            const QString& mark = kMarks[random.bounded(4)];
            cx::clickCell(form, s.number, mark);
            return u"click %1 %2"_s.arg(s.number).arg(mark);
        }
        if (pick < 50) {
            const QString field = random.bounded(2) ? u"Edit41"_s : u"Edit42"_s; // guests at lunch
            const QString step = u"%1=%2"_s.arg(field).arg(random.bounded(4));
            cx::runStep(form, step);
            return step;
        }
        if (pick < 55) {
            const QString step = u"Edit34=%1"_s.arg(random.bounded(30)); // boarders at lunch
            cx::runStep(form, step);
            return step;
        }
        if (pick < 70) {
            QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
            return u"print"_s;
        }
        if (pick < 85)
            return save();
        if (pick < 95) {
            const QDate day = days[random.bounded(3)];
            cx::pickDay(form, day);
            return u"day "_s + day.toString(u"dd"_s);
        }
        // Closed and opened again: the window starts on today.
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return u"reopen (not shown)"_s;
        form->runActivation();
        return u"reopen"_s;
    }

    QString save()
    {
        if (!form->BitBtn11->isEnabled())
            return u"save (not armed)"_s;
        const QDate day = form->DateTimePicker1->date();
        const bool yes = random.bounded(4) != 0;
        const SavedDay owed = owedNow(day);
        const bool savedBefore = saved.count(day) > 0;
        program.boxes.clear();
        if (savedBefore) // the replace question, answered
            yes ? program.boxes.yes() : program.boxes.no();
        QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
        const bool asked = !program.boxes.shown().empty();
        if (asked != savedBefore || program.boxes.pending() != 0)
            QTest::qFail("the replace question is asked for a saved day only", __FILE__, __LINE__);
        if (!asked || yes)
            saved[day] = owed;
        return asked ? (yes ? u"save again, Yes"_s : u"save again, No"_s) : u"save"_s;
    }

    // What the shown day owes if it is saved now, from the day's list and the guest amounts.
    SavedDay owedNow(const QDate& day)
    {
        SavedDay s;
        for (const DayRow& r : program.dayList()) {
            const QString key = keyOf(r.num, r.name);
            if (const std::optional<int> k = guestClassOf(r.name)) {
                s.owed[key] += text::Currency::fromDouble(readAmount(form->edit(costField(*k))->text()));
                continue;
            }
            const bool ate = r.breakfast || r.lunch || r.dinner;
            s.owed[key] += r.check || ate ? r.montant : text::Currency();
            if (!r.check)
                s.ticked[key] = ate;
        }
        s.fed = form->Edit11->text();
        return s;
    }

    // The count panel against the marks: classes 5 to 7 by the members' meals, class-3 dinners
    // and class-4 lunches by the flat-rate subscribers.
    QString countsDisagree()
    {
        std::map<QString, qint64> expected;
        for (const Member& m : program.members()) {
            if (!m.marks.check1)
                continue;
            const int k = mealClassOf(m.categ);
            if (m.marks.breakfast)
                ++expected[countField(k, Meal::Breakfast)];
            if (m.marks.lunch)
                ++expected[countField(k, Meal::Lunch)];
            if (m.marks.dinner)
                ++expected[countField(k, Meal::Dinner)];
            if (m.marks.flatInt)
                ++expected[countField(kInternalFlatRateClass, Meal::Dinner)];
            if (m.marks.flatExt)
                ++expected[countField(kExternalFlatRateClass, Meal::Lunch)];
        }
        for (int k : {3, 4, 5, 6, 7})
            for (Meal meal : kMeals) {
                const QString field = countField(k, meal);
                if (readCount(form->edit(field)->text()) != expected[field])
                    return field + u" shows "_s + form->edit(field)->text() + u", the marks say "_s +
                           QString::number(expected[field]);
            }
        return {};
    }

    // The month book and Efective against the saved days.
    QString bookDisagrees()
    {
        std::map<QString, text::Currency> owed;
        for (const auto& [day, s] : saved)
            for (const auto& [key, amount] : s.owed)
                owed[key] += amount;
        std::map<QString, text::Currency> charged;
        for (const MonthBookRow& r : program.monthBook()) {
            const QString key = keyOf(r.num, r.name);
            charged[key] += r.montantG;
            if (r.num <= 0 || r.check)
                continue;
            for (const auto& [day, s] : saved) {
                const auto t = s.ticked.find(key);
                const bool expected = t != s.ticked.end() && t->second;
                if (r.days[size_t(day.day() - 1)] != expected)
                    return key + u" day "_s + QString::number(day.day()) + u" ticked "_s +
                           QString::number(int(!expected));
            }
        }
        for (const auto& [key, amount] : owed)
            if (charged[key] != amount)
                return key + u" charged "_s + text::currToStr(charged[key]) + u", owes "_s +
                       text::currToStr(amount);
        for (const auto& [key, amount] : charged)
            if (owed[key] != amount)
                return key + u" charged "_s + text::currToStr(amount) + u", owes "_s +
                       text::currToStr(owed[key]);
        if (program.scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt() != int(saved.size()))
            return u"Efective has another number of days"_s;
        for (const auto& [day, s] : saved) {
            const QString stored =
                program
                    .scalar(u"SELECT Nbr_elev FROM Efective WHERE Date = '%1 00:00:00'"_s.arg(
                        day.toString(Qt::ISODate)))
                    .toString();
            if (stored != s.fed)
                return u"Efective of day "_s + QString::number(day.day()) + u" fed "_s + stored +
                       u", saved "_s + s.fed;
        }
        return {};
    }

    cx::Program program;
    const QDate days[3] = {text::today(), text::today().addDays(1), text::today().addDays(2)};
    std::map<QDate, SavedDay> saved;
    QRandomGenerator random;
    TForm16* form = nullptr;
};

} // namespace

void TstCanteenSeries::monthBookHolds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (quint32 seed : {1u, 20260421u, 4800u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << 150;
}

void TstCanteenSeries::monthBookHolds()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    media::SoundHook quiet(true);
    Series series(seed);
    const auto broken = [&] {
        const QString counts = series.countsDisagree();
        return counts.isEmpty() ? series.bookDisagrees() : counts;
    };
    if (!testseries::run(
            steps, [&] { return series.step(); }, broken))
        return;
    QVERIFY2(series.saved.size() >= 2, "the series saved fewer than two days");
}
