// The transfer windows driven as a user drives them: clicks into the grids, amounts typed
// into the one-shot editor, the boxes answered, the documents captured.
#include "TstTransfers.h"
#include "TransferWindows.h"

#include "budget/Unit31.h"
#include "budget/Unit32.h"
#include "budget/Unit33.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/Controls.h"
#include "tests/common/GivenTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace transferfx;

namespace {

// The enabled state of the controls after each step, as the window's table gives it: "+" on,
// "-" off, anything else unchanged.
class StateTable
{
public:
    StateTable(QWidget* w, const QStringList& controls) : window(w), names(controls)
    {
        for (const QString& n : names)
            expected[n] = window->findChild<QWidget*>(n)->isEnabled();
    }
    // `row` holds one sign per control, in the order given.
    QString after(const QString& step, const QString& row)
    {
        for (int i = 0; i < names.size(); ++i) {
            if (row[i] == u'+')
                expected[names[i]] = true;
            else if (row[i] == u'-')
                expected[names[i]] = false;
        }
        QStringList want;
        for (const QString& n : names)
            want << n + (expected[n] ? u"=on"_s : u"=off"_s);
        const QStringList got = states(window, names);
        return got == want ? QString() : step + u": "_s + got.join(u' ') + u" / expected "_s + want.join(u' ');
    }

private:
    QWidget* window;
    QStringList names;
    QMap<QString, bool> expected;
};

#define STEP(table, step, row)                                                                     \
    do {                                                                                           \
        const QString broken = (table).after(u"" step ""_s, u"" row ""_s);                         \
        QVERIFY2(broken.isEmpty(), qPrintable(broken));                                           \
    } while (false)

Currency stored(TransferWindows& w, int article, const char* column)
{
    return w.p.amount(u"Article"_s, u"N°"_s, article, QString::fromUtf8(column));
}

} // namespace

// A whole transfer between chapters: the controls after each step, the entry lock, the
// destination chapter, the hint, the colours, the refused exit, the decision and the close.
void TstTransferWindows::betweenChapters()
{
    TransferWindows w;
    TDataModule1& dm = w.p.dm();
    TForm32& f = *Form32;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(w.executionGrid, dm.DataSource1); // parked
    QCOMPARE(Form31->DBGrid1->dataSource(), dm.DataSource1);
    QCOMPARE(f.DBGrid1->dataSource(), dm.DataSource38);
    QCOMPARE(f.DateTimePicker1->date(), text::today());
    StateTable t(&f, {u"DBGrid3"_s, u"DBGrid1"_s, u"DBGrid2"_s, u"DBGrid4"_s, u"ToolButton13"_s,
                      u"ToolButton15"_s, u"ToolButton1"_s, u"ToolButton2"_s});
    STEP(t, "activation", "..-.+---");
    QCOMPARE(w.sounds.played, QStringList{u"REMINDER.WAV"_s});

    f.ToolButton13->click();
    STEP(t, "source start", "+...-+..");
    QCOMPARE(w.sounds.played.last(), u"Windows Shutdown.wav"_s);
    clickCell(f.DBGrid3, viewRow(*dm.chapitre, u"N°"_s, 2), u"N°_chap"_s);
    STEP(t, "chapter clicked", ".+......");
    QCOMPARE(f.Memo5->text(), dm.chapitre->FieldByName(u"Nom_Chap"_s)->AsString());

    // The hint only on the increase column.
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 4), u"Montant_sup"_s);
    QCOMPARE(f.DBGrid1->toolTip(), u"أنقر مرتين لتغيير المبلغ"_s);
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 4), u"N°_art"_s);
    QVERIFY(f.DBGrid1->toolTip().isEmpty());

    // Tick article 3: the editor opens on its reduction; a click elsewhere is locked.
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 3), u"check"_s);
    QVERIFY(f.DBGrid1->editorOpen());
    QCOMPARE(f.DBGrid1->selectedField(), u"Montant_supr"_s);
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 5), u"N°_art"_s);
    QCOMPARE(w.boxes.texts().last(), given(u"transferEntryLock"_s));
    QVERIFY(f.DBGrid1->editorOpen());
    QCOMPARE(dm.article->FieldByName(u"N°"_s)->AsInteger(), 3);
    // The tick is drawn yellow with its check box.
    const QModelIndex tick = f.DBGrid1->model()->index(viewRow(*dm.article, u"N°"_s, 3), 0);
    QCOMPARE(tick.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    QCOMPARE(tick.data(Qt::CheckStateRole), QVariant(true)); // drawn as a ticked box
    // Not a number: the error box, the editor stays.
    typeIntoEditor(f.DBGrid1, u"abc"_s);
    QVERIFY(f.DBGrid1->editorOpen());
    QCOMPARE(w.boxes.shown().last().kind, ui::BoxKind::Error);
    typeIntoEditor(f.DBGrid1, u"1000"_s);
    STEP(t, "source accepted", ".--.-++.");
    QCOMPARE(f.Panel4->text(), u"1000.00"_s);
    QCOMPARE(f.Panel4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(stored(w, 3, "Montant_supr"), money("1000"));

    // Exit and the close box are refused while an amount is pending.
    f.BitBtn4->click();
    QVERIFY(f.isVisible());
    QCOMPARE(w.boxes.texts().last(), given(u"transferPending"_s));
    f.close();
    QVERIFY(f.isVisible());

    f.ToolButton1->click();
    STEP(t, "destination start", "..+...-+");
    // The destination chapter never stays on the source chapter.
    clickCell(f.DBGrid2, viewRow(*dm.chapitre_sup, u"N°_chap"_s, u"2"_s), u"N°_chap"_s);
    STEP(t, "destination chapter clicked", "...+....");
    QCOMPARE(dm.chapitre_sup->FieldByName(u"N°_chap"_s)->AsString(), u"3"_s);
    QCOMPARE(f.memo7()->text(), dm.chapitre_sup->FieldByName(u"Nom_Chap"_s)->AsString());

    // Article 9: above the pending amount refused, the row kept ticked, the amount retyped.
    clickCell(f.DBGrid4, viewRow(*dm.article_sup, u"N°_art"_s, u"1"_s), u"check"_s);
    QVERIFY(f.DBGrid4->editorOpen());
    typeIntoEditor(f.DBGrid4, u"1000.01"_s);
    QCOMPARE(w.boxes.texts().last(), given(u"transferAboveCredit"_s));
    QVERIFY(f.DBGrid4->editorOpen());
    typeIntoEditor(f.DBGrid4, u"400"_s);
    STEP(t, "destination amount", ".......+");
    const QModelIndex lime = f.DBGrid4->model()->index(viewRow(*dm.article_sup, u"N°_art"_s, u"1"_s), 0);
    QCOMPARE(lime.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    clickCell(f.DBGrid4, viewRow(*dm.article_sup, u"N°_art"_s, u"2"_s), u"check"_s);
    typeIntoEditor(f.DBGrid4, u"250"_s);
    // A second destination chapter.
    clickCell(f.DBGrid2, viewRow(*dm.chapitre_sup, u"N°_chap"_s, u"4"_s), u"N°_chap"_s);
    clickCell(f.DBGrid4, viewRow(*dm.article_sup, u"N°_art"_s, u"1"_s), u"check"_s);
    typeIntoEditor(f.DBGrid4, u"350"_s);
    QCOMPARE(f.Panel4->text(), u"0.00"_s);
    QCOMPARE(f.Panel4->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(stored(w, 9, "Montant_sup"), money("400"));
    QCOMPARE(stored(w, 10, "Montant_sup"), money("250"));
    QCOMPARE(stored(w, 15, "Montant_sup"), money("350"));

    // The decision: No first, then Yes.
    f.BitBtn5->click();
    QCOMPARE(w.boxes.texts().last(), given(u"transferConfirmQuestion"_s));
    QVERIFY(report::Capture::documents().empty());
    w.boxes.yes();
    f.BitBtn5->click();
    QCOMPARE(report::Capture::documents().size(), size_t(1));
    STEP(t, "printed", "....+---");
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo84"_s), (QStringList{u"2"_s, QString(), QString()}));
    QCOMPARE(doc.texts(u"Memo92"_s), (QStringList{u"400.00"_s, u"250.00"_s, u"350.00"_s}));
    QCOMPARE(doc.texts(u"Memo95"_s), QStringList{u"1,000.00"_s});
    QCOMPARE(doc.texts(u"Memo97"_s), QStringList{u"1,000.00"_s});
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.outsideMargins(10).join(u"\n"_s), QString());
    QVERIFY(!dm.article->Filtered());
    QCOMPARE(dm.article->MasterSource(), dm.DataSource37);

    // The increase cancelled by a double-click, after the question.
    f.ToolButton13->click();
    clickCell(f.DBGrid3, viewRow(*dm.chapitre, u"N°"_s, 3), u"N°_chap"_s);
    const int row9 = viewRow(*dm.article, u"N°"_s, 9);
    clickCell(f.DBGrid1, row9, u"Montant_sup"_s);
    w.boxes.yes();
    const QModelIndex cell = f.DBGrid1->model()->index(row9, 3);
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, f.DBGrid1->visualRect(cell).center());
    QCOMPARE(w.boxes.texts().last(), given(u"transferCancelQuestion"_s));
    QCOMPARE(stored(w, 9, "Montant_sup"), Currency());
    QCOMPARE(stored(w, 9, "Total_G"), stored(w, 9, "Total"));

    // Closing recomputes the chapters and gives the other windows their grids back.
    w.p.set(u"Chapitre"_s, u"N°"_s, 4, {{u"Total_G"_s, db::currencyValue(Currency())}});
    f.BitBtn4->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(w.sounds.played.last(), u"finished.wav"_s);
    QCOMPARE(w.executionGrid, dm.DataSource38);
    QCOMPARE(Form31->DBGrid1->dataSource(), dm.DataSource38);
    QCOMPARE(f.DBGrid1->dataSource(), dm.DataSource1);
    Currency montant, totalG;
    for (int k = 15; k <= 19; ++k) {
        montant += stored(w, k, "Total");
        totalG += stored(w, k, "Total_G");
    }
    QCOMPARE(w.p.amount(u"Chapitre"_s, u"N°"_s, 4, u"Montant"_s), montant);
    QCOMPARE(w.p.amount(u"Chapitre"_s, u"N°"_s, 4, u"Total_G"_s), totalG);
    QCOMPARE(totalG, montant + money("350"));
    QCOMPARE(w.p.amount(u"Chapitre"_s, u"N°"_s, 4, u"Montant_sup"_s), Currency());
}

// Between the articles of one chapter: the controls after each step, the source limited by
// the open credit, the destination cancel and the decision with its own issue line.
void TstTransferWindows::betweenArticles()
{
    TransferWindows w;
    TDataModule1& dm = w.p.dm();
    TForm31& f = *Form31;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(Form32->DBGrid1->dataSource(), dm.DataSource1);
    QCOMPARE(Form32->DBGrid4->dataSource(), dm.DataSource1);
    StateTable t(&f, {u"DBGrid2"_s, u"DBGrid1"_s, u"DBGrid4"_s, u"ToolButton13"_s, u"ToolButton15"_s,
                      u"ToolButton4"_s, u"ToolButton5"_s});
    STEP(t, "activation", "---+---");
    f.ToolButton13->click();
    STEP(t, "source start", "+..-+..");
    clickCell(f.DBGrid2, viewRow(*dm.chapitre, u"N°"_s, 2), u"N°_chap"_s);
    STEP(t, "chapter clicked", ".+.....");
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 3), u"check"_s);
    STEP(t, "chapter left", "-......");
    // Above the open credit: refused, the entry still on the ticked article; the cancel ends it.
    const Currency open = stored(w, 3, "Budjet_Rest");
    typeIntoEditor(f.DBGrid1, text::formatCurrency(u"#0.00"_s, open + money("0.01")));
    QCOMPARE(w.boxes.texts().last(), u"لا يمكنك التحويل :المبلغ المحول أكبر من الإعتماد المفتوح"_s);
    STEP(t, "source refused", "....+..");
    QVERIFY(dm.article->FieldByName(u"check"_s)->AsBoolean());
    QVERIFY(f.DBGrid1->editorOpen());
    f.ToolButton15->click();
    STEP(t, "source cancel", "...+--.");
    QVERIFY(!dm.article->FieldByName(u"check"_s)->AsBoolean());
    clickCell(f.DBGrid1, viewRow(*dm.article, u"N°"_s, 3), u"check"_s);
    typeIntoEditor(f.DBGrid1, u"900"_s);
    STEP(t, "source accepted", "--..++.");
    f.ToolButton4->click();
    STEP(t, "destination start", "..+..-+");
    QCOMPARE(dm.article_sup->RecordCount(), 5);
    QCOMPARE(dm.article_sup->MasterSource(), nullptr);
    clickCell(f.DBGrid4, 0, u"check"_s);
    typeIntoEditor(f.DBGrid4, u"500"_s);
    QCOMPARE(f.Panel4->text(), u"400.00"_s);
    f.ToolButton5->click();
    STEP(t, "destination cancel", "..-..+-");
    QCOMPARE(f.Panel4->text(), u"900.00"_s);
    QCOMPARE(stored(w, 4, "Montant_sup"), Currency());
    f.ToolButton4->click();
    STEP(t, "destination start again", "..+..-+");
    for (int row : {0, 2, 4}) {
        clickCell(f.DBGrid4, row, u"check"_s);
        typeIntoEditor(f.DBGrid4, u"300"_s);
    }
    QCOMPARE(f.Panel4->text(), u"0.00"_s);
    // A decision dated in another year.
    f.DateTimePicker1->setDate(QDate(2025, 12, 28));
    w.boxes.yes();
    f.BitBtn5->click();
    STEP(t, "printed", "+..+---");
    const report::CapturedDocument& doc = report::Capture::documents().back();
    QCOMPARE(doc.texts(u"Memo68"_s), QStringList{u"السنة المالية 2025"_s});
    QCOMPARE(doc.texts(u"Memo71"_s),
             QStringList{u"قرار تحويل القروض من مادة إلى مادة من ميزانية التسيير للسنة المالية 2025"_s});
    QCOMPARE(doc.texts(u"Memo8"_s), QStringList{u" حرر بـ تلمسان في: 28-12-2025"_s});
    QCOMPARE(doc.texts(u"Memo90"_s), (QStringList{u"2"_s, u"4"_s, u"6"_s}));
    QCOMPARE(doc.texts(u"Memo99"_s), QStringList{u"حمدي فاطمة"_s});
    QCOMPARE(doc.texts(u"Memo101"_s), QStringList{u"بن يوسف محمد"_s});
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QCOMPARE(doc.outsideMargins(10).join(u"\n"_s), QString());
    f.BitBtn4->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(dm.article_sup->MasterSource(), nullptr); // left flat
}

// The chooser opens the chosen window modally and closes only once it has closed.
void TstTransferWindows::chooserClosesWithTheTransferWindow()
{
    TransferWindows w;
    bool bothShown = false;
    QTimer::singleShot(0, Form33, [&] {
        QTimer::singleShot(0, Form32, [&] {
            bothShown = Form32->isVisible() && Form33->isVisible();
            Form32->BitBtn4->click();
        });
        QTest::mouseClick(Form33->RadioButton1, Qt::LeftButton, {},
                          QPoint(Form33->RadioButton1->width() - 8, Form33->RadioButton1->height() / 2));
    });
    Form33->showModal();
    QVERIFY(bothShown);
    QVERIFY(!Form32->isVisible());
    QVERIFY(!Form33->isVisible());
    // The notes scroll from start-up: 1 to 800 then from -599; 1 to 740 then from -529.
    for (auto [form, end, back] : {std::tuple<TTransferForm*, int, int>{Form32, 800, -599}, {Form31, 740, -529}}) {
        QVERIFY(form->Timer1->isActive());
        form->Timer1->setPosition(end - 1);
        form->Timer1->tick();
        QCOMPARE(form->Label4->x(), end);
        form->Timer1->tick();
        QCOMPARE(form->Label4->x(), back);
    }
    // The chooser's closing sound follows the transfer window's.
    QCOMPARE(w.sounds.played.mid(0, 4),
             (QStringList{u"REMINDER.WAV"_s, u"REMINDER.WAV"_s, u"finished.wav"_s, u"finished.wav"_s}));
}

// The destination chapter moves off the source chapter: to the next one, or to the previous
// one from the last; another chapter stays.
void TstTransferWindows::destinationChapterNeverTheSource()
{
    TransferWindows w;
    TDataModule1& dm = w.p.dm();
    Form32->show();
    QVERIFY(QTest::qWaitForWindowActive(Form32));
    const int last = dm.chapitre->RecordCount();
    const struct
    {
        int source, destination, expected;
    } cases[] = {{1, 1, 2}, {5, 5, 6}, {last, last, last - 1}, {5, 7, 7}};
    for (const auto& c : cases) {
        dm.chapitre->setRecNo(c.source);
        dm.chapitre_sup->setRecNo(c.destination);
        Form32->chooseDestinationChapter();
        QCOMPARE(dm.chapitre_sup->RecNo(), c.expected);
    }
}
