#pragma once
// The program's windows and data module, each created once in its fixed place.
#include <QString>
#include <functional>

namespace shell {

// Creates the sign-in and main windows and, calling `makeDataModule` in the data module's place
// (third), the data module, and binds the main window's report wrappers: what the sign-in
// window needs before it is shown. Queues the rest of the creation order, and the main window's
// entries after it (ui::Application::createLater): it runs once the event loop runs, or at once
// by ui::Application::finishCreation(). Tests that make a data module of their own per test
// pass nothing.
void createWindows(const std::function<void()>& makeDataModule = {});

// The data module in its place, as the program makes it: over `folder` (the program folder),
// owned by the application, its start messages shown in the program's boxes. The sign-in reads
// its tables through the connection, so the table objects are opened by the first steps of the
// creation order queued after it, once the sign-in window is shown.
void createDataModule(const QString& folder);

} // namespace shell
