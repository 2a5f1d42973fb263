/*
 * Builds the execution window and its two companions over a started program, with boxes, modal
 * windows and sounds hooked by the struct's members, and takes them down again. The constructor
 * points the global data module at the program's, registers a data set per table object name in
 * the shared registry and turns on document capture into a temporary folder before the three forms
 * are created. The destructor undoes this in reverse, forms first. lastDocument, texts and
 * findItem then read what the reports produced.
 */
#include "ExecWindows.h"

#include "budget/Unit34.h"
#include "budget/Unit35.h"
#include "budget/Unit44.h"

#include "platform/report/TableObjectDataSet.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace execfx {

Windows::Windows(budgetfx::Program& program) : p(program)
{
    DataModule1 = &p.dm();
    // QASREL_KEEP_CAPTURES=1 keeps the captured PDFs and window pictures for a look.
    if (qEnvironmentVariableIsSet("QASREL_KEEP_CAPTURES")) {
        captures.setAutoRemove(false);
        qInfo("captures in %s", qPrintable(captures.path()));
    }
    // A name with no table object yields nullptr instead of a data set.
    report::buildStandardWrappers(registry, [this](const QString& name) -> std::unique_ptr<report::DataSet> {
        db::TableObject* t = p.dm().tableObject(name);
        return t ? std::make_unique<report::TableObjectDataSet>(*t) : nullptr;
    });
    report::DataSetRegistry::setShared(&registry);
    report::Capture::enable(captures.path());
    // The forms come last, once the data module, the shared registry and capture are in place.
    Form34 = new TForm34;
    Form35 = new TForm35;
    Form44 = new TForm44;
}

Windows::~Windows()
{
    // Every form is hidden before any is deleted, in reverse order of creation, and the globals
    // are then nulled so no deleted form is left behind them.
    for (ui::Form* f : std::initializer_list<ui::Form*>{Form44, Form35, Form34})
        f->hide();
    delete Form44;
    delete Form35;
    delete Form34;
    Form44 = nullptr;
    Form35 = nullptr;
    Form34 = nullptr;
    // Capture and the shared registry are switched off only after the forms that used them are
    // gone.
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
}

void Windows::open()
{
    Form34->show();
    QVERIFY(QTest::qWaitForWindowActive(Form34));
}

void Windows::comeBack(QWidget* companion)
{
    // A click on the companion, then on the execution window's heading.
    QTest::mouseClick(companion, Qt::LeftButton, {}, QPoint(5, 5));
    // The click on Label1 brings the execution window back to the front, so its activation runs
    // again.
    QTest::mouseClick(Form34->Label1, Qt::LeftButton);
    QCoreApplication::processEvents();
}

const report::CapturedDocument& lastDocument()
{
    // Precondition: at least one document has been captured, since back() on an empty list is
    // undefined.
    return report::Capture::documents().back();
}

QStringList texts(const report::Document& d, const QString& name)
{
    QStringList out;
    // Sheets are walked in order and items in their sheet order, so the list follows the printed
    // order.
    for (const report::Sheet& s : d.sheets)
        for (const report::Item& it : s.items)
            if (it.kind == report::Item::Text && it.name == name)
                out << it.text;
    return out;
}

const report::Item* findItem(const report::Document& d, const QString& name)
{
    // Unlike texts, any item kind matches, and the first match in sheet order wins.
    for (const report::Sheet& s : d.sheets)
        for (const report::Item& it : s.items)
            if (it.name == name)
                return &it;
    return nullptr;
}

} // namespace execfx
