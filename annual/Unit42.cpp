/*
 * Prints the council minutes. FormActivate sets today's date, keeps the chosen hour, binds the
 * agenda memo and refills the nine member lists from the staff. BitBtn4Click posts the agenda,
 * gathers the date, hour, cycle, director and members into a MinutesInput, writes its cells into
 * frxReport1 and previews it. FormKeyPress turns Enter into a move to the next control everywhere
 * except in the agenda memo.
 */
#include "annual/Unit42.h"

#include "ui_Unit42.h"

#include "annual/AnnualAccounts.h"
#include "annual/Minutes.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

TForm42* Form42 = nullptr;

// Registers the report resources whichever report window is built first.
void initAnnualResources(); // Unit12.cpp

TForm42::TForm42(QWidget* parent)
    : ui::Form(parent), frxReport1((initAnnualResources(), u":/annual/Unit42_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm42>())
{
    form->setupUi(this);
    setObjectName(u"Form42"_s);
    DateTimePicker1 = form->DateTimePicker1, DateTimePicker2 = form->DateTimePicker2;
    ComboBox12 = form->ComboBox12;
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2, ComboBox3 = form->ComboBox3;
    ComboBox4 = form->ComboBox4, ComboBox5 = form->ComboBox5, ComboBox6 = form->ComboBox6;
    ComboBox7 = form->ComboBox7, ComboBox8 = form->ComboBox8, ComboBox9 = form->ComboBox9;
    Edit1 = form->Edit1, Edit2 = form->Edit2, Edit3 = form->Edit3;
    DBMemo1 = form->DBMemo1;
    BitBtn4 = form->BitBtn4, BitBtn3 = form->BitBtn3;
    DateTimePicker1->setDisplayFormat(u"yyyy-MMM-dd"_s);
    DateTimePicker2->setTime(QTime(22, 24));
    // "ثانوي" is shown but not chosen: the council stays that of a middle school until a cycle
    // is picked from the list.
    ComboBox12->setPlaceholderText(u"ثانوي"_s);
    // With no index, in.secondary stays false until the first entry of the list is picked.
    ComboBox12->setCurrentIndex(-1);
    for (QComboBox* box : memberLists())
        box->setCurrentText(QString());
    DBMemo1->setDataField(u"Raport"_s);
    keyPreview = true;
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

TForm42::~TForm42() = default;

std::array<QComboBox*, 9> TForm42::memberLists() const
{
    return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5,
            ComboBox6, ComboBox7, ComboBox8, ComboBox9};
}

void TForm42::FormActivate()
{
    media::PlayOpenSound();
    DateTimePicker1->setDate(text::today());
    // Only the date moves to today; the hour already chosen is kept.
    DateTimePicker2->setDateTime(QDateTime(text::today(), DateTimePicker2->time()));
    DBMemo1->setDataSource(DataModule1->DataSource5);
    fillMemberLists();
}

void TForm42::fillMemberLists()
{
    // Read apart from the shared employee cursor, in its current filter and order.
    QStringList names;
    // Each name is Nom and Prénom joined by one space, read row by row.
    for (db::ViewReader r(*DataModule1->ADOTable1); r.next();)
        names << db::toText(r.value(u"Nom"_s)) + u" "_s + db::toText(r.value(u"Prénom"_s));
    for (QComboBox* box : memberLists()) {
        const QString shown = box->currentText();
        box->clear();
        box->addItems(names);
        // addItems would select the first name, so the index is cleared before the earlier text is
        // put back.
        box->setCurrentIndex(-1);
        box->setCurrentText(shown);
    }
}

void TForm42::saveAgenda()
{
    db::TableObject& t = *DataModule1->ADOTable5;
    // Only a row in edit with changes is posted; otherwise nothing is written.
    if (t.Editing() && t.Modified())
        t.Post();
}

void TForm42::BitBtn4Click()
{
    saveAgenda();
    annual::MinutesInput in;
    in.date = DateTimePicker1->date();
    in.time = DateTimePicker2->time();
    // Only the first entry of the cycle list counts as secondary.
    in.secondary = ComboBox12->currentIndex() == 0;
    in.director = DataModule1->ADOTable5->FieldByName(u"Nom_ordonat"_s)->AsString();
    // The position in this list, not the widget's number, decides which entry of the minutes a
    // name fills: ComboBox3 comes first, and the three edits are placed among the boxes.
    in.members = {ComboBox3->currentText(),
                  ComboBox1->currentText(),
                  ComboBox2->currentText(),
                  ComboBox5->currentText(),
                  ComboBox6->currentText(),
                  ComboBox4->currentText(),
                  ComboBox7->currentText(),
                  ComboBox8->currentText(),
                  Edit1->text(),
                  Edit3->text(),
                  ComboBox9->currentText(),
                  Edit2->text()};
    // The report's earlier fill state is reset before the new cells are written, and its time is
    // set to today's date with the current clock time.
    frxReport1.resetCodeFilled();
    annual::writeCells(frxReport1, annual::minutesCells(in));
    frxReport1.setNow(QDateTime(text::today(), QTime::currentTime()));
    frxReport1.showPreview();
}

void TForm42::FormClose()
{
    media::PlayCloseSound();
}

bool TForm42::FormKeyPress(QKeyEvent* event)
{
    // Enter stays a line break in the agenda.
    QWidget* at = focusWidget();
    if (at && (at == DBMemo1 || DBMemo1->isAncestorOf(at)))
        return false;
    // EnterKeyNext handles Enter for every other control.
    return EnterKeyNext(event);
}
