#pragma once
// Restore from an archive copy: the reconciliation state, the year-end stock and, through
// Form46, chosen employees.
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QPushButton;

namespace Ui {
class TForm45;
}

class TForm45 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm45(QWidget* parent = nullptr);
    ~TForm45() override;

    QCheckBox* CheckBox1;   // reconciliation state
    QCheckBox* CheckBox2;   // remaining stock
    QCheckBox* CheckBox3;   // employees
    QPushButton* BitBtn1;   // restore
    QPushButton* BitBtn3;   // close

    static QString failedConnectionMessage();
    static QString copiedMessage();

    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm45> form;
};

extern TForm45* Form45;

// Opens the restore window modally (main window: ToolButton20).
void showArchiveRestore();
