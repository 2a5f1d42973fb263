// Scripted series of voucher steps through both windows: new vouchers (their header saved once or
// twice), lines added, changed and deleted, vouchers deleted, modes finished and cancelled, moves
// and switches between the windows. After every step the stock of each article is what it was
// plus every entry line and less every exit line on file, no two vouchers of a kind share a
// number, and no line is left without its voucher.
#include "TstVouchers.h"
#include "VoucherFixture.h"

#include "tests/common/Series.h"

#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString kSupplier = u"شركة الهضاب"_s; // category G
const QString kReceiver = u"سعيدي مراد"_s;
const std::map<QString, double> kOpening{{u"زيت المائدة"_s, 50}, {u"سكر"_s, 40}, {u"أرز"_s, 30}};
const QString kNewArticles[] = {u"عدس"_s, u"حمص"_s};

class Series
{
public:
    explicit Series(quint32 seed) : random(seed)
    {
        int number = 1;
        for (const auto& [designation, quantity] : kOpening)
            program.addArticle(designation, fx::food(), quantity, 100, number++);
        entry = true;
        fx::open(Form13);
    }

    TVoucherForm& window() { return entry ? static_cast<TVoucherForm&>(*Form13) : *Form14; }

    bool inMode()
    {
        return entry ? Form13->EntryAddVoucherMode || Form13->EntryChangeLineMode || Form13->EntryAddLineMode
                     : Form14->ExitAddVoucherMode || Form14->ExitChangeLineMode || Form14->ExitAddLineMode;
    }

    QString designation()
    {
        if (entry && random.bounded(4) == 0)
            return kNewArticles[random.bounded(2)];
        auto it = kOpening.begin();
        std::advance(it, random.bounded(int(kOpening.size())));
        return it->first;
    }

    QString quantity() { return QString::number(1 + random.bounded(entry ? 10 : 6)); }

    int gridRows() { return fx::gridRows(window().DBGrid1); }

    // One step chosen by the generator; returns what it did.
    QString step()
    {
        TVoucherForm& w = window();
        const int pick = random.bounded(100);
        if (pick < 10) {
            fx::click(w.ToolButton9);
            if (!w.ComboBox3->isEnabled())
                return u"new voucher (not now)"_s;
            fx::clickInto(w.ComboBox3);
            fx::selectAll();
            fx::type(entry ? kSupplier : kReceiver);
            fx::click(w.BitBtn1);
            if (random.bounded(3) == 0) {
                w.BitBtn1Click(); // saved again
                return u"new voucher, saved twice"_s;
            }
            return u"new voucher"_s;
        }
        if (pick < 18) {
            fx::click(w.ToolButton17);
            return u"add lines"_s;
        }
        if (pick < 45) {
            if (!w.ComboBox2->isEnabled())
                return u"line (no line box)"_s;
            const QString name = designation();
            fx::clickInto(w.ComboBox2);
            fx::selectAll();
            fx::enter(name);
            if (fx::focused() != (entry ? Form13->Edit2 : Form14->Edit3))
                return u"line "_s + name + u" (refused)"_s;
            const QString q = quantity();
            fx::recordLine(entry ? QStringList{u"120"_s, q} : QStringList{q, u"المطعم"_s});
            return u"line "_s + name + u' ' + q;
        }
        if (pick < 55) {
            if (!w.DBGrid1->isEnabled() || gridRows() == 0)
                return u"change (no line)"_s;
            fx::clickRow(w.DBGrid1, random.bounded(gridRows()));
            fx::click(w.ToolButton16);
            if (!(entry ? Form13->EntryChangeLineMode : Form14->ExitChangeLineMode))
                return u"change (refused)"_s;
            fx::selectAll();
            const QString q = quantity();
            fx::type(q);
            fx::click(w.BitBtn3);
            return u"change to "_s + q;
        }
        if (pick < 61) {
            if (!w.DBGrid1->isEnabled() || !w.ToolButton18->isEnabled() || gridRows() == 0)
                return u"delete line (not now)"_s;
            fx::clickRow(w.DBGrid1, random.bounded(gridRows()));
            program.boxes.yes();
            fx::click(w.ToolButton18);
            return u"delete line"_s;
        }
        if (pick < 64) {
            if (!w.ToolButton11->isEnabled() || (!entry && program.dm().Bon_sort->IsEmpty()))
                return u"delete voucher (not now)"_s;
            program.boxes.yes();
            fx::click(w.ToolButton11);
            return u"delete voucher"_s;
        }
        if (pick < 74) {
            if (!inMode())
                return u"finish (no mode)"_s;
            program.boxes.yes();
            fx::click(w.BitBtn4);
            return u"finish"_s;
        }
        if (pick < 79) {
            fx::click(w.ToolButton15);
            return u"cancel"_s;
        }
        if (pick < 94) {
            QToolButton* moves[] = {w.ToolButton1, w.ToolButton3,  w.ToolButton5,  w.ToolButton7,
                                    w.ToolButton8, w.ToolButton10, w.ToolButton12, w.ToolButton14};
            fx::click(moves[random.bounded(8)]);
            return u"move"_s;
        }
        w.close();
        entry = !entry;
        if (entry)
            fx::open(Form13);
        else
            fx::open(Form14);
        return entry ? u"to the entry window"_s : u"to the exit window"_s;
    }

    // What the file says against the rules; empty when they hold.
    QString broken()
    {
        if (program.boxes.pending() != 0)
            return u"an answer was scripted for a question never asked"_s;
        std::map<QString, double> expected;
        for (const auto& [designation, quantity] : kOpening)
            expected[designation] = quantity;
        QSet<qint64> entries, exits;
        for (const auto& [table, field, numbers] :
             {std::tuple{u"Bon_L"_s, u"N°_BL"_s, &entries}, std::tuple{u"Bon_Sort"_s, u"N°_BS"_s, &exits}}) {
            db::TableReader r(program.conn(), table);
            while (r.next()) {
                const qint64 n = db::toInteger(r.value(field));
                if (numbers->contains(n))
                    return table + u" holds number "_s + QString::number(n) + u" twice"_s;
                numbers->insert(n);
            }
        }
        for (const auto& [table, field, numbers, sign] :
             {std::tuple{u"Bon_Ligne"_s, u"N°_BL"_s, &entries, 1.0},
              std::tuple{u"Bon_Sort_Ligne"_s, u"N°_BS"_s, &exits, -1.0}}) {
            db::TableReader r(program.conn(), table);
            while (r.next()) {
                const qint64 n = db::toInteger(r.value(field));
                if (!numbers->contains(n))
                    return table + u" has a line of voucher "_s + QString::number(n) + u", which is gone"_s;
                expected[db::toText(r.value(u"Désignation"_s))] +=
                    sign * db::toDouble(r.value(u"Quantite"_s));
            }
        }
        for (const auto& [designation, quantity] : expected) {
            const std::optional<double> stock = program.stockOf(designation);
            if (!stock ? quantity != 0 : !fx::near(*stock, quantity))
                return designation + u" stock "_s + (stock ? QString::number(*stock) : u"none"_s) +
                       u", lines say "_s + QString::number(quantity);
        }
        return {};
    }

    fx::Program& program = fx::start();
    QRandomGenerator random;
    bool entry = true;
};

} // namespace

void TstVoucherSeries::stockHolds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (quint32 seed : {7u, 128u, 6800u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << 400;
}

void TstVoucherSeries::stockHolds()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    Series series(seed);
    if (!testseries::run(
            steps, [&] { return series.step(); }, [&] { return series.broken(); }))
        return;
    // The series did write: lines on both sides.
    QVERIFY(series.program.rows(u"Bon_Ligne"_s) > 0);
    QVERIFY(series.program.rows(u"Bon_Sort_Ligne"_s) > 0);
}
