// The correction window opened from the situation window: rows picked in the grids, the
// editors unlocked, corrected and saved, deletions, the searches, the shared sort memory and
// the closing.
#include "Desk.h"
#include "TstWindows.h"

#include "accounting/Unit18.h"
#include "accounting/Unit21.h"
#include "accounting/YearClosing.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

std::unique_ptr<desk::Desk> d;
const QDate kSituation(2025, 3, 31);
const QString kAction = u"Windows Shutdown.wav"_s;

// Expenses C-1 100 (treasury, cleared), C-2 200 (cash), 12 300.50 and 012 40 (treasury), one
// of them at a time of day; revenues Q-1 500, the revenue row of a transfer 75 with its expense
// partner.
void books21()
{
    d->books.opening(5000, 1000);
    d->books.expense({100, QDate(2025, 2, 1), books::treasury(), u"ف1-ب1"_s, u"C-1"_s, u"مركز سونلغاز"_s, true});
    d->books.expense({200, QDate(2025, 2, 3), books::cash(), u"ف1-ب2"_s, u"C-2"_s, u"الجزائرية للمياه"_s});
    d->books.expense({300.5, QDate(2025, 2, 5), books::treasury(), u"ف1-ب3"_s, u"12"_s, u"اتصالات الجزائر"_s});
    d->books.expense({40, QDate(2025, 2, 7), books::treasury(), u"ف1-ب3"_s, u"012"_s, u"اتصالات الجزائر"_s});
    d->books.revenue({500, QDate(2025, 2, 3), books::treasury(), u"الباب 02"_s, u"Q-1"_s, u"منحة البلدية"_s});
    d->books.revenue({75, QDate(2025, 2, 6), books::treasury(), books::transfer(), QString(), u"تحويل من ح.ص إلى ح.خ"_s, true});
    d->books.expense({75, QDate(2025, 2, 6), books::cash(), books::transfer(), QString(), u"تحويل من ح.ص إلى ح.خ"_s, true});
    d->books.exec(u"UPDATE \"Dépense\" SET Date_Cheq = '2025-02-03 10:15:00' WHERE \"N°_Cheq\" = 'C-2'"_s);
    d->books.reopen();
    Form18->setDates(kSituation);
    Form18->runActivation();
    Form18->RadioButton4->click(); // the modal window returns at once in tests
    Form21->runActivation();
    d->sounds.played.clear();
    d->boxes.clear();
}

db::TableObject& table(const TForm21::Side& s)
{
    return s.side == accounting::OperationSide::Revenue ? *d->dm().Recette : *d->dm().Depense;
}

// Clicks the row whose number column holds `number`, as the bursar picks it.
void pickRow(TForm21::Side& s, const QString& number)
{
    db::TableObject& t = table(s);
    const int column = t.FieldByName(accounting::numberColumn(s.side))->Index();
    int row = -1;
    for (int r = 0; r < t.viewCount(); ++r)
        if (db::toText(t.valueAt(r, column)) == number)
            row = r;
    QVERIFY2(row >= 0, qPrintable(number));
    s.grid->setFocus();
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.grid->visualRect(s.grid->model()->index(row, 1)).center());
}

QStringList shownNumbers(const TForm21::Side& s)
{
    db::TableObject& t = table(s);
    const int column = t.FieldByName(accounting::numberColumn(s.side))->Index();
    QStringList out;
    for (int r = 0; r < t.viewCount(); ++r)
        out << db::toText(t.valueAt(r, column));
    return out;
}

void clickTitle(ui::DBGrid* grid, const QString& title)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).title == title) {
            QHeaderView* header = grid->horizontalHeader();
            const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
            return;
        }
    QFAIL(qPrintable(title));
}

bool editorsEnabled(const TForm21::Side& s)
{
    return s.amount->isEnabled() && s.number->isEnabled() && s.date->isEnabled() && s.type->isEnabled() &&
           s.name->isEnabled() && s.chapter->isEnabled() && s.cleared->isEnabled();
}

} // namespace

void TstForm21::init()
{
    d = std::make_unique<desk::Desk>();
}

void TstForm21::cleanup()
{
    desk::checkCapturedDocuments();
    d.reset();
}

void TstForm21::opensFromTheSituationWindow()
{
    books21();
    QCOMPARE(Form21->windowTitle(), u"تعديل عملية محاسبية"_s);
    QCOMPARE(Form21->DateTimePicker1->date(), kSituation);
    QVERIFY(Form21->RadioButton5->isChecked());
    QVERIFY(Form21->expenses.grid->isVisibleTo(Form21) && !Form21->revenues.grid->isVisibleTo(Form21));
    QVERIFY(!editorsEnabled(Form21->expenses) && !Form21->Edit2->isEnabled());
    // Ordered by date, the editors on the current row.
    QCOMPARE(shownNumbers(Form21->expenses), (QStringList{u"C-1"_s, u"C-2"_s, u"12"_s, QString(), u"012"_s}));
    QCOMPARE(Form21->revenues.amount->text(), u"500.00"_s);
}

void TstForm21::modifyAndDeleteNeedAPickedRow()
{
    books21();
    const QStringList before = d->books.dumpAll();
    for (TForm21::Side* s : {&Form21->expenses, &Form21->revenues}) {
        Form21->BitBtn4->setFocus();
        s->modify->click();
        s->remove->click();
        QVERIFY(!editorsEnabled(*s));
    }
    QCOMPARE(d->boxes.texts(), (QStringList{u"قم بتحديد العملية أولا ، ثم قم بالتغيير"_s, u"قم بتحديد العملية أولا ، ثم قم الحدف "_s,
                                            u"قم بتحديد العملية أولا ، ثم قم بالتغيير"_s, u"قم بتحديد العملية أولا ، ثم قم الحدف "_s}));
    QVERIFY(d->sounds.played.isEmpty());
    QCOMPARE(d->books.dumpAll(), before);
}

void TstForm21::saveWritesTheCurrentRow()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, u"C-1"_s);
    QCOMPARE(e.amount->text(), u"100.00"_s);
    QVERIFY(e.cleared->isChecked());
    e.modify->click();
    QVERIFY(editorsEnabled(e));
    QCOMPARE(d->sounds.played, QStringList{kAction});
    e.amount->clear();
    desk::type(e.amount, u"125.75"_s);
    e.number->clear();
    desk::type(e.number, u"C-11"_s);
    e.cleared->click(); // unticked
    desk::pick(e.chapter, u"ف2-باب وحيد"_s);
    const QStringList others = d->books.dump(u"Recette"_s) + d->books.dump(u"Solde_31_12"_s) + d->books.dump(u"Depense_T"_s);
    const int rows = d->books.dump(u"Dépense"_s).size();
    e.save->click();
    QVERIFY(!editorsEnabled(e));
    QCOMPARE(d->sounds.played, (QStringList{kAction, kAction}));
    QCOMPARE(d->books.scalar(u"SELECT Montant FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-11'"_s).toDouble(), 125.75);
    QCOMPARE(d->books.scalar(u"SELECT Notif FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-11'"_s).toBool(), false);
    QCOMPARE(d->books.scalar(u"SELECT Chapit FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-11'"_s).toString(), u"ف2-باب وحيد"_s);
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-1'"_s).toInt(), 0);
    QCOMPARE(d->books.dump(u"Dépense"_s).size(), rows);
    QCOMPARE(d->books.dump(u"Recette"_s) + d->books.dump(u"Solde_31_12"_s) + d->books.dump(u"Depense_T"_s), others);

    // The revenue side: ticked cleared is stored true; its save plays no sound.
    Form21->RadioButton4->click();
    TForm21::Side& r = Form21->revenues;
    QVERIFY(r.grid->isVisibleTo(Form21) && !e.grid->isVisibleTo(Form21));
    pickRow(r, u"Q-1"_s);
    d->sounds.played.clear();
    r.modify->click();
    QCOMPARE(d->sounds.played, QStringList{kAction});
    r.cleared->click();
    r.save->click();
    QCOMPARE(d->sounds.played, QStringList{kAction});
    QCOMPARE(d->books.scalar(u"SELECT Notif FROM Recette WHERE \"N°_Quit\" = 'Q-1'"_s).toBool(), true);
}

void TstForm21::emptyFieldsRefused_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<int>("field"); // 0 amount, 1 type, 2 chapter
    for (const bool expense : {true, false})
        for (int f = 0; f < 3; ++f)
            QTest::addRow("%s %s", expense ? "expense" : "revenue", f == 0 ? "amount" : f == 1 ? "type" : "chapter")
                << expense << f;
}

void TstForm21::emptyFieldsRefused()
{
    QFETCH(bool, expense);
    QFETCH(int, field);
    books21();
    if (!expense)
        Form21->RadioButton4->click();
    TForm21::Side& s = expense ? Form21->expenses : Form21->revenues;
    pickRow(s, expense ? u"C-2"_s : u"Q-1"_s);
    s.modify->click();
    d->sounds.played.clear();
    if (field == 0)
        s.amount->clear();
    else
        ui::setComboText(field == 1 ? s.type : s.chapter, QString());
    const QStringList before = d->books.dumpAll();
    s.save->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"يجب عليك ملأ الحقول !"_s});
    QCOMPARE(d->books.dumpAll(), before);
    // The correction waits as typed, to be completed or cancelled.
    QVERIFY(editorsEnabled(s));
    QCOMPARE(d->sounds.played, expense ? QStringList{kAction} : QStringList());
}

// A correction refused by the rules at its save ("يجب أن يكون مبلغ العملية أكبر من الصفر"): the
// boxes stay unlocked with what was typed in them, the amount selected with the focus; nothing is
// written; the closing asks about it. Mended, the same save stores the whole correction.
void TstForm21::refusedCorrectionWaitsInItsBoxes()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, u"C-2"_s);
    QTest::mouseClick(e.modify, Qt::LeftButton);
    e.name->setFocus();
    e.name->selectAll();
    desk::type(e.name, u"مؤسسة النور"_s);
    e.amount->setFocus();
    e.amount->selectAll();
    desk::type(e.amount, u"-100"_s);
    const QStringList before = d->books.dumpAll();
    QTest::mouseClick(e.save, Qt::LeftButton);
    QCOMPARE(d->boxes.texts(), QStringList{given(u"amountNotPositive"_s)});
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(editorsEnabled(e));
    QCOMPARE(e.name->text(), u"مؤسسة النور"_s);
    QCOMPARE(e.amount->text(), u"-100"_s);
    QCOMPARE(Form21->focusWidget(), static_cast<QWidget*>(e.amount)); // the window's focus, active or not
    QCOMPARE(e.amount->selectedText(), u"-100"_s);

    // Closing asks about it; Annuler stays with it.
    d->boxes.clear();
    d->boxes.cancel();
    Form21->close();
    QCOMPARE(d->boxes.texts(), QStringList{given(u"unsavedEntry"_s)});
    QVERIFY(Form21->isVisible());
    QCOMPARE(e.amount->text(), u"-100"_s);

    // Mended: the name and the amount stored together.
    d->boxes.clear();
    desk::type(e.amount, u"150"_s);
    QTest::mouseClick(e.save, Qt::LeftButton);
    QCOMPARE(d->boxes.texts(), QStringList());
    QVERIFY(!editorsEnabled(e));
    QCOMPARE(d->books.scalar(u"SELECT Montant FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-2'"_s).toDouble(), 150.0);
    QCOMPARE(d->books.scalar(u"SELECT Nom FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-2'"_s).toString(),
             u"مؤسسة النور"_s);
}

void TstForm21::amountThatIsNotANumber()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, u"C-2"_s);
    e.modify->click();
    e.amount->clear();
    // What the amount box's keys let through and is still no amount: a decimal comma.
    desk::type(e.amount, u"2,00"_s);
    const QStringList before = d->books.dumpAll();
    e.save->click();
    QCOMPARE(d->boxes.shown().size(), 1);
    QCOMPARE(d->boxes.shown().first().kind, ui::BoxKind::Error);
    QCOMPARE(d->boxes.shown().first().text, u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : 2,00"_s);
    QCOMPARE(d->books.dumpAll(), before);
    QCOMPARE(d->dm().Depense->State(), db::TableObject::DataSetState::Browse);
    QVERIFY(editorsEnabled(e));
    // Cancel loads the row back and locks the editors.
    e.cancel->click();
    QCOMPARE(e.amount->text(), u"200.00"_s);
    QVERIFY(!editorsEnabled(e));
}

void TstForm21::deleteWithYesAndNo()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, u"C-2"_s);
    d->boxes.no();
    const QStringList before = d->books.dumpAll();
    e.remove->click();
    QCOMPARE(d->boxes.texts(), QStringList{u"أتريد حذف النفقة ؟"_s});
    QCOMPARE(d->boxes.shown().first().defaultButton, u"&Non"_s);
    QCOMPARE(d->books.dumpAll(), before);
    QVERIFY(d->sounds.played.isEmpty());

    // Yes: the row goes, the sound follows; the table is back on its first row.
    pickRow(e, u"C-2"_s);
    d->boxes.yes();
    e.remove->click();
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM \"Dépense\" WHERE \"N°_Cheq\" = 'C-2'"_s).toInt(), 0);
    QCOMPARE(d->sounds.played, QStringList{kAction});
    QCOMPARE(e.number->text(), u"C-1"_s);

    // The expense row of a transfer goes with its revenue row, after the transfer's question.
    pickRow(e, QString());
    d->boxes.yes();
    e.remove->click();
    QCOMPARE(d->boxes.texts().last(),
             u"هذه العملية طرف من تحويل بين الصندوق و حساب الخزينة: يحذف طرفاه معا. أتريد حذف التحويل ؟"_s);
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM \"Dépense\" WHERE Chapit = 'تحويل'"_s).toInt(), 0);
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM Recette WHERE Chapit = 'تحويل'"_s).toInt(), 0);
    // The revenue side plays nothing.
    Form21->RadioButton4->click();
    pickRow(Form21->revenues, u"Q-1"_s);
    d->sounds.played.clear();
    d->boxes.yes();
    Form21->revenues.remove->click();
    QCOMPARE(d->boxes.texts().last(), u"أتريد حذف الإيراد ؟"_s);
    QCOMPARE(d->books.scalar(u"SELECT count(*) FROM Recette"_s).toInt(), 0);
    QVERIFY(d->sounds.played.isEmpty());
}

namespace {

// Cash box + treasury account in centimes: every operation of either type, whatever its chapter.
qint64 cashAndTreasury()
{
    const QVariantList types{books::treasury(), books::cash(), books::treasury(), books::cash()};
    return d->books
        .scalar(u"SELECT CAST(ROUND(((SELECT TOTAL(Montant) FROM Recette WHERE Type_Op IN (?, ?)) - "
                u"(SELECT TOTAL(Montant) FROM \"Dépense\" WHERE Type_Op IN (?, ?))) * 100) AS INTEGER)"_s,
                types)
        .toLongLong();
}

// The transfer rows as "amount|day" per table, revenue rows first.
QStringList transferRows()
{
    QStringList out;
    for (const auto& [table, date] : {std::pair{u"Recette"_s, u"Date_Quit"_s}, std::pair{u"\"Dépense\""_s, u"Date_Cheq"_s}})
        out << d->books
                   .scalar(u"SELECT group_concat(printf('%.2f', Montant) || '|' || date("_s + date + u"), ';') FROM "_s +
                           table + u" WHERE Chapit = 'تحويل'"_s)
                   .toString();
    return out;
}

} // namespace

void TstForm21::transferSidesChangeTogether_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("row");    // the number of the row picked; "" the transfer row
    QTest::addColumn<int>("tie");        // 1 tied by its number, 0 written before the tie, -1 its other row lost
    QTest::addColumn<QString>("action"); // amount, day, type, chapter, number, cleared, delete, transfer
    QTest::addColumn<qint64>("change");  // of cash + treasury, in centimes
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("pair"); // the transfer rows afterwards
    const QString side = u"هذه العملية طرف من تحويل بين الصندوق و حساب الخزينة: لا يغير نوع حسابها و لا بابها هنا. "
                         u"استعمل نافذة التحويلات"_s;
    const QString lost = given(u"transferPartnerMissing"_s);
    const QString made = u"التحويل بين الصندوق و حساب الخزينة يسجل من نافذة التحويلات وحدها"_s;
    const QStringList kept{u"75.00|2025-02-06"_s, u"75.00|2025-02-06"_s};
    const QStringList gone{QString(), QString()};
    for (const bool revenue : {true, false})
        for (const int tie : {1, 0}) {
            const QByteArray name = QByteArray(revenue ? "revenue" : "expense") + (tie ? " tied" : " untied");
            const auto row = [&](const char* action, qint64 change, const QString& refusal, const QStringList& pair) {
                QTest::addRow("%s %s", name.constData(), action)
                    << revenue << QString() << tie << QString::fromLatin1(action) << change << refusal << pair;
            };
            row("amount", 0, QString(), {u"80.25|2025-02-06"_s, u"80.25|2025-02-06"_s});
            row("day", 0, QString(), {u"75.00|2025-02-20"_s, u"75.00|2025-02-20"_s});
            row("type", 0, side, kept);
            row("chapter", 0, side, kept);
            row("number", 0, QString(), kept);
            row("cleared", 0, QString(), kept);
            row("delete", 0, QString(), gone);
        }
    // A transfer row whose other row is gone (an earlier version's): its money stays where it is
    // until the row is deleted, alone, after the question that names it.
    for (const bool revenue : {true, false}) {
        const QStringList half = revenue ? QStringList{u"75.00|2025-02-06"_s, QString()}
                                         : QStringList{QString(), u"75.00|2025-02-06"_s};
        const char* name = revenue ? "revenue" : "expense";
        QTest::addRow("%s half amount", name) << revenue << QString() << -1 << u"amount"_s << qint64(0) << lost << half;
        QTest::addRow("%s half type", name) << revenue << QString() << -1 << u"type"_s << qint64(0) << lost << half;
        QTest::addRow("%s half delete", name)
            << revenue << QString() << -1 << u"delete"_s << qint64(revenue ? -7500 : 7500) << QString() << gone;
        QTest::addRow("%s half delete, No", name) << revenue << QString() << -1 << u"keep"_s << qint64(0) << QString() << half;
        QTest::addRow("%s half number", name) << revenue << QString() << -1 << u"number"_s << qint64(0) << QString() << half;
    }
    // Other operations change the balances by their own amount, and never become a transfer here.
    QTest::newRow("cash expense amount") << false << u"C-2"_s << 1 << u"amount"_s << qint64(200 * 100 - 8025) << QString() << kept;
    QTest::newRow("cash expense delete") << false << u"C-2"_s << 1 << u"delete"_s << qint64(200 * 100) << QString() << kept;
    QTest::newRow("treasury revenue amount") << true << u"Q-1"_s << 1 << u"amount"_s << qint64(8025 - 500 * 100) << QString() << kept;
    QTest::newRow("revenue made a transfer") << true << u"Q-1"_s << 1 << u"transfer"_s << qint64(0) << made << kept;
    QTest::newRow("expense made a transfer") << false << u"C-2"_s << 1 << u"transfer"_s << qint64(0) << made << kept;
}

// Whatever is corrected or deleted on either side of a cash/treasury transfer, cash + treasury
// together change only as a correction of another operation changes them: a transfer's two rows
// change and go together, or the window refuses and says to use the transfer window. Half a
// transfer left by an earlier version keeps its money until it is deleted, after a question
// naming it.
void TstForm21::transferSidesChangeTogether()
{
    QFETCH(bool, revenue);
    QFETCH(QString, row);
    QFETCH(int, tie);
    QFETCH(QString, action);
    QFETCH(qint64, change);
    QFETCH(QString, refusal);
    QFETCH(QStringList, pair);
    books21();
    if (tie == 1)
        for (const QString& table : {u"Recette"_s, u"\"Dépense\""_s})
            d->books.exec(u"UPDATE "_s + table + u" SET \"N°_Trf\" = 7 WHERE Chapit = 'تحويل'"_s);
    if (tie == -1)
        d->books.exec(revenue ? u"DELETE FROM \"Dépense\" WHERE Chapit = 'تحويل'"_s
                              : u"DELETE FROM Recette WHERE Chapit = 'تحويل'"_s);
    d->dm().Recette->Requery();
    d->dm().Depense->Requery();
    if (revenue)
        Form21->RadioButton4->click();
    TForm21::Side& s = revenue ? Form21->revenues : Form21->expenses;
    const qint64 before = cashAndTreasury();
    const QStringList untouched = d->books.dump(u"Solde_31_12"_s) + d->books.dump(u"Depense_T"_s);
    pickRow(s, row);
    if (action == u"delete"_s || action == u"keep"_s) {
        action == u"delete"_s ? d->boxes.yes() : d->boxes.no();
        s.remove->click();
    } else {
        s.modify->click();
        if (action == u"amount"_s) {
            s.amount->clear();
            desk::type(s.amount, u"80.25"_s);
        } else if (action == u"day"_s) {
            s.date->setDate(QDate(2025, 2, 20));
        } else if (action == u"type"_s) {
            desk::pick(s.type, s.type->currentText() == books::cash() ? books::treasury() : books::cash());
        } else if (action == u"chapter"_s) {
            desk::pick(s.chapter, revenue ? u"الباب 02"_s : u"ف1-ب1"_s);
        } else if (action == u"number"_s) {
            desk::type(s.number, u"T-9"_s);
        } else if (action == u"cleared"_s) {
            s.cleared->click();
        } else if (action == u"transfer"_s) {
            ui::setComboText(s.chapter, books::transfer());
        }
        s.save->click();
    }
    QStringList boxes;
    if (!refusal.isEmpty())
        boxes << refusal;
    else if (tie == -1 && (action == u"delete"_s || action == u"keep"_s))
        boxes << given(u"halfTransferDeleteQuestion"_s, revenue ? u"إيراد"_s : u"نفقة"_s,
                       revenue ? books::treasury() : books::cash(), u"75.00"_s, u"06-02-2025"_s);
    else if (action == u"delete"_s)
        boxes << (row.isEmpty() ? u"هذه العملية طرف من تحويل بين الصندوق و حساب الخزينة: يحذف طرفاه معا. أتريد حذف التحويل ؟"_s
                                : u"أتريد حذف النفقة ؟"_s);
    QCOMPARE(d->boxes.texts(), boxes);
    QCOMPARE(cashAndTreasury() - before, change);
    QCOMPARE(transferRows(), pair);
    QCOMPARE(d->books.dump(u"Solde_31_12"_s) + d->books.dump(u"Depense_T"_s), untouched);
    // Both grids show what was written.
    QCOMPARE(d->dm().Recette->viewCount(), d->books.scalar(u"SELECT count(*) FROM Recette"_s).toInt());
    QCOMPARE(d->dm().Depense->viewCount(), d->books.scalar(u"SELECT count(*) FROM \"Dépense\""_s).toInt());
}

void TstForm21::correctionsKeepEveryDayAboveZero_data()
{
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("row");    // the number of the row picked; "" the transfer row
    QTest::addColumn<QString>("action"); // amount, day, delete
    QTest::addColumn<QString>("value");  // the amount typed, or the day "yyyy-MM-dd"
    QTest::addColumn<QStringList>("refusal"); // the message's name and values; empty when stored
    const QString cash = u"الصندوق"_s, treasury = u"حساب الخزينة"_s;
    const auto overdraft = [](const QString& account, const char* day, const char* balance) {
        return QStringList{u"overdraft"_s, account, QString::fromLatin1(day), QString::fromLatin1(balance)};
    };
    QTest::newRow("transfer raised past the cash")
        << false << QString() << u"amount"_s << u"800.01"_s << overdraft(cash, "06-02-2025", "-0.01");
    QTest::newRow("transfer raised to the whole cash") << false << QString() << u"amount"_s << u"800"_s << QStringList();
    QTest::newRow("transfer corrected below zero")
        << false << QString() << u"amount"_s << u"-0.01"_s << QStringList{u"amountNotPositive"_s};
    QTest::newRow("transfer lowered under what the treasury paid")
        << true << QString() << u"amount"_s << u"74.99"_s << overdraft(treasury, "08-02-2025", "-0.01");
    QTest::newRow("transfer moved after the treasury paid")
        << false << QString() << u"day"_s << u"2025-02-20"_s << overdraft(treasury, "08-02-2025", "-75.00");
    QTest::newRow("transfer moved before") << true << QString() << u"day"_s << u"2025-02-04"_s << QStringList();
    QTest::newRow("expense raised past the cash")
        << false << u"C-2"_s << u"amount"_s << u"925.01"_s << overdraft(cash, "06-02-2025", "-0.01");
    QTest::newRow("revenue moved after the payments")
        << true << u"Q-1"_s << u"day"_s << u"2025-02-10"_s << overdraft(treasury, "08-02-2025", "-500.00");
    QTest::newRow("revenue lowered to zero")
        << true << u"Q-1"_s << u"amount"_s << u"0"_s << QStringList{u"amountNotPositive"_s};
    QTest::newRow("revenue deleted") << true << u"Q-1"_s << u"delete"_s << QString()
                                     << overdraft(treasury, "08-02-2025", "-500.00");
    QTest::newRow("expense deleted") << false << u"C-2"_s << u"delete"_s << QString() << QStringList();
}

// A correction or a deletion that would leave the cash box or the treasury account below zero
// on any day is refused and writes nothing; one of zero or below too. Cash: 1,000.00, 800.00
// from 3 February, 725.00 from 6 February (a transfer of 75.00 to the treasury). Treasury:
// 5,000.00, then down to 0.00 on 8 February.
void TstForm21::correctionsKeepEveryDayAboveZero()
{
    QFETCH(bool, revenue);
    QFETCH(QString, row);
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(QStringList, refusal);
    books21();
    d->books.expense({5134.5, QDate(2025, 2, 8), books::treasury(), u"ف1-ب4"_s, u"C-8"_s});
    d->dm().Recette->Requery();
    d->dm().Depense->Requery();
    if (revenue)
        Form21->RadioButton4->click();
    TForm21::Side& s = revenue ? Form21->revenues : Form21->expenses;
    const QStringList before = d->books.dumpAll();
    pickRow(s, row);
    QStringList boxes;
    if (action == u"delete"_s) {
        d->boxes.yes();
        s.remove->click();
        boxes << given(revenue ? u"deleteRevenueQuestion"_s : u"deleteExpenseQuestion"_s);
    } else {
        s.modify->click();
        if (action == u"amount"_s) {
            s.amount->clear();
            desk::type(s.amount, value);
        } else {
            s.date->setDate(QDate::fromString(value, Qt::ISODate));
        }
        s.save->click();
    }
    if (!refusal.isEmpty())
        boxes << giventexts::fill(giventexts::find(refusal.first()).text, refusal.mid(1));
    QCOMPARE(d->boxes.texts(), boxes);
    if (refusal.isEmpty())
        QVERIFY(d->books.dumpAll() != before);
    else
        QCOMPARE(d->books.dumpAll(), before);
    if (!refusal.isEmpty() && action == u"amount"_s) {
        // Refused, the correction waits in its unlocked boxes, the amount selected with the focus.
        QVERIFY(editorsEnabled(s));
        QCOMPARE(s.amount->text(), value);
        QCOMPARE(s.amount->selectedText(), value);
        QCOMPARE(Form21->focusWidget(), static_cast<QWidget*>(s.amount));
    }
    // Both grids show what is stored.
    QCOMPARE(d->dm().Recette->viewCount(), d->books.scalar(u"SELECT count(*) FROM Recette"_s).toInt());
    QCOMPARE(d->dm().Depense->viewCount(), d->books.scalar(u"SELECT count(*) FROM \"Dépense\""_s).toInt());
    QCOMPARE(transferRows().first(), transferRows().last());
}

// A transfer's new amount goes to both rows in one step: cut off at any write, neither row has
// changed; run to its end, both have.
void TstForm21::transferCorrectionIsOneStep()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, QString());
    e.modify->click();
    e.amount->clear();
    desk::type(e.amount, u"80.25"_s);
    const QStringList before = transferRows();
    const int runs = killatwrite::atEveryWrite(
        [] {}, [&e] { e.save->click(); },
        [&before](int, const killatwrite::Outcome& out) {
            const QStringList changed{u"80.25|2025-02-06"_s, u"80.25|2025-02-06"_s};
            QCOMPARE(transferRows(), out.end == killatwrite::End::Killed ? before : changed);
        });
    QVERIFY(runs >= 3);
}

void TstForm21::searchByNumber()
{
    books21();
    TForm21::Side& e = Form21->expenses;
    Form21->CheckBox1->click();
    QVERIFY(Form21->Edit2->isEnabled());
    desk::type(Form21->Edit2, u"12"_s);
    QCOMPARE(shownNumbers(e), QStringList{u"12"_s});
    Form21->Edit2->clear();
    QCOMPARE(shownNumbers(e).size(), 5);
    desk::type(Form21->Edit2, u"1'2"_s);
    QCOMPARE(shownNumbers(e), QStringList());
    QVERIFY(d->boxes.shown().isEmpty());
    // Unticked: every row again, the field emptied and locked.
    Form21->CheckBox1->click();
    QCOMPARE(Form21->Edit2->text(), QString());
    QVERIFY(!Form21->Edit2->isEnabled());
    QCOMPARE(shownNumbers(e).size(), 5);
}

void TstForm21::searchByDate()
{
    books21();
    Form21->RadioButton4->click();
    Form21->CheckBox2->click();
    QVERIFY(Form21->DateTimePicker1->isEnabled());
    // Picked from the calendar: that day and before on both sides, then the shown side that day only.
    Form21->DateTimePicker1->setDate(QDate(2025, 2, 3));
    Q_EMIT Form21->DateTimePicker1->Change();
    QCOMPARE(shownNumbers(Form21->revenues), QStringList{u"Q-1"_s});
    QCOMPARE(shownNumbers(Form21->expenses), (QStringList{u"C-1"_s, u"C-2"_s}));
    Q_EMIT Form21->DateTimePicker1->CloseUp();
    QCOMPARE(shownNumbers(Form21->revenues), QStringList{u"Q-1"_s});
    QCOMPARE(Form21->Edit8->text(), u"03-02-2025"_s);
    QCOMPARE(shownNumbers(Form21->expenses), (QStringList{u"C-1"_s, u"C-2"_s}));
    // The expense side picked that day: the row stored at 10:15 is there, alone.
    Form21->RadioButton5->click();
    Q_EMIT Form21->DateTimePicker1->CloseUp();
    QCOMPARE(shownNumbers(Form21->expenses), QStringList{u"C-2"_s});
    // Typed: both sides at that day and before.
    Form21->DateTimePicker1->setDate(QDate(2025, 2, 6));
    Q_EMIT Form21->DateTimePicker1->Change();
    QCOMPARE(shownNumbers(Form21->expenses), (QStringList{u"C-1"_s, u"C-2"_s, u"12"_s, QString()}));
    QCOMPARE(shownNumbers(Form21->revenues), (QStringList{u"Q-1"_s, QString()}));
    Form21->CheckBox2->click();
    QCOMPARE(shownNumbers(Form21->expenses).size(), 5);
    QCOMPARE(shownNumbers(Form21->revenues).size(), 2);
}

void TstForm21::sortMemorySharedByBothGrids()
{
    books21();
    const auto amounts = [](const TForm21::Side& s) {
        db::TableObject& t = table(s);
        QList<double> out;
        for (int r = 0; r < t.viewCount(); ++r)
            out << db::toDouble(t.valueAt(r, t.FieldByName(u"Montant"_s)->Index()));
        return out;
    };
    clickTitle(Form21->expenses.grid, u"المبلغ"_s);
    QCOMPARE(amounts(Form21->expenses), (QList<double>{40, 75, 100, 200, 300.5}));
    clickTitle(Form21->expenses.grid, u"المبلغ"_s);
    QCOMPARE(amounts(Form21->expenses), (QList<double>{300.5, 200, 100, 75, 40}));
    Form21->RadioButton4->click();
    clickTitle(Form21->revenues.grid, u"المبلغ"_s);
    QCOMPARE(amounts(Form21->revenues), (QList<double>{75, 500}));
    clickTitle(Form21->revenues.grid, u"باسم"_s);
    QCOMPARE(Form21->sortMemory.lastField, u"Nom"_s);
}

void TstForm21::closingUnticksAndUnfilters()
{
    books21();
    Form21->CheckBox1->click();
    desk::type(Form21->Edit2, u"12"_s);
    QVERIFY(d->dm().Depense->Filtered());
    Form18->RadioButton4->setChecked(true);
    Form21->BitBtn4->click();
    QVERIFY(!Form21->isVisible());
    QVERIFY(!Form18->RadioButton4->isChecked());
    QVERIFY(!d->dm().Depense->Filtered() && !d->dm().Recette->Filtered());
    QCOMPARE(d->dm().Depense->viewCount(), 5);
    QCOMPARE(d->sounds.played.last(), u"finished.wav"_s);
}

void TstForm21::printedOperations()
{
    books21();
    // Expenses: the transfer row is neither listed nor counted in the total (100 + 200 + 300.50
    // + 40 = 640.50).
    Form21->BitBtn8->click();
    QCOMPARE(int(report::Capture::documents().size()), 1);
    {
        const report::CapturedDocument& doc = report::Capture::documents().back();
        QCOMPARE(doc.clippedTexts(), QStringList());
        QCOMPARE(doc.outsideMargins(10), QStringList());
        const auto sheets = desk::sheetsOf(doc);
        QCOMPARE(int(sheets.size()), 1);
        const desk::SheetTexts& s = sheets[0];
        QCOMPARE(desk::textOf(s, u"Memo68"_s), u"السنة المالية 2025"_s);
        QCOMPARE(desk::textOf(s, u"Memo71"_s), u"حصيلة العمليات في النفقـــات خلال سنة 2025"_s);
        QCOMPARE(desk::textOf(s, u"Memo8"_s), u" حرر بـ تلمسان في: 31-03-2025"_s);
        QCOMPARE(desk::textOf(s, u"TotalPage1"_s), u"640.50"_s);
        const QStringList texts = desk::allTexts(s);
        QVERIFY(!texts.contains(u"تحويل"_s));
        QVERIFY(texts.contains(u"012"_s) && texts.contains(u"C-2"_s) && texts.contains(u"03-02-2025"_s));
        QVERIFY(texts.contains(u" المؤسسة : متوسطة الأمير عبد القادر"_s));
        desk::keepPdf(u"operations-expenses"_s);
    }
    // Revenues: numbered lines, the transfer left out; a search narrows the list.
    Form21->RadioButton4->click();
    Form21->BitBtn8->click();
    {
        const report::CapturedDocument& doc = report::Capture::documents().back();
        QCOMPARE(doc.clippedTexts(), QStringList());
        const auto sheets = desk::sheetsOf(doc);
        QCOMPARE(int(sheets.size()), 1);
        const desk::SheetTexts& s = sheets[0];
        QCOMPARE(desk::textOf(s, u"Memo53"_s), u"السنة المالية 2025"_s);
        QCOMPARE(desk::textOf(s, u"Memo55"_s), u"حصيلة العمليات في الإيـــرادات خلال سنة 2025"_s);
        QCOMPARE(desk::textOf(s, u"Memo41"_s), u" حرر بـ تلمسان في: 31-03-2025"_s);
        QCOMPARE(desk::textOf(s, u"TotalPage2"_s), u"500.00"_s);
        QVERIFY(!desk::allTexts(s).contains(u"تحويل"_s));
        QVERIFY(desk::allTexts(s).contains(u"Q-1"_s));
    }
}

void TstForm21::longListKeepsItsTotalWithItsRows()
{
    books21();
    // 64 expenses listed: 30 fill the first sheet, 34 the second, whose foot has no room left
    // for the total and the signature.
    for (int i = 1; i <= 60; ++i)
        d->books.expense({10.0 * i, QDate(2025, 3, 1), books::treasury(), u"ف1-ب1"_s, u"T-%1"_s.arg(i), u"مركز سونلغاز"_s});
    d->books.reopen();
    Form21->runActivation();
    Form21->BitBtn8->click();
    const auto sheets = desk::sheetsOf(report::Capture::documents().back());
    QCOMPARE(int(sheets.size()), 3);
    int rows = 0;
    for (const desk::SheetTexts& s : sheets) {
        const QStringList texts = desk::allTexts(s);
        const qsizetype onSheet = std::count_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"T-"); });
        rows += int(onSheet);
        // Each sheet with rows has the column headings; the total stands under a row.
        QCOMPARE(texts.contains(u"رقم الصك"_s), onSheet > 0);
        if (desk::textOf(s, u"TotalPage1"_s) != u"<none>"_s)
            QVERIFY(onSheet > 0);
    }
    QCOMPARE(rows, 60);
    QCOMPARE(desk::textOf(sheets[2], u"TotalPage1"_s), u"18,940.50"_s);   // 640.50 + 10 × (1 + ... + 60)
}

// A correction that moves a payment's day past 31 December before the year is closed: the
// closing opens the new year on the figures of 31 December without it, carries what was
// uncleared on that day, and leaves the payment to the new year, where it counts once.
void TstForm21::correctionPastTheYearsEndStaysForTheNewYear()
{
    const text::TodayOverride today(QDate(2026, 1, 8));
    books21();
    TForm21::Side& e = Form21->expenses;
    pickRow(e, u"12"_s);
    e.modify->click();
    e.date->setDate(QDate(2026, 1, 3));
    e.save->click();
    QCOMPARE(d->boxes.texts(), QStringList());
    QCOMPARE(d->books.scalar(u"SELECT substr(\"Date_Cheq\", 1, 10) FROM \"Dépense\" WHERE \"N°_Cheq\" = '12'"_s)
                 .toString(),
             u"2026-01-03"_s);
    Form21->close();

    QVERIFY(accounting::CloseFinancialYear(d->dm(), true));
    // 5,000 + 500 + 75 - 100 - 40 in the treasury; 1,000 - 200 - 75 in the cash box.
    QCOMPARE(d->books.scalar(u"SELECT \"CCT_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 54350000);
    QCOMPARE(d->books.scalar(u"SELECT \"ESP_31_12\" FROM \"Solde_31_12\""_s).toLongLong(), 7250000);
    QCOMPARE(d->books.scalar(u"SELECT group_concat(\"N°_Cheq\") FROM \"Dépense\""_s).toString(), u"12"_s);
    QCOMPARE(d->books.scalar(u"SELECT COUNT(*) FROM \"Recette\""_s).toInt(), 0);
    QCOMPARE(d->books.scalar(u"SELECT group_concat(\"N°_Cheq\" || \"N°_Quit\") FROM \"Etat_Rap_31_12\""_s).toString(),
             u"012,Q-1"_s);
    Form18->setDates(QDate(2026, 1, 8));
    Form18->runActivation();
    QCOMPARE(Form18->treasuryBalance(), u"5134.50"_s);
    QCOMPARE(Form18->Edit9->text(), u"-159.50"_s); // 40 carried + 300.50 of January - 500 carried
}
