/*
 * Sets up and tears down the desk the window tests run against. The constructor opens the books
 * with zero openings, lets the registry reach the data module's table objects, turns document
 * capture on into a temporary folder, and creates the windows. The destructor deletes the windows,
 * then switches capture and the shared registry off. The free helpers drive widgets as a user
 * would, read texts from captured sheets, check the captured documents and copy the last PDF out.
 */
#include "Desk.h"

#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit20.h"
#include "accounting/Unit21.h"
#include "accounting/Unit3.h"
#include "accounting/Unit43.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace desk {

Desk::Desk()
{
    books.opening(0, 0);
    testdocs::shareTableObjects(registry, [this]() -> TDataModule1& { return books.dm(); });
    // Capture is switched off in the destructor body, which runs before the member folder is
    // removed, so nothing is written into a folder that is gone.
    report::Capture::enable(captures.path());
    // In the program's creation order.
    Form3 = new TForm3;
    Form21 = new TForm21;
    Form18 = new TForm18;
    Form19 = new TForm19;
    Form20 = new TForm20;
    Form43 = new TForm43;
}

Desk::~Desk()
{
    // The companions first: they may have been shown beside the situation window.
    delete Form43;
    Form43 = nullptr;
    delete Form20;
    Form20 = nullptr;
    delete Form19;
    Form19 = nullptr;
    delete Form21;
    Form21 = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Form18;
    Form18 = nullptr;
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
}

void checkCapturedDocuments()
{
    for (const report::CapturedDocument& doc : report::Capture::documents()) {
        QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
        // The 10 is the millimetre margin that every captured page must keep.
        QVERIFY2(doc.outsideMargins(10).isEmpty(), qPrintable(doc.outsideMargins(10).join(u'\n')));
    }
}

void pick(QComboBox* box, const QString& item)
{
    const int i = box->findText(item);
    Q_ASSERT(i >= 0);
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so it is emitted here to run the handlers that a
    // choice made in the list would run.
    Q_EMIT box->activated(i);
}

void pasteWithKeys(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void pasteThroughContextMenu(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    bool pasted = false;
    // The choice is made once the menu is up, from the event loop (the menu's own, when it
    // runs one).
    QMetaObject::invokeMethod(
        box,
        [&pasted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;

            // The menu's entry that names the paste key.
            const QString key = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            // Paste is found by its entry text, which ends in a tab and the platform's paste
            // shortcut, rather than by a fixed label.
            for (QAction* action : menu->actions())
                if (action->text().endsWith(key) && action->isEnabled()) {
                    action->trigger();
                    pasted = true;
                }
            menu->close();
        },
        Qt::QueuedConnection);
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    // When the menu runs its own loop, sendEvent returns only after the queued lambda has
    // triggered Paste and closed the menu.
    QApplication::sendEvent(box, &event);
    // This keeps processing events until the lambda has run, which covers a menu that opens
    // without a loop of its own.
    QTRY_VERIFY2(pasted, "no Paste in the box's context menu");
}

QStringList textsOf(const SheetTexts& sheet, const QString& name)
{
    QStringList out;
    // Every text with that name is kept, duplicates included, in dump order.
    for (const auto& [n, t] : sheet)
        if (n == name)
            out << t;
    return out;
}

QStringList allTexts(const SheetTexts& sheet)
{
    QStringList out;
    for (const auto& [n, t] : sheet)
        out << t;
    return out;
}

void keepPdf(const QString& name)
{
    const QString folder = qEnvironmentVariable("QASREL_SCREENSHOTS");
    if (folder.isEmpty() || report::Capture::documents().empty())
        return;
    const QString to = folder + u'/' + name + u".pdf"_s;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(to);
    QFile::copy(report::Capture::documents().back().pdfPath, to);
}

} // namespace desk
