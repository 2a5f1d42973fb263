#pragma once
// The budget cover: the budget's title and its legal references (decrees and ministerial
// circulars), kept in the institution record and printed on the budget's cover.
#include "platform/ui/Form.h"

#include <memory>

class QLabel;

namespace Ui {
class TForm39;
}
namespace ui {
class DBMemo;
}

class TForm39 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm39(QWidget* parent = nullptr);
    ~TForm39() override;

    QLabel *Label1, *Label2;
    ui::DBMemo* DBMemo1; // Titre budjet
    ui::DBMemo* DBMemo2; // Article

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    std::unique_ptr<Ui::TForm39> form;
};

extern TForm39* Form39;
