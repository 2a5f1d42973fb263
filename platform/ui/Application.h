#pragma once
// The application model: one global instance per window (and the data module), created
// once in a fixed order, living until the program ends.
//
//   TForm23* Form23 = nullptr;                 // in the window's own Unit23.cpp
//   ui::Application::setup();                  // in main(), after QApplication
//   ui::Application::create(Form23);           // runs TForm23::FormCreate in the guard
//   ui::Application::createLater(Form42);      // the rest of the order, once the loop runs
//   ...
//   return ui::Application::exec(Form23);      // shows Form23 and runs the loop
//
// What the first window needs is created before it is shown; the rest of the order is
// queued and created after it is on the screen, one instance per turn of the event loop, so
// that typing in it never waits for more than one creation. Before any other window is shown
// (Form::showModal, Form::showBeside) or looked up (window()), the queue is finished at once,
// in its order: no window is shown or reached before every instance of the order exists.
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <type_traits>

namespace ui {

class Application
{
public:
    // Right to left, Qt's dialogs in Arabic, no quit on last window closed (the program ends
    // explicitly), activation tracking and key rules.
    static void setup();
    // Installs Qt's Arabic translations (done by setup()); false when they are not installed.
    static bool loadQtTranslations();

    // Creates the one instance of T into `global`; a window's creation step runs at once,
    // in the guard: an error is shown and creation goes on.
    template <class T>
    static T* create(T*& global)
    {
        global = new T();
        own(global);
        if constexpr (std::is_base_of_v<Form, T>) {
            Form* form = global;
            guarded(form, [form] { form->FormCreate(); });
        }
        return global;
    }

    // Queues create(global) after every step queued before it. `global` must outlive the
    // queue (a global instance); it stays nullptr until its turn.
    template <class T>
    static void createLater(T*& global)
    {
        forgetOnDestroy([&global] { global = nullptr; });
        createLater(std::function<void()>([&global] { create(global); }));
    }
    // Queues a step of the creation order (e.g. work that needs every window made).
    static void createLater(std::function<void()> step);
    // Runs every queued step now, in order. Does nothing inside a step: an instance being
    // created reaches only those made before it.
    static void finishCreation();
    // True while steps of the creation order wait.
    static bool creationPending();
    // The object names of the instances made by create(), in the order they were made.
    static QStringList instanceNames();

    // The window registry: the window whose global instance is named `globalName` ("Form18"),
    // made by create() (or any top-level window of that object name), or nullptr. A subsystem
    // reaches another subsystem's window this way, through the window base, never through
    // that window's header. The creation order is finished first.
    static Form* window(const QString& globalName);

    // Shows the first window and runs the event loop until terminate(); then destroys the
    // instances, last created first.
    static int exec(Form* firstWindow);
    // Ends the program: the event loop stops once the running handler returns.
    static void terminate();
    static bool terminating();
    // Drops the steps still queued and destroys the instances, last created first; the
    // globals given to createLater() are set back to nullptr.
    static void destroyAll();

private:
    static void own(QObject* object);
    static void forgetOnDestroy(std::function<void()> reset);
};

} // namespace ui
