#include "platform/ui/Application.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStyle>
#include <QTranslator>
#include <vector>

namespace ui {

namespace {
// The platform's style, with password fields masked by "*".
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
};

std::vector<QPointer<QObject>>& owned()
{
    static std::vector<QPointer<QObject>> list;
    return list;
}
bool ending = false;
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
}

void Application::own(QObject* object)
{
    owned().push_back(object);
}

Form* Application::window(const QString& globalName)
{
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
    auto& list = owned();
    while (!list.empty()) {
        QPointer<QObject> o = list.back();
        list.pop_back();
        delete o.data();
    }
}

} // namespace ui
