#pragma once
// The application model: one global instance per window (and the data module), created
// once in a fixed order before the event loop, living until the program ends.
//
//   TForm23* Form23 = nullptr;                 // in the window's own Unit23.cpp
//   ui::Application::setup();                  // in main(), after QApplication
//   ui::Application::create(Form23);           // runs TForm23::FormCreate in the guard
//   ...
//   return ui::Application::exec(Form23);      // shows Form23 and runs the loop
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QObject>
#include <QPointer>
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

    // The window registry: the window whose global instance is named `globalName` ("Form18"),
    // made by create() (or any top-level window of that object name), or nullptr. A subsystem
    // reaches another subsystem's window this way, through the window base, never through
    // that window's header.
    static Form* window(const QString& globalName);

    // Shows the first window and runs the event loop until terminate(); then destroys the
    // instances, last created first.
    static int exec(Form* firstWindow);
    // Ends the program: the event loop stops once the running handler returns.
    static void terminate();
    static bool terminating();
    static void destroyAll();

private:
    static void own(QObject* object);
};

} // namespace ui
