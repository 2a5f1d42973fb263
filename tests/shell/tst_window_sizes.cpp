// Every window the program makes fits an ordinary laptop screen of 1366 x 768 with its title
// bar on it, shows its whole title there, and shows all of its controls. The windows are those of the creation order, taken
// as the program makes them (a window added to the order is checked with no change here), and
// the download progress window, made for each transfer; each is opened offscreen over a
// program folder, as the program opens it.
#include "Fixture.h"

#include "shell/UnitDownloadProgress.h"


#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScrollingNotice.h"

#include "tests/common/ModalWindows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a 1366 x 768 screen leaves a window: less a desktop panel, the title bar and the
// window's borders.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kPanel = 32;
constexpr int kTitleBar = 30;
constexpr int kBorder = 1;
const QSize kRoom(kScreenWidth - 2 * kBorder, kScreenHeight - kPanel - kTitleBar - 2 * kBorder);

QString sizeText(const QSize& s)
{
    return QString::number(s.width()) + u'x' + QString::number(s.height());
}

// A label that a scrolling notice moves across its strip: out of its parent by design.
bool isScrollingNotice(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) &&
           w->findChild<ui::ScrollingNotice*>(QString(), Qt::FindDirectChildrenOnly);
}

// Visible controls placed outside their parent's area (cut off), outside scroll areas, whose
// contents scroll.
QStringList cutControls(QWidget* parent)
{
    QStringList out;
    if (qobject_cast<QAbstractScrollArea*>(parent))
        return out;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(parent))
            continue;
        if (!isScrollingNotice(child) && !parent->rect().contains(child->geometry()))
            out << child->objectName() + u' ' + sizeText(child->size()) + u" in "_s + parent->objectName();
        out << cutControls(child);
    }
    return out;
}

} // namespace

class TstWindowSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowFits_data();
    void everyWindowFits();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstWindowSizes::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>();
    DownloadProgressForm = new TDownloadProgressForm();
}

void TstWindowSizes::cleanupTestCase()
{
    delete DownloadProgressForm;
    DownloadProgressForm = nullptr;
    windows.reset();
}

void TstWindowSizes::everyWindowFits_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = fixture::programWindowNames();
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
    QVERIFY(names.size() >= 10);
}

void TstWindowSizes::everyWindowFits()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QSize size = window->frameGeometry().size();
    QVERIFY2(size.width() <= kRoom.width() && size.height() <= kRoom.height(),
             qPrintable(name + u' ' + sizeText(size) + u" does not fit in "_s + sizeText(kRoom)));
    if (window->layout()) {
        const QSize least = window->minimumSizeHint();
        QVERIFY2(
            size.width() >= least.width() && size.height() >= least.height(),
            qPrintable(name + u' ' + sizeText(size) + u" is smaller than its layout's "_s + sizeText(least)));
    }
    // The whole title in the title bar, beside the window manager's icon and buttons.
    QVERIFY2(size.width() >= ui::titleBarWidth(window->windowTitle()),
             qPrintable(name + u" \""_s + window->windowTitle() + u"\" needs "_s +
                        QString::number(ui::titleBarWidth(window->windowTitle())) + u", has "_s +
                        QString::number(size.width())));
    const QStringList cut = cutControls(window);
    QVERIFY2(cut.isEmpty(), qPrintable(name + u": "_s + cut.join(u", "_s)));
    // QASREL_WINDOW_SHOTS=<folder> keeps a picture of each window there, to look at.
    if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty())
        window->grab().save(shots + u'/' + name + u".png"_s);
    window->hide();
}

QTEST_MAIN(TstWindowSizes)
#include "tst_window_sizes.moc"
