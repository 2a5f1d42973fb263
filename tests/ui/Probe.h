#pragma once
// Test windows shared by the window layer's tests.
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace test {

// A window that counts its activation steps and can run a handler of its own.
class Probe : public ui::Form
{
public:
    explicit Probe(QString name = {})
    {
        setObjectName(name);
        resize(300, 200);
    }
    int activations = 0;
    std::function<void()> onActivate;
    bool allowClose = true;
    int closeSteps = 0;

    // Runs f as one of this window's handlers.
    void handler(const std::function<void()>& f) { ui::guarded(this, f); }

protected:
    void FormActivate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    bool FormCloseQuery() override { return allowClose; }
    void FormClose() override { ++closeSteps; }
};

// A window whose fields move on with Enter.
struct EntryWindow : Probe
{
    QLineEdit* edit1 = new QLineEdit(this);
    QLineEdit* edit2 = new QLineEdit(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QPushButton* button = new QPushButton(QStringLiteral("تسجيل"), this);
    QLineEdit* edit3 = new QLineEdit(this);
    QToolButton* tool = new QToolButton(this);
    EntryWindow()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(edit2), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(edit3), static_cast<QWidget*>(tool)})
            layout->addWidget(w);
    }
};

} // namespace test
