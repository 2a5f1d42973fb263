// The suppliers' file: the display name formed on every post, the tool bar's states, the
// deletions, the Enter walk and the activation's filter.
#include "TstMonth.h"

#include "MonthHelpers.h"

#include "stock/Suppliers.h"
#include "stock/Unit17.h"
#include "stock/Unit27.h"
#include "stock/Unit36.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/KillAtWrite.h"
#include "tests/common/Pasting.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// Opens the suppliers' window for one test and also stores it in the global Form27, so code that
// goes through that global reaches this instance. The destructor deletes the form and clears the
// global, so no later test finds a pointer to a freed form.
struct SupplierWindow
{
    SupplierWindow()
    {
        form = new TForm27;
        Form27 = form;
        mx::show(form);
    }
    ~SupplierWindow()
    {
        delete form;
        // Cleared only after the delete, so the global is null between tests instead of pointing
        // at a destroyed window.
        Form27 = nullptr;
    }
    TForm27* form;
};

// Stores a supplier directly with the same text as both Fourn and Raison Social and a T.V.A. of 0,
// leaving every other column as the table gives it. Fourn is then closed and reopened so the
// dataset reads the row written behind it.
void addSupplier(cx::Program& p, const QString& name)
{
    p.insert(u"Fourn"_s, {{u"Fourn"_s, name}, {u"Raison Social"_s, name}, {u"TVA"_s, 0}});
    p.dm().Fourn->Close();
    p.dm().Fourn->Open();
}

// Lists every Fourn row in read order as "[Fourn] Produit". A supplier with no category therefore
// reads "[name] " with a trailing blank, which is why the expectations below end in "] ".
QStringList suppliers(cx::Program& p)
{
    QStringList out;
    db::TableReader r(p.conn(), u"Fourn"_s);
    while (r.next())
        out << u'[' + db::toText(r.value(u"Fourn"_s)) + u"] "_s + db::toText(r.value(u"Produit"_s));
    return out;
}

// Forwards to cx::type, so the tests read as type(field, text).
void type(QLineEdit* field, const QString& text)
{
    cx::type(field, text);
}

} // namespace

// The display name is the company when it is filled. Otherwise it is surname, a blank, then name,
// so a surname alone keeps a trailing blank and three empty fields give a single blank. Rows with
// stored false are refused when saved.
void TstSuppliers::displayName_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("stored"); // a blank name is refused
    QTest::newRow("company name") << u"مؤسسة النور"_s << u"بن علي"_s << u"كريم"_s << u"مؤسسة النور"_s << true;
    QTest::newRow("names only") << QString() << u"بن علي"_s << u"كريم"_s << u"بن علي كريم"_s << true;
    QTest::newRow("surname only") << QString() << u"بن علي"_s << QString() << u"بن علي "_s << true;
    // The display name treats a company of only blanks as filled and returns it unchanged, yet
    // saving refuses it as a missing name.
    QTest::newRow("blanks only count as filled") << u"  "_s << u"بن علي"_s << u"كريم"_s << u"  "_s << false;
    QTest::newRow("nothing at all") << QString() << QString() << QString() << u" "_s << false;
}

void TstSuppliers::displayName()
{
    QFETCH(QString, company);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, stored);
    // The pure function is checked first; the same inputs then go through the window and its save.
    QCOMPARE(stock::supplierDisplayName(company, surname, name), expected);

    // Through the window: typed, then saved.
    cx::Program p;
    SupplierWindow w;
    // Emptied so that only the sound of the add click is compared.
    p.quiet.played.clear();
    QTest::mouseClick(w.form->ToolButton9, Qt::LeftButton);
    QCOMPARE(p.quiet.played, QStringList{u"Windows Shutdown.wav"_s});
    // Empty inputs are not typed, so those fields stay as the new row leaves them rather than
    // holding typed empty text.
    if (!surname.isEmpty())
        type(w.form->DBEdit2, surname);
    if (!name.isEmpty())
        type(w.form->DBEdit1, name);
    if (!company.isEmpty())
        type(w.form->DBEdit8, company);
    QTest::mouseClick(w.form->ToolButton13, Qt::LeftButton);
    // After a refusal the row is still being inserted, with save enabled and fields editable. The
    // company is then cleared and a name typed, so the expected name becomes surname + " كريم".
    // For the "nothing at all" row, surname is empty and this gives " كريم" with a leading blank.
    if (!stored) {
        // Refused: nothing stored, the new supplier still open to be named.
        QCOMPARE(p.boxes.texts(), QStringList{given(u"supplierNameMissing"_s)});
        QCOMPARE(suppliers(p), QStringList());
        QVERIFY(w.form->ToolButton13->isEnabled());
        QVERIFY(w.form->DBEdit2->isEnabled());
        w.form->DBEdit8->setFocus();
        w.form->DBEdit8->selectAll();
        QTest::keyClick(w.form->DBEdit8, Qt::Key_Delete);
        type(w.form->DBEdit1, u"كريم"_s);
        QTest::mouseClick(w.form->ToolButton13, Qt::LeftButton);
        expected = surname + u" كريم"_s;
    }
    // Exactly one row is stored. A disabled save button and a disabled surname field show that the
    // window is back to browsing.
    QCOMPARE(suppliers(p), QStringList{u'[' + expected + u"] "_s});
    QVERIFY(!w.form->ToolButton13->isEnabled());
    QVERIFY(!w.form->DBEdit2->isEnabled());
}

void TstSuppliers::addTwiceAndLocks()
{
    cx::Program p;
    addSupplier(p, u"الأول"_s);
    SupplierWindow w;
    TForm27* f = w.form;
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    // Starting an addition puts the cursor in the surname field.
    QVERIFY(f->DBEdit2->hasFocus());
    // While a row is being added, the grid and the other tool buttons are disabled; only add and
    // save stay enabled. QVERIFY2 names the widget that failed.
    for (QWidget* locked :
         std::initializer_list<QWidget*>{f->DBGrid2, f->ToolButton1, f->ToolButton3, f->ToolButton5,
                                         f->ToolButton7, f->ToolButton2, f->ToolButton11})
        QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
    QVERIFY(f->ToolButton9->isEnabled());
    QVERIFY(f->ToolButton13->isEnabled());
    type(f->DBEdit2, u"بن علي"_s);
    type(f->DBEdit1, u"كريم"_s);
    // A second addition stores the pending row with its display name and starts the next.
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    QCOMPARE(suppliers(p), (QStringList{u"[الأول] "_s, u"[بن علي كريم] "_s}));
    // ToolButton15, clicked on the blank row begun by the second addition, leaves two rows, so
    // that blank row is not stored.
    QTest::mouseClick(f->ToolButton15, Qt::LeftButton);
    QCOMPARE(suppliers(p).size(), 2);

    // Changing locks the moves and the grid too, and forms the name again.
    QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
    QVERIFY(!f->DBGrid2->isEnabled() && !f->ToolButton7->isEnabled() && !f->ToolButton9->isEnabled());
    type(f->DBEdit8, u"شركة"_s);
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    QVERIFY(f->DBGrid2->isEnabled() && f->ToolButton7->isEnabled() && f->ToolButton9->isEnabled());
    // With a company typed during the change, the stored display name becomes that company.
    QVERIFY(suppliers(p).contains(u"[شركة] "_s));
}

void TstSuppliers::pendingRowDroppedOnClose()
{
    cx::Program p;
    addSupplier(p, u"الأول"_s);
    SupplierWindow w;
    QTest::mouseClick(w.form->ToolButton9, Qt::LeftButton);
    type(w.form->DBEdit2, u"نصف"_s);
    // BitBtn4 hides the window while a half-typed new row is pending. The row is dropped rather
    // than saved: Fourn is back in browse state, only the first supplier remains, and the tool bar
    // returns to its browsing state.
    QTest::mouseClick(w.form->BitBtn4, Qt::LeftButton);
    QVERIFY(!w.form->isVisible());
    QCOMPARE(p.dm().Fourn->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(suppliers(p), QStringList{u"[الأول] "_s});
    QVERIFY(w.form->ToolButton9->isEnabled() && !w.form->ToolButton13->isEnabled());
}

// "outside" keeps the focus in an edit field and only asks to choose a supplier. "no" and "yes"
// answer the delete question. "empty" has no rows and shows no message at all. Only "yes" deletes,
// plays the sound and leaves one row.
void TstSuppliers::deletion_data()
{
    QTest::addColumn<QString>("action"); // "outside", "no", "yes", "empty"
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("focus outside the grid")
        << u"outside"_s << QStringList{given(u"chooseSupplier"_s)} << 2 << QStringList{};
    QTest::newRow("answered No") << u"no"_s << QStringList{given(u"deleteCustomerQuestion"_s)} << 2 << QStringList{};
    QTest::newRow("answered Yes") << u"yes"_s << QStringList{given(u"deleteCustomerQuestion"_s)} << 1
                                  << QStringList{u"Windows Shutdown.wav"_s};
    QTest::newRow("empty table") << u"empty"_s << QStringList{} << 0 << QStringList{};
}

void TstSuppliers::deletion()
{
    QFETCH(QString, action);
    QFETCH(QStringList, texts);
    QFETCH(int, left);
    QFETCH(QStringList, sounds);
    cx::Program p;
    if (action != u"empty"_s) {
        addSupplier(p, u"الأول"_s);
        addSupplier(p, u"الثاني"_s);
    }
    SupplierWindow w;
    // Deletion acts only when the grid has the focus. Clicking row 1 selects the second supplier,
    // which is why a Yes leaves only الأول.
    if (action == u"no"_s || action == u"yes"_s || action == u"empty"_s) {
        w.form->DBGrid2->setFocus();
        if (action != u"empty"_s)
            mx::clickCell(w.form->DBGrid2, 1, u"Fourn"_s);
    } else {
        w.form->DBEdit2->setFocus();
    }
    // The answer is queued before the click that raises the question.
    if (action == u"no"_s)
        p.boxes.no();
    if (action == u"yes"_s)
        p.boxes.yes();
    // Emptied so that only a sound made by the delete is compared.
    p.quiet.played.clear();
    QTest::mouseClick(w.form->ToolButton11, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), texts);
    QCOMPARE(suppliers(p).size(), left);
    if (action == u"yes"_s)
        QCOMPARE(suppliers(p), QStringList{u"[الأول] "_s});
    QCOMPARE(p.quiet.played, sounds);
    // Every path ends in browsing state.
    QVERIFY(w.form->ToolButton9->isEnabled() && w.form->ToolButton2->isEnabled() &&
            w.form->ToolButton11->isEnabled());
    QVERIFY(!w.form->ToolButton13->isEnabled());
}

// An empty change adds a new supplier; otherwise the supplier with that name is edited. The
// company typed is refused when another supplier already uses it. Surrounding blanks do not make a
// name distinct, and the refusal quotes it as typed.
void TstSuppliers::namesKeptWhole_data()
{
    QTest::addColumn<QString>("change"); // "" adds a supplier, else the supplier changed
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("added under a name in use")
        << QString() << u"مؤسسة النور"_s << given(u"supplierNameTaken"_s, u"مؤسسة النور"_s);
    QTest::newRow("added under a name in use, blanks around")
        << QString() << u" مؤسسة النور "_s << given(u"supplierNameTaken"_s, u" مؤسسة النور "_s);
    QTest::newRow("added under a name of its own") << QString() << u"مؤسسة النور 2"_s << QString();
    QTest::newRow("renamed as another")
        << u"شركة الهضاب"_s << u"مؤسسة النور"_s << given(u"supplierNameTaken"_s, u"مؤسسة النور"_s);
    // Saving a supplier under the name it already has is accepted, so the check leaves out the row
    // being edited.
    QTest::newRow("saved again under its own name") << u"شركة الهضاب"_s << u"شركة الهضاب"_s << QString();
}

void TstSuppliers::namesKeptWhole()
{
    QFETCH(QString, change);
    QFETCH(QString, company);
    QFETCH(QString, refusal);
    cx::Program p;
    addSupplier(p, u"شركة الهضاب"_s);
    addSupplier(p, u"مؤسسة النور"_s);
    const QStringList before = suppliers(p);
    SupplierWindow w;
    TForm27* f = w.form;
    if (change.isEmpty()) {
        QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    } else {
        // The row is looked up by name in the grid, so the test does not depend on the grid's
        // order.
        mx::clickCell(f->DBGrid2, int(mx::gridNames(f->DBGrid2, u"Fourn"_s).indexOf(change)), u"Fourn"_s);
        QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
    }
    type(f->DBEdit8, company);
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    // Accepted: no message, the new name is stored and the save button is disabled again.
    if (refusal.isEmpty()) {
        QCOMPARE(p.boxes.texts(), QStringList());
        QVERIFY(suppliers(p).contains(u'[' + company + u"] "_s));
        QVERIFY(!f->ToolButton13->isEnabled());
        return;
    }
    // Refused: the table is unchanged and the row stays open. ToolButton15 then leaves the table
    // as it was before the attempt.
    QCOMPARE(p.boxes.texts(), QStringList{refusal});
    QCOMPARE(suppliers(p), before);
    QVERIFY(f->ToolButton13->isEnabled()); // still open to be put right
    QTest::mouseClick(f->ToolButton15, Qt::LeftButton);
    QCOMPARE(suppliers(p), before);
}

void TstSuppliers::renameCarriedToVouchers()
{
    // Two entry vouchers and a payment order name the supplier; the other supplier's voucher
    // stays as it is. Cut off at any write, the rename is all there or not at all.
    cx::Program p;
    addSupplier(p, u"ديب لخضر"_s);
    addSupplier(p, u"مؤسسة النور"_s);
    const auto voucher = [&](int number, const QString& supplier) {
        p.insert(u"Bon_L"_s, {{u"N°_BL"_s, number}, {u"Fourn"_s, supplier}});
    };
    voucher(1, u"ديب لخضر"_s);
    voucher(2, u"مؤسسة النور"_s);
    voucher(3, u"ديب لخضر"_s);
    p.insert(u"Mondat"_s, {{u"N°"_s, 1}, {u"Fourn"_s, u"ديب لخضر"_s}, {u"Montant"_s, 1500.0}});
    // Gathers the supplier names from every Bon_L row, then every Mondat row, in read order. With
    // the rows inserted above this gives vouchers 1, 2, 3 and then the order, matching oldNames
    // and newNames.
    const auto named = [&] {
        QStringList out;
        for (const QString& table : {u"Bon_L"_s, u"Mondat"_s})
            for (db::TableReader r(p.conn(), table); r.next();)
                out << db::toText(r.value(u"Fourn"_s));
        return out;
    };
    SupplierWindow w;
    TForm27* f = w.form;
    // Row 0 is ديب لخضر, the supplier renamed below.
    mx::clickCell(f->DBGrid2, 0, u"Fourn"_s);
    QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
    type(f->DBEdit8, u"ديب X"_s);
    const QStringList oldNames{u"ديب لخضر"_s, u"مؤسسة النور"_s, u"ديب لخضر"_s, u"ديب لخضر"_s};
    const QStringList newNames{u"ديب X"_s, u"مؤسسة النور"_s, u"ديب X"_s, u"ديب X"_s};
    // The save is cut off at each write in turn. After every run, either it finished and both the
    // supplier and all three rows naming it carry the new name, or nothing changed; no mix of old
    // and new names is ever accepted.
    const int runs = killatwrite::atEveryWrite(
        [] {}, [f] { f->ToolButton13->click(); },
        [&](int, const killatwrite::Outcome& out) {
            const bool done = out.end == killatwrite::End::Finished;
            QCOMPARE(suppliers(p), (QStringList{done ? u"[ديب X] "_s : u"[ديب لخضر] "_s, u"[مؤسسة النور] "_s}));
            QCOMPARE(named(), done ? newNames : oldNames);
        });
    QVERIFY(runs >= 3); // the row, the vouchers, the orders, then the commit
    // A plain save after the cut runs stores the rename everywhere and shows no message.
    f->ToolButton13->click();
    QCOMPARE(named(), newNames);
    QCOMPARE(p.boxes.texts(), QStringList());
}

// The supplier is named by two entry vouchers, by one payment order, or by nothing.
void TstSuppliers::usedSupplierKept_data()
{
    QTest::addColumn<int>("vouchers");
    QTest::addColumn<int>("orders");
    QTest::newRow("named by entry vouchers") << 2 << 0;
    QTest::newRow("named by a payment order") << 0 << 1;
    QTest::newRow("named by none") << 0 << 0;
}

void TstSuppliers::usedSupplierKept()
{
    QFETCH(int, vouchers);
    QFETCH(int, orders);
    cx::Program p;
    addSupplier(p, u"ديب لخضر"_s);
    addSupplier(p, u"مؤسسة النور"_s);
    for (int n = 1; n <= vouchers; ++n)
        p.insert(u"Bon_L"_s, {{u"N°_BL"_s, n}, {u"Fourn"_s, u"ديب لخضر"_s}});
    for (int n = 1; n <= orders; ++n)
        p.insert(u"Mondat"_s, {{u"N°"_s, n}, {u"Fourn"_s, u"ديب لخضر"_s}, {u"Montant"_s, 100.0}});
    // A voucher for the other supplier is added so that the counts in the refusal cover only ديب
    // لخضر; for example, two vouchers and no order give "2" and "0".
    p.insert(u"Bon_L"_s, {{u"N°_BL"_s, 9}, {u"Fourn"_s, u"مؤسسة النور"_s}});
    SupplierWindow w;
    TForm27* f = w.form;
    mx::clickCell(f->DBGrid2, 0, u"Fourn"_s);
    const bool used = vouchers + orders > 0;
    int runs = 0;
    // A used supplier is asked about and then kept. The refusal names it with its voucher and
    // order counts.
    if (used) {
        p.boxes.yes();
        QTest::mouseClick(f->ToolButton11, Qt::LeftButton);
        QCOMPARE(p.boxes.texts(), (QStringList{given(u"deleteCustomerQuestion"_s),
                                               given(u"supplierInUse"_s, u"ديب لخضر"_s,
                                                     QString::number(vouchers), QString::number(orders))}));
    } else {
        // Cut off at any write, the supplier is there or gone whole.
        p.boxes.yes(); // answered in each run, which the test's own boxes never see
        runs = killatwrite::atEveryWrite(
            [] {}, [f] { f->ToolButton11->click(); },
            [&](int, const killatwrite::Outcome& out) {
                // A finished run leaves one supplier; a run cut off at any write leaves both.
                QCOMPARE(suppliers(p).size(), out.end == killatwrite::End::Finished ? 1 : 2);
            });
        QVERIFY(runs >= 2);
        // A plain delete after the cut runs removes ديب لخضر.
        QTest::mouseClick(f->ToolButton11, Qt::LeftButton);
    }
    QCOMPARE(suppliers(p), used ? (QStringList{u"[ديب لخضر] "_s, u"[مؤسسة النور] "_s})
                                : QStringList{u"[مؤسسة النور] "_s});
    QVERIFY(f->ToolButton9->isEnabled() && f->ToolButton2->isEnabled() && f->ToolButton11->isEnabled());
}

void TstSuppliers::enterWalksToTheCategory()
{
    cx::Program p;
    SupplierWindow w;
    TForm27* f = w.form;
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    type(f->DBEdit3, u"شارع الحرية"_s);
    // Return in the address field moves to the category box.
    QTest::keyClick(f->DBEdit3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->DBComboBox1));
    // The fourteenth category is picked and stored with its trailing blank.
    const QString fourteenth = stock::tradeCategories().at(13);
    QVERIFY(fourteenth.endsWith(u' '));
    f->DBComboBox1->setCurrentIndex(13);
    // textActivated is emitted by hand because Qt sends it only for a user's choice, not for
    // setCurrentIndex.
    Q_EMIT f->DBComboBox1->textActivated(f->DBComboBox1->currentText());
    QTest::keyClick(f->DBComboBox1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->DBEdit4));
    // Twenty-four digits are typed and the field keeps only the first twenty, which are what gets
    // stored.
    type(f->DBEdit4, u"123456789012345678901234"_s); // NIF: 20 characters at most
    QCOMPARE(f->DBEdit4->text().size(), 20);
    type(f->DBEdit8, u"مخبر الجامعة"_s); // a supplier is stored under a name
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList());
    // The category is stored with its trailing blank, so it is not trimmed on the way to the
    // table.
    QCOMPARE(p.scalar(u"SELECT Produit FROM Fourn"_s).toString(), fourteenth);
    QCOMPARE(p.scalar(u"SELECT NIF FROM Fourn"_s).toString(), u"12345678901234567890"_s);
    QCOMPARE(stock::tradeCategories().size(), 16);
}

// Tab in the trade name moves on to the tax box and puts no tab in the name printed on invoices.
void TstSuppliers::tabLeavesTheTradeName()
{
    cx::Program p;
    SupplierWindow w;
    TForm27* f = w.form;
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    type(f->DBEdit8, u"مخبر الجامعة"_s);
    // The click goes to the viewport because a QPlainTextEdit takes mouse input there.
    QTest::mouseClick(f->DBMemo1->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->DBMemo1));
    QTest::keyClicks(f->DBMemo1, u"Labo"_s);
    // Tab moves to the tax box and Backtab returns. The stored Titre is just "Labo", with no tab
    // inside it.
    QTest::keyClick(f->DBMemo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->DBEdit9));
    QTest::keyClick(f->DBEdit9, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->DBMemo1));
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(p.scalar(u"SELECT Titre FROM Fourn"_s).toString(), u"Labo"_s);
}

void TstSuppliers::activationLiftsFilter()
{
    cx::Program p;
    addSupplier(p, u"الأول"_s);
    addSupplier(p, u"الثاني"_s);
    db::TableObject& fourn = *p.dm().Fourn;
    // The filter is set before the window opens; opening the window shows both suppliers again.
    fourn.setFilter(u"[Fourn] = 'الثاني'"_s);
    fourn.setFiltered(true);
    QCOMPARE(fourn.RecordCount(), 1);
    SupplierWindow w;
    QCOMPARE(fourn.RecordCount(), 2);
    QCOMPARE(mx::gridNames(w.form->DBGrid2, u"Fourn"_s), (QStringList{u"الأول"_s, u"الثاني"_s}));
}

void TstSuppliers::windowFitsTheScreen()
{
    cx::Program p;
    addSupplier(p, u"مؤسسة النور"_s);
    // The three forms are built but not shown. Each size hint must fit within 1366 by 740, and a
    // failure reports the form's name and size.
    TForm27 suppliers;
    TForm36 book;
    TForm17 sheets;
    for (ui::Form* f : std::initializer_list<ui::Form*>{&suppliers, &book, &sheets}) {
        QVERIFY2(f->sizeHint().width() <= 1366 && f->sizeHint().height() <= 740,
                 qPrintable(f->objectName() + u' ' + QString::number(f->sizeHint().width()) + u'x' +
                            QString::number(f->sizeHint().height())));
        // A picture of the window, to look at.
        if (!qEnvironmentVariableIsEmpty("QASREL_KEEP_PAGES")) {
            f->resize(f->sizeHint());
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            f->grab().save(
                QDir(qEnvironmentVariable("QASREL_KEEP_PAGES")).filePath(f->objectName() + u".png"_s));
        }
    }
}

void TstSuppliers::taxRateBelowZeroRefused_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown"); // the rate as the refusal shows it
    // shown is the rate as the refusal quotes it, the same text as typed or pasted.
    QTest::newRow("-19 typed") << u"-19"_s << false << u"-19"_s;
    QTest::newRow("-19 pasted") << u"-19"_s << true << u"-19"_s;
    QTest::newRow("101 typed") << u"101"_s << false << u"101"_s;
}

// A new supplier's T.V.A. rate outside 0 to 100, typed or pasted: the save refuses it with its
// message and stores nothing, the supplier still open; 19 typed over it is then stored.
void TstSuppliers::taxRateBelowZeroRefused()
{
    QFETCH(QString, rate);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    cx::Program p;
    SupplierWindow w;
    TForm27* f = w.form;
    QTest::mouseClick(f->ToolButton9, Qt::LeftButton);
    type(f->DBEdit8, u"مؤسسة النور"_s);
    f->DBEdit9->setFocus();
    // Selecting all lets the typed or pasted rate replace whatever the box holds.
    f->DBEdit9->selectAll();
    if (pasted)
        QVERIFY(testui::pasteInto(f->DBEdit9, rate, u"Ctrl+V"_s));
    else
        type(f->DBEdit9, rate);
    // Emptied so that only the save's refusal is compared.
    p.boxes.clear();
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    // The refusal is built from the field's label, the allowed domain (0 to 100 with two decimals)
    // and the refused value.
    QCOMPARE(p.boxes.texts(),
             QStringList{given(u"outsideDomain"_s, u"رسم T.V.A %"_s,
                               given(u"domainNumber"_s, u"0"_s, u"100"_s, given(u"domainTwoDecimals"_s)), shown)});
    QCOMPARE(suppliers(p), QStringList());
    QVERIFY(f->ToolButton13->isEnabled()); // still open to be put right

    p.boxes.clear();
    f->DBEdit9->setFocus();
    f->DBEdit9->selectAll();
    type(f->DBEdit9, u"19"_s);
    QTest::mouseClick(f->ToolButton13, Qt::LeftButton);
    QCOMPARE(p.boxes.texts(), QStringList());
    QCOMPARE(suppliers(p), QStringList{u"[مؤسسة النور] "_s});
    // The single stored row has a T.V.A. of 19.
    db::TableReader r(p.conn(), u"Fourn"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toDouble(r.value(u"TVA"_s)), 19.0);
}

void TstSuppliers::refusedRateAskedOnClosing_data()
{
    QTest::addColumn<bool>("exitButton"); // "خروج", or the title bar's close box
    QTest::addColumn<QString>("answer");  // to the closing question
    // Six rows: each of the two ways of closing paired with each of the three answers, named like
    // "exit button, Oui".
    for (const bool exit : {true, false})
        for (const QString answer : {u"Oui"_s, u"Non"_s, u"Annuler"_s})
            QTest::newRow(qPrintable((exit ? u"exit button, "_s : u"close box, "_s) + answer)) << exit << answer;
}

// A stored supplier changed, only its T.V.A. typed as -19, then the window closed: the closing
// question comes first, whatever the refusal. Oui meets the refusal and keeps the window open in
// its change, the rate waiting selected in its box; Non drops it and closes, no refusal shown;
// Annuler stays with it. The stored rate never changes.
void TstSuppliers::refusedRateAskedOnClosing()
{
    QFETCH(bool, exitButton);
    QFETCH(QString, answer);
    cx::Program p;
    addSupplier(p, u"مؤسسة النور"_s);
    SupplierWindow w;
    TForm27* f = w.form;
    // ToolButton2 edits the current row, the only supplier.
    QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
    f->DBEdit9->setFocus();
    f->DBEdit9->selectAll();
    type(f->DBEdit9, u"-19"_s);
    p.boxes.clear();
    // The answer to the closing question is queued before the close.
    if (answer == u"Oui"_s)
        p.boxes.yes();
    else if (answer == u"Non"_s)
        p.boxes.no();
    else
        p.boxes.cancel();
    if (exitButton)
        QTest::mouseClick(f->BitBtn4, Qt::LeftButton);
    else
        f->close();
    QVERIFY(!p.boxes.texts().isEmpty());
    // Whatever the refusal, the closing question is the first message shown.
    QCOMPARE(p.boxes.texts().first(), given(u"unsavedEntry"_s));
    if (answer == u"Non"_s) {
        QCOMPARE(p.boxes.texts().size(), 1);
        QVERIFY(!f->isVisible());
    } else {
        QVERIFY(f->isVisible());
        QVERIFY(f->ToolButton13->isEnabled()); // still in its change
        QCOMPARE(f->DBEdit9->text(), u"-19"_s);
        // Oui adds the rate's refusal as a second message ending in "-19"; Annuler shows nothing
        // after the question.
        QCOMPARE(p.boxes.texts().size(), answer == u"Oui"_s ? 2 : 1);
        if (answer == u"Oui"_s) {
            QVERIFY(p.boxes.texts().at(1).endsWith(u"-19"_s));
            QVERIFY(f->DBEdit9->hasFocus());
            QCOMPARE(f->DBEdit9->selectedText(), u"-19"_s);
        }
        // The window is then left by answering Non, which asks once more and closes.
        p.boxes.clear();
        p.boxes.no();
        f->close();
        QCOMPARE(p.boxes.texts(), QStringList{given(u"unsavedEntry"_s)});
        QVERIFY(!f->isVisible());
    }
    // The stored rate is still the 0 written by addSupplier.
    db::TableReader r(p.conn(), u"Fourn"_s);
    QVERIFY(r.next());
    QCOMPARE(db::toDouble(r.value(u"TVA"_s)), 0.0);
}
