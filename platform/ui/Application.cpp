#include "platform/ui/Application.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"

#include "platform/sys/Files.h"

#include "platform/text/Bidi.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QTranslator>
#include <deque>
#include <utility>
#include <vector>

namespace ui {

namespace {
// The platform's style, with password fields masked by "*", and the values shown inside Arabic
// texts (dates, account and phone numbers, codes, amounts) drawn in their stored order: labels,
// buttons, combo boxes and their lists, grid cells and headings draw their texts with the values
// isolated left to right (text/Bidi.h). The controls keep their texts as stored.
class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled,
                                  text::isolateValues(text, painter->layoutDirection()), textRole);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
                QStyleOptionViewItem o(*item);
                o.text = text::isolateValues(o.text, o.direction);
                QProxyStyle::drawControl(element, &o, painter, widget);
                return;
            }
        } else if (element == CE_MenuItem) {   // also the list of a combo box
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem o(*item);
                o.text = text::isolateValues(o.text, o.direction);
                QProxyStyle::drawControl(element, &o, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

std::vector<QPointer<QObject>>& owned()
{
    static std::vector<QPointer<QObject>> list;
    return list;
}
bool ending = false;

// The creation order still to run, and the timer that runs its next step in a turn of the
// event loop (restarted after each step, so a box opened by a step never runs the next one).
struct CreationQueue
{
    std::deque<std::function<void()>> steps;
    std::vector<std::function<void()>> resets; // set the queued globals back to nullptr
    QTimer* timer = nullptr;
    int running = 0; // steps being run (a step may open a box, whose loop runs timers)
};

CreationQueue& creation()
{
    static CreationQueue queue;
    return queue;
}

void runNextStep();

void scheduleNextStep()
{
    CreationQueue& q = creation();
    if (q.steps.empty() || !qApp)
        return;
    if (!q.timer) {
        q.timer = new QTimer(qApp);
        q.timer->setSingleShot(true);
        q.timer->setInterval(0);
        QObject::connect(q.timer, &QTimer::timeout, qApp, [] { runNextStep(); });
    }
    q.timer->start();
}

// Qt's Arabic "Cancel" is the imperative "ألغِ", whose vowel mark is barely seen: the button of
// the page set-up, the print dialog and a progress dialog reads as a word cut short ("ألغ").
// The program names the action, as its file dialogs do.
class WholeButtonWords : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        static const char* const cancels[] = {"QPlatformTheme", "QWizard", "QProgressDialog"};
        for (const char* c : cancels)
            if (qstrcmp(context, c) == 0 && qstrcmp(source, "Cancel") == 0)
                return QStringLiteral("إلغاء");
        return {};
    }
};

void runNextStep()
{
    CreationQueue& q = creation();
    if (q.running || q.steps.empty())
        return;
    std::function<void()> step = std::move(q.steps.front());
    q.steps.pop_front();
    ++q.running;
    // An instance that cannot be made is reported like an error of its creation step, and
    // the order goes on.
    guarded(nullptr, step);
    --q.running;
    scheduleNextStep();
}
} // namespace

bool Application::loadQtTranslations()
{
    // Qt's own dialogs (files, printing, page set-up) speak Arabic, as the program does,
    // whatever the desktop's language.
    static QTranslator* qtArabic = nullptr;
    if (qtArabic)
        return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtArabic = t;
    QCoreApplication::installTranslator(new WholeButtonWords(qApp)); // asked before Qt's own
    return true;
}

void Application::setup()
{
    loadQtTranslations();
    if (!dynamic_cast<ProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    Activation::instance().install();
    installBoxRules();
    // A warning of the file helpers (a file saved whose folder the system did not confirm) is
    // shown once the step that saved has ended.
    sys::setWarningHandler([](const QString& text) {
        QTimer::singleShot(0, qApp, [text] { showMessage(text); });
    });
}

void Application::own(QObject* object)
{
    owned().push_back(object);
}

void Application::forgetOnDestroy(std::function<void()> reset)
{
    creation().resets.push_back(std::move(reset));
}

void Application::createLater(std::function<void()> step)
{
    creation().steps.push_back(std::move(step));
    if (!creation().running)
        scheduleNextStep();
}

void Application::finishCreation()
{
    CreationQueue& q = creation();
    if (q.running)
        return;
    while (!q.steps.empty())
        runNextStep();
    if (q.timer)
        q.timer->stop();
}

bool Application::creationPending()
{
    return !creation().steps.empty();
}

QStringList Application::instanceNames()
{
    QStringList names;
    for (const QPointer<QObject>& o : owned())
        if (o)
            names << o->objectName();
    return names;
}

Form* Application::window(const QString& globalName)
{
    finishCreation();
    for (const QPointer<QObject>& o : owned())
        if (auto* form = qobject_cast<Form*>(o.data()); form && form->objectName() == globalName)
            return form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form*>(w); form && form->objectName() == globalName)
            return form;
    return nullptr;
}

int Application::exec(Form* firstWindow)
{
    int code = 0;
    if (!ending) {
        if (firstWindow)
            firstWindow->show();
        if (!ending)
            code = QApplication::exec();
    }
    destroyAll();
    return code;
}

void Application::terminate()
{
    ending = true;
    QCoreApplication::exit(0);
}

bool Application::terminating()
{
    return ending;
}

void Application::destroyAll()
{
    creation().steps.clear();
    if (creation().timer)
        creation().timer->stop();
    auto& list = owned();
    while (!list.empty()) {
        QPointer<QObject> o = list.back();
        list.pop_back();
        delete o.data();
    }
    for (const auto& reset : std::exchange(creation().resets, {}))
        reset();
}

} // namespace ui
