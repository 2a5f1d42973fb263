// The baseline of the start-up benchmark: a Qt program that shows one window and ends once it
// is shown.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Qasrel"));
    window.resize(420, 220);
    window.show();
    QTimer::singleShot(0, [&] {
        std::puts(window.isVisible() ? "shown" : "not shown");
        app.quit();
    });
    return app.exec();
}
