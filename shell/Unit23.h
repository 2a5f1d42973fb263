#pragma once
// The sign-in window, the application's main window: connection indicator and version,
// the job-title refresh and the opening sound on each activation, the password check.
// Closing it ends the program; after a successful sign-in it stays hidden for the run.
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace media {
class Animate;
}
namespace Ui {
class TForm23;
}

// The connection indicator of the sign-in and main windows, set once from the system's
// internet state: "متصــــل   " green with "Wifi6.avi", or "غير متصل  " red with "No_Wifi2.avi".
void ShowConnectionState(QLabel* panel, media::Animate* animate);

class TForm23 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

    // The update road's start (the update client fills it): called last in the creation step;
    // it may connect BitBtn4 and start the start-up version check.
    static std::function<void(TForm23&)> updateRoad;

    // Sign-in with the text of Edit1 (BitBtn1, Enter in Edit1).
    void TrySignIn();
    // Job titles of the main database from the update database when the count is not 76.
    void RefreshJobTitles();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;
    QLabel* Label8;
    QGroupBox* GroupBox2;
    QPushButton* BitBtn4;
    QLabel* Panel1;
    media::Animate* Animate1;

protected:
    void FormCreate() override;
    void FormActivate() override;

private:
    std::unique_ptr<Ui::TForm23> form;
};

extern TForm23* Form23;
