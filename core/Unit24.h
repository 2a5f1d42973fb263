#pragma once
// Wiping data: ten buttons, each emptying one whole group of tables after a question.
#include "core/WipeJobs.h"

#include "platform/ui/Form.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TForm24;
}

class TForm24 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm24(QWidget* parent = nullptr);
    ~TForm24() override;

    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9, *BitBtn11,
        *BitBtn10;
    QPushButton* BitBtn5;   // close
    QLineEdit* Edit8;       // hidden, unused

    // The wipe of one button: its question, then the whole group.
    void wipeClick(core::WipeGroup group, const QString& question);
    void BitBtn5Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm24> form;
};

extern TForm24* Form24;

// Opens the wiping window modally (main window: ToolButton23, MenuItem53).
void showDataWipe();
