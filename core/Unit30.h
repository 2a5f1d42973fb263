#pragma once
// Help of the institution record: how the housing, post (south or distinction) and zone
// allowances behind its three boxes are computed. Read-only text.
#include "platform/ui/Form.h"

#include <memory>

class QPlainTextEdit;

namespace Ui {
class TForm30;
}

class TForm30 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm30(QWidget* parent = nullptr);
    ~TForm30() override;

    QPlainTextEdit* Memo1;

    static QString helpText();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm30> form;
};

extern TForm30* Form30;
