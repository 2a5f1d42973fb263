// The texts of the stock search, situation, corrections, annual accounts and minutes windows,
// and of the stock documents, the treasury statement, the daily cash report, the corrections
// lists, the year-end expenditure pages, the minutes and the transfer requests, compared with
// the texts given for them both ways, byte for byte: every given text is shown, and every text
// a window shows (every caption of a template that holds an elongation mark) is a given one, so
// a caption that lost an elongation mark or a blank is found here. Messages and the texts that
// code writes at print time are checked by the tests of their windows, in the boxes shown and
// the documents captured.
#include "Fixture.h"
#include "GivenTexts.h"



#include "platform/media/Sounds.h"
#include "platform/report/Template.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/ProgramData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every text a window shows in its controls.
QSet<QString> shownTexts(QWidget* window)
{
    QSet<QString> out{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : widgets) {
        // A date picker shows a date and its calendar's month and year, not a caption.
        bool inPicker = false;
        for (QWidget* p = w; p && !inPicker; p = p->parentWidget())
            inPicker = qobject_cast<QDateTimeEdit*>(p);
        if (inPicker)
            continue;
        if (!w->toolTip().isEmpty())
            out << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            out << c->placeholderText();
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        }
        if (auto* grid = qobject_cast<ui::DBGrid*>(w))
            for (int i = 0; i < grid->columnCount(); ++i)
                out << grid->column(i).title;
    }
    out.remove(QString());
    return out;
}

// Every text of a template's objects, table cells included, and its bands' filters.
void templateTexts(const std::vector<report::Object>& objects, QStringList& out)
{
    for (const report::Object& o : objects) {
        if (!o.text.isEmpty())
            out << o.text;
        templateTexts(o.cells, out);
    }
}

void templateTexts(const std::vector<report::Band>& bands, QStringList& out)
{
    for (const report::Band& band : bands) {
        if (!band.filter.isEmpty())
            out << band.filter;
        templateTexts(band.objects, out);
        templateTexts(band.children, out);
    }
}

QStringList templateTexts(const QString& file)
{
    const report::Template t = report::readTemplate(testdata::sourceDir() + u'/' + file);
    QStringList out;
    for (const report::Page& page : t.pages)
        templateTexts(page.bands, out);
    return out;
}

} // namespace

class TstTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void asGiven_data();
    void asGiven();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstTexts::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>();
}

void TstTexts::cleanupTestCase()
{
    windows.reset();
}

void TstTexts::asGiven_data()
{
    QTest::addColumn<int>("index");
    int i = 0;
    for (const giventexts::Texts& t : giventexts::all())
        QTest::newRow(qPrintable(t.where.join(u", "_s))) << i++;
}

void TstTexts::asGiven()
{
    QFETCH(int, index);
    const giventexts::Texts& t = giventexts::all()[size_t(index)];
    QStringList missing, unknown;
    if (t.kind == giventexts::Kind::Window) {
        QWidget* window = fixture::programWindow(t.where.first());
        QVERIFY(window);
        ui::BoxHook boxes;
        boxes.modalWindowsReturnAtOnce = true;
        media::SoundHook sounds(false);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSet<QString> shown = shownTexts(window);
        window->hide();
        for (const QString& text : t.whole)
            if (!shown.contains(text))
                missing << text;
        for (const QString& text : shown)
            if (!t.whole.contains(text) && !t.own.contains(text))
                unknown << text;
    } else {
        QStringList texts;
        for (const QString& file : t.where)
            texts << templateTexts(file);
        for (const QString& text : t.whole)
            if (!texts.contains(text))
                missing << text;
        for (const QString& text : t.within)
            if (!std::any_of(texts.cbegin(), texts.cend(), [&](const QString& s) { return s.contains(text); }))
                missing << text;
        // A caption drawn out with elongation marks is one of the given texts, or holds one.
        for (const QString& text : texts)
            if (text.contains(u'\u0640') && !t.whole.contains(text) && !t.own.contains(text) &&
                std::none_of(t.within.cbegin(), t.within.cend(), [&](const QString& part) { return text.contains(part); }))
                unknown << text;
    }
    unknown.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(u"not shown as given:\n  \""_s + missing.join(u"\"\n  \""_s) + u'"'));
    QVERIFY2(unknown.isEmpty(), qPrintable(u"shown but not given:\n  \""_s + unknown.join(u"\"\n  \""_s) + u'"'));
}

QTEST_MAIN(TstTexts)
#include "tst_texts.moc"
