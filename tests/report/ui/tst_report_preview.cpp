// The preview window: navigation clamps to the document, zoom changes the sheet's size,
// and Report::showPreview goes through the installed preview.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Schema.h"
#include "platform/db/TableObject.h"
#include "platform/report/Report.h"
#include "platform/report/TableObjectDataSet.h"
#include "platform/report/ui/PreviewDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "tests/common/SmallDisk.h"

#include <QComboBox>
#include <QDir>
#include <QPageSetupDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace report;

class TstReportPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigationAndZoom()
    {
        Document d;
        d.name = u"Doc"_s;
        for (int i = 0; i < 3; ++i) {
            Sheet s;
            s.number = i + 1;
            s.landscape = i == 1;
            if (s.landscape)
                std::swap(s.widthMm, s.heightMm);
            d.sheets.push_back(s);
        }
        Item marker;
        marker.text = u"مجموع الفصل"_s;
        d.sheets[1].items.push_back(marker);
        report::ui::PreviewDialog dlg(d, {});
        QCOMPARE(dlg.sheet(), 0);
        dlg.showSheet(5);
        QCOMPARE(dlg.sheet(), 2);
        dlg.showSheet(-1);
        QCOMPARE(dlg.sheet(), 0);
        QWidget* view = dlg.findChild<QScrollArea*>()->widget();
        dlg.setZoom(1.0);
        const QSize portrait = view->size();
        dlg.showSheet(1);   // the landscape sheet is shown wider than tall
        QVERIFY(view->width() > view->height());
        dlg.showSheet(0);
        dlg.setZoom(2.0);
        QCOMPARE(dlg.zoom(), 2.0);
        QVERIFY(qAbs(view->width() - 2 * portrait.width()) <= 1);
        QVERIFY(dlg.find(u"الفصل"_s));
        QCOMPARE(dlg.sheet(), 1);
        QVERIFY(dlg.find(u"الفصل"_s));   // wraps round to the same sheet
        QCOMPARE(dlg.sheet(), 1);
        QVERIFY(!dlg.find(u"غير موجود"_s));
        // The outline lists every sheet and follows the shown one; choosing an entry shows it.
        auto* outline = dlg.findChild<QListWidget*>();
        QCOMPARE(outline->count(), 3);
        QCOMPARE(outline->currentRow(), 1);
        outline->setCurrentRow(2);
        QCOMPARE(dlg.sheet(), 2);
        // Each entry is its page number alone.
        QStringList entries;
        for (int i = 0; i < outline->count(); ++i)
            entries << outline->item(i)->text();
        QCOMPARE(entries, (QStringList{ u"1"_s, u"2"_s, u"3"_s }));
        QCOMPARE(dlg.cutNoticeText(), QString());
    }

    // A text the document could not draw whole is named above the sheets, never printed cut
    // without notice.
    void textsDrawnCutAreNoticed()
    {
        Document d;
        d.name = u"Doc"_s;
        d.sheets.resize(1);
        d.cut << u"Memo16: رقم الحساب : 0079 - Banque"_s;
        report::ui::PreviewDialog dlg(d, {});
        dlg.show();
        QCOMPARE(dlg.cutNoticeText(), u"نصوص لا تتسع لها خاناتها فتطبع ناقصة: Memo16: رقم الحساب : 0079 - Banque"_s);
    }

    // The preview opens inside the screen's available area, room kept for its title bar and
    // borders, and shows the page's whole width, on a large screen as on a small one.
    void opensOnTheScreenShowingThePageWidth()
    {
        Document d;
        d.name = u"Doc"_s;
        d.sheets.resize(2);
        std::swap(d.sheets[1].widthMm, d.sheets[1].heightMm);   // a landscape sheet
        d.sheets[1].landscape = true;
        QWidget opener;
        opener.setGeometry(0, 0, 1366, 768);   // the bursar's main window, the whole screen
        report::ui::PreviewDialog dlg(d, {}, &opener);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect area = dlg.screen()->availableGeometry();
        const QRect withFrame = dlg.geometry().adjusted(-report::ui::PreviewDialog::kFrameSide, -report::ui::PreviewDialog::kFrameTop,
                                                        report::ui::PreviewDialog::kFrameSide, report::ui::PreviewDialog::kFrameSide);
        QVERIFY2(area.contains(withFrame), qPrintable(u"%1,%2 %3x%4 in %5,%6 %7x%8"_s.arg(dlg.x()).arg(dlg.y()).arg(dlg.width()).arg(dlg.height()).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
        auto* scroll = dlg.findChild<QScrollArea*>();
        for (int sheet : {0, 1}) {
            dlg.showSheet(sheet);
            QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        }
        // At a chosen zoom wider than the window, the page scrolls.
        dlg.setZoom(2.0);
        QVERIFY(scroll->widget()->width() > scroll->viewport()->width());
    }

    // The PDF is proposed under the document's title in the user's Documents folder.
    void exportProposesTheTitleInDocuments()
    {
        const QString xml = uR"(<report version="1" name="PaySlip" title="كشف الراتب"><page name="Page1">
          <band kind="ReportTitle" name="ReportTitle1" height="20"><text name="Memo1" width="100" height="20">نص</text></band>
          </page></report>)"_s;
        Report r(parseTemplate(xml.toUtf8(), u"slip.xml"_s));
        const Document doc = r.prepare();
        QCOMPARE(doc.title, u"كشف الراتب"_s);
        ::ui::BoxHook boxes;
        boxes.cancel();
        report::ui::PreviewDialog dlg(doc, {});
        QPushButton* exportButton = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == u"تصدير PDF"_s)
                exportButton = b;
        QVERIFY(exportButton);
        exportButton->click();
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().kind, ::ui::BoxKind::SaveFile);
        QCOMPARE(boxes.shown().first().text, QDir(::ui::documentsFolder()).filePath(u"كشف الراتب.pdf"_s));
    }

    // An export the disk cannot hold is told with its cause, and leaves no file behind.
    void exportOnAFullDiskSaysSo()
    {
        smalldisk::SmallDisk disk(2 * 1024 * 1024);
        if (!disk.ready())
            QSKIP("a small disk needs root here");
        Document d;
        d.name = u"Doc"_s;
        Item line;
        line.text = u"مجموع الفصل"_s;
        d.sheets.push_back(Sheet{});
        d.sheets.front().items.push_back(line);
        disk.leaveFree(1024);
        ::ui::BoxHook boxes;
        boxes.file(disk.filePath(u"كشف.pdf"_s));
        report::ui::PreviewDialog dlg(d, {});
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == u"تصدير PDF"_s)
                b->click();
        QCOMPARE(boxes.shown().size(), 2);
        QCOMPARE(boxes.shown().at(1).kind, ::ui::BoxKind::Error);
        QCOMPARE(boxes.shown().at(1).text.section(u'\n', 0, 0),
                 u"القرص ممتلئ: لم يتم الحفظ. حرر مساحة على القرص ثم أعد المحاولة."_s);
        disk.release();
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The page set-up measures in millimetres, also on a desktop that measures in inches.
    void pageSetupInMillimetres()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Document d;
        d.sheets.push_back(Sheet{});
        report::ui::PreviewDialog dlg(d, {});
        QPushButton* setup = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == u"إعداد الصفحة"_s)
                setup = b;
        QVERIFY(setup);
        int shown = -1, millimetres = -2;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* units = dialog->findChild<QComboBox*>(u"unitCombo"_s)) {
                shown = units->currentIndex();
                millimetres = units->findData(QVariant::fromValue(QPageLayout::Millimeter));
            }
            dialog->reject();
        });
        setup->click();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown, millimetres);
    }

    // On a 1366 x 768 screen, in the program's Arabic: the page set-up's buttons name their
    // action in whole words, none cut, the dialog on the screen.
    void pageSetupButtonsWhole()
    {
        QVERIFY2(::ui::Application::loadQtTranslations(), "Qt's Arabic translations are not installed");
        Document d;
        d.sheets.push_back(Sheet{});
        report::ui::PreviewDialog dlg(d, {});
        QPushButton* setup = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == u"إعداد الصفحة"_s)
                setup = b;
        QVERIFY(setup);
        QStringList texts, cut;
        QRect frame, screen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (!b->isVisible())
                    continue;
                const QString text = QString(b->text()).remove(u'&');
                texts << text;
                if (b->width() < b->fontMetrics().horizontalAdvance(text) + 8)
                    cut << text;
            }
            frame = dialog->frameGeometry();
            screen = dialog->screen()->geometry();
            if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty())
                dialog->grab().save(shots + u"/page-setup.png"_s);
            dialog->reject();
        });
        setup->click();
        QCOMPARE(screen.size(), QSize(1366, 768));
        QVERIFY2(texts.contains(u"إلغاء"_s), qPrintable(texts.join(u", "_s)));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
        QVERIFY(screen.contains(frame));
    }

    void showPreviewIsModalAndReturns()
    {
        const QString xml = uR"(<report version="1" name="One"><page name="Page1">
          <band kind="ReportTitle" name="ReportTitle1" height="20"><text name="Memo1" width="100" height="20">نص</text></band>
          </page></report>)"_s;
        Report r(parseTemplate(xml.toUtf8(), u"one.xml"_s));
        bool closed = false;
        r.onPreviewClosed([&] { closed = true; });
        report::ui::installPreview();
        // Close the modal preview as soon as it shows.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->accept();
        });
        r.showPreview();
        QVERIFY(closed);
    }

    // A document printed over the table a grid shows: the grid keeps its current row and its
    // place, and the table stands again on that row, also when the preview lays it out again.
    void gridKeepsItsRowAndPlaceAcrossAPreview()
    {
        QTemporaryDir dir;
        db::Connection conn;
        conn.open(dir.filePath(u"stock.db"_s), u"k3y"_s, db::Connection::Mode::Create);
        db::TableDef def;
        def.name = u"Stock"_s;
        def.hiddenKey = true;
        db::FieldDef name;
        name.name = u"Désignation"_s;
        name.size = 50;
        db::FieldDef quantity;
        quantity.name = u"Quantite"_s;
        quantity.type = db::FieldType::Double;
        def.fields = {name, quantity};
        for (const QString& sql : db::createTableSql(def))
            conn.exec(sql);
        for (int i = 1; i <= 200; ++i)
            conn.exec(
                u"INSERT INTO \"Stock\" (\"Désignation\", \"Quantite\") VALUES ('مادة %1', %1)"_s.arg(i));
        db::TableObject stock;
        stock.setConnection(&conn);
        stock.setTableDef(def);
        stock.Open();
        db::DataSource source;
        source.setDataSet(&stock);

        ::ui::DBGrid grid;
        grid.setDataSource(&source);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        stock.setRecNo(120);
        QCOMPARE(grid.currentIndex().row(), 119);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() - 3);
        const int place = grid.verticalScrollBar()->value();
        int followed = 0;
        connect(&source, &db::DataSource::rowMoved, &grid, [&] { ++followed; });

        const QString xml = uR"(<report version="1" name="List"><page name="Page1">
          <band kind="MasterData" name="MasterData1" dataset="frxDBDataset17" height="20">
            <text name="Memo1" width="300" height="20">[frxDBDataset17."Désignation"]</text>
          </band>
          <band kind="ReportSummary" name="ReportSummary1" height="20">
            <text name="Memo2" width="100" height="20">[SUM(&lt;frxDBDataset17."Quantite"&gt;, MasterData1)]</text>
          </band></page></report>)"_s;
        Report r(parseTemplate(xml.toUtf8(), u"list.xml"_s));
        TableObjectDataSet rows(stock);
        r.setDataSet(u"frxDBDataset17"_s, &rows);
        bool shown = false;
        report::ui::installPreview();
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                    shown = true;
                    d->accept();
                }
        });
        r.showPreview();
        QVERIFY(shown);
        // The walk went to the last row and back without the grid being told to follow it.
        QCOMPARE(followed, 1);
        QCOMPARE(stock.RecNo(), 120);
        QVERIFY(!stock.Eof());
        QCOMPARE(grid.currentIndex().row(), 119);
        QCOMPARE(grid.verticalScrollBar()->value(), place);

        // Laid out again (a PDF, the preview's page set-up): the same.
        const Document again = r.prepare();
        QCOMPARE(again.sheets.back().items.back().text, u"20100"_s);
        QCOMPARE(stock.RecNo(), 120);
        QCOMPARE(grid.currentIndex().row(), 119);
        QCOMPARE(grid.verticalScrollBar()->value(), place);
    }
};

QTEST_MAIN(TstReportPreview)
#include "tst_report_preview.moc"
