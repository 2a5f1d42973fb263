#pragma once
// The institution record: the one row of Etablissement that heads every document, with the
// payroll's allowance settings. The identity fields stay locked until the access code is given
// (Form6) and lock again on a save and whenever the window closes.
#include "platform/ui/Form.h"

#include <QStringList>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class TForm5;
}

namespace ui {
class DBEdit;
}

class TForm5 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // Identity block (Panel15).
    ui::DBEdit *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8;
    // Other details (Panel31).
    ui::DBEdit *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit15, *DBEdit12, *DBEdit17, *DBEdit13, *DBEdit1,
        *DBEdit14, *DBEdit16;
    QComboBox* ComboBox3;   // housing allowance amount (Prime_Log)
    QComboBox* ComboBox1;   // zone allowance rate (Prime_Zon)
    QComboBox* ComboBox2;   // south or distinction allowance rate (Prime_Sud)
    QPushButton* BitBtn2;   // save
    QPushButton* BitBtn3;   // close
    QPushButton* BitBtn4;   // help
    QPushButton* BitBtn1;   // unlock
    QFrame *Panel15, *Panel31;
    QLabel *Panel10, *Panel13;

    static const QStringList& housingItems();
    static const QStringList& zoneItems();
    static const QStringList& southItems();

    // Called by the access-code window once the code is right.
    void unlockIdentity();
    bool identityLocked() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void lockIdentity();
    void bindData();

    std::unique_ptr<Ui::TForm5> form;
};

extern TForm5* Form5;

// Opens the institution record modally (main window: ToolButton5, MenuItem40).
void showInstitutionRecord();
