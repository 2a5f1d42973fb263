/*
 * Keeps each denomination's amount and the grand total in step with the counts typed, and on exit
 * hands the whole count to the transfers window. A count edit runs countChanged, and the new line
 * amount it writes fires amountChanged, which rebuilds the total from every amount box.
 * BitBtn4Click then reads all counts at once and closes the window.
 */
#include "accounting/Unit3.h"

#include "ui_Unit3.h"

#include "accounting/DepositForm.h"
#include "accounting/Unit19.h"

#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"

#include <climits>

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm3>())
{
    form->setupUi(this);
    setObjectName(u"Form3"_s);
    Edit39 = form->Edit39, Edit40 = form->Edit40, Edit41 = form->Edit41, BitBtn4 = form->BitBtn4;
    keyPreview = true;
    enterMovesFocus = true;
    const auto& lines = accounting::denominations();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line i of denominations() fills counts[i] and amounts[i]; countChanged uses the same
        // index to take its face value, so the three sequences must stay in the same order.
        counts[i] = findChild<QLineEdit*>(QString::fromLatin1(lines[i].countField));
        amounts[i] = findChild<QLineEdit*>(QString::fromLatin1(lines[i].amountField));
        // A count is a whole number of notes or coins, one the amounts can hold.
        ui::countBox(counts[i], INT_MAX);
        const int line = int(i);
        ui::onEditChange(counts[i], this, [this, line] { countChanged(line); });
        ui::onEditChange(amounts[i], this, [this] { amountChanged(); });
    }
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TForm3::~TForm3() = default;

void TForm3::countChanged(int line)
{
    QLineEdit* count = counts[size_t(line)];
    // Emptying a count writes 0, which runs countChanged again with a readable text, so this pass
    // computes nothing.
    if (count->text().isEmpty()) {
        count->setText(u"0"_s); // changes it again
        return;
    }
    amounts[size_t(line)]->setText(accounting::lineAmount(count->text(), accounting::denominations()[size_t(line)].face));
}

void TForm3::amountChanged()
{
    QStringList texts;
    for (QLineEdit* a : amounts)
        texts << a->text();
    Edit39->setText(accounting::countTotal(texts));
}

void TForm3::BitBtn4Click()
{
    QStringList texts;
    for (QLineEdit* c : counts)
        texts << c->text();
    // Every count is read first: one that cannot be read stops here, nothing written.
    const accounting::CountedCash counted = accounting::countedCash(texts);
    Edit40->setText(counted.notes);
    Edit41->setText(counted.coins);
    // With Form19 null the count still fills the notes and coins boxes, and the window closes all
    // the same.
    if (Form19) {
        for (const auto& [cell, text] : counted.cells)
            Form19->frxReport1.setText(cell, text);
        Form19->Edit1->setText(Edit39->text());
        Form19->setCount(text::strToMoney(counted.total));
    }
    close();
}

void TForm3::FormClose()
{
    media::PlayCloseSound();
}
