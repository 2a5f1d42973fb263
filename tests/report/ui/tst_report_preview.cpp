// The preview window: navigation clamps to the document, zoom changes the sheet's size,
// and Report::showPreview goes through the installed preview.
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewDialog.h"
#include "platform/ui/Boxes.h"

#include <QComboBox>
#include <QDir>
#include <QPageSetupDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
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
};

QTEST_MAIN(TstReportPreview)
#include "tst_report_preview.moc"
