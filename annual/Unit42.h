#pragma once
// The council minutes: the meeting's date, hour and cycle, the members present, the agenda
// (Raport of the institution record) and the printed extract of the minutes.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace Ui {
class TForm42;
}

namespace ui {
class DatePicker;
class DBMemo;
} // namespace ui

class TForm42 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm42(QWidget* parent = nullptr);
    ~TForm42() override;

    ui::DatePicker* DateTimePicker1; // the meeting's date
    QTimeEdit* DateTimePicker2;      // its hour, 24-hour
    QComboBox* ComboBox12;           // the cycle
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8,
        *ComboBox9;
    QLineEdit *Edit1, *Edit2, *Edit3;
    ui::DBMemo* DBMemo1; // Raport of Etablissement
    QPushButton *BitBtn4, *BitBtn3;

    report::Report frxReport1;

    void BitBtn4Click(); // print
    // The member lists from the staff (each employee once), each box keeping its text.
    void fillMemberLists();

protected:
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* event) override;

private:
    void saveAgenda();
    std::array<QComboBox*, 9> memberLists() const;

    std::unique_ptr<Ui::TForm42> form;
};

extern TForm42* Form42;
