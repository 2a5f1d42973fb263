#pragma once
// Arshivo's only window: archives the working database under a name the user gives,
// restores an archive copy over it (after keeping the safety copy) and restarts Qasrel.
#include "platform/ui/Form.h"

#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace arshivo {

namespace Ui {
class TForm1;
}

class TForm1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The folder of the working database, the archive folder and Qasrel's program file:
    // the program folder unless a test chose another.
    QString programDir;

    QPushButton* Button1 = nullptr; // archive
    QPushButton* Button2 = nullptr; // restore
    QPushButton* BitBtn3 = nullptr; // exit and restart Qasrel
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr; // last archive name, then the countdown
    QTimer* Timer1 = nullptr; // archive bar, 50 ms
    QTimer* Timer2 = nullptr; // restore bar, 50 ms
    QTimer* Timer3 = nullptr; // countdown, 500 ms

    bool Archiving = false;
    bool Restoring = false;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void Button1Click();
    void Button2Click();
    void BitBtn3Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    bool countdownShown() const;

    std::unique_ptr<Ui::TForm1> form;
    bool firstActivation = true;
    bool endedByExitButton = false;
    // What the last restore told of values read as empty: said with its success.
    QString restoreNotice;
};

// The one instance, created by main().
extern TForm1* Form1;

} // namespace arshivo
