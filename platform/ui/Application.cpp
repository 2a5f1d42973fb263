#include "platform/ui/Application.h"

#include "platform/ui/Activation.h"

#include <QApplication>
#include <vector>

namespace ui {

namespace {
std::vector<QPointer<QObject>>& owned()
{
    static std::vector<QPointer<QObject>> list;
    return list;
}
bool ending = false;
} // namespace

void Application::setup()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    Activation::instance().install();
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
