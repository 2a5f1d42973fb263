// The count panel of the canteen day window: each change of a count runs its class's count
// routine, which sets the class total; a change of a total sets the total fed, the class cost
// and, for the guest classes, their day-list row; a change of a cost sets the credit. Programmatic
// changes run the same routines, so the figures follow through the chain. The tariffs shown are
// the picked day's: as saved for a saved day, the tariff table's otherwise.
#include "stock/Unit16.h"

#include "stock/CanteenCommonTable.h"
#include "stock/CanteenSave.h"

#include "core/data/Schema.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

void TForm16::wireCountPanel()
{
    for (int k = 1; k <= kClassCount; ++k) {
        for (Meal meal : kMeals) {
            // A count is a whole number of meals, as the day keeps it: a letter or a sign is
            // refused where it is typed or pasted, never left in the box for the routines.
            const QString column = (meal == Meal::Breakfast ? u"Petit_déj_"_s
                                    : meal == Meal::Lunch   ? u"Déjener_"_s
                                                            : u"Diner_"_s) +
                                   QString::number(k);
            ui::countBox(edit(countField(k, meal)), coredata::schema::field(u"Efective"_s, column));
            ui::onEditChange(edit(countField(k, meal)), this, [this, k] { classCountChange(k); });
        }
        ui::onEditChange(edit(totalField(k)), this, [this, k] { classTotalChange(k); });
        ui::onEditChange(edit(costField(k)), this, [this] { costChange(); });
        ui::on(changeButton(k), &QPushButton::clicked, this, [this, k] { tariffChangeClick(k); });
        ui::on(storeButton(k), &QPushButton::clicked, this, [this, k] { tariffStoreClick(k); });
    }
    // These tariff fields run a count routine when they change (the total fed follows).
    const std::pair<QLineEdit*, int> bound[] = {{Edit14, 2}, {Edit19, 2}, {Edit15, 3},
                                                {Edit20, 3}, {Edit16, 4}, {Edit21, 4}};
    for (const auto& [field, k] : bound)
        ui::onEditChange(field, this, [this, k = k] { classCountChange(k); });
    ui::on(Edit13, &QLineEdit::returnPressed, this, [this] { tariffStoreClick(1); });
}

void TForm16::zeroCounts()
{
    for (Meal meal : {Meal::Lunch, Meal::Breakfast, Meal::Dinner})
        for (int k = 1; k <= kClassCount; ++k)
            edit(countField(k, meal))->setText(u"0"_s);
}

void TForm16::setCounts(const std::array<ClassCounts, kClassCount>& counts)
{
    for (Meal meal : {Meal::Lunch, Meal::Breakfast, Meal::Dinner})
        for (int k = 1; k <= kClassCount; ++k) {
            const ClassCounts& c = counts[size_t(k - 1)];
            const qint64 n = meal == Meal::Breakfast ? c.breakfast : meal == Meal::Lunch ? c.lunch : c.dinner;
            edit(countField(k, meal))->setText(text::intToStr(n));
        }
}

void TForm16::addToCount(const QString& field, qint64 delta)
{
    QLineEdit* e = edit(field);
    e->setText(text::intToStr(readCount(e->text()) + delta));
}

void TForm16::applyCounts(const std::vector<CountChange>& changes)
{
    for (const CountChange& c : changes)
        addToCount(countField(c.classK, c.meal), c.delta);
}

text::Currency TForm16::tariffOf(int k) const
{
    // A tariff that is no tariff prices nothing: it waits in its field, selected, to be mended.
    return ui::readBox(edit(tariffField(k)), readTariff);
}

void TForm16::classCountChange(int k)
{
    QLineEdit* b = edit(countField(k, Meal::Breakfast));
    QLineEdit* l = edit(countField(k, Meal::Lunch));
    QLineEdit* d = edit(countField(k, Meal::Dinner));
    for (QLineEdit* e : {b, l, d})
        if (e->text().isEmpty())
            e->setText(u"0"_s);
    const qint64 total = classTotal(readCount(b->text()), readCount(l->text()), readCount(d->text()));
    edit(totalField(k))->setText(text::intToStr(total));
    updateTotalFed();
}

void TForm16::updateTotalFed()
{
    std::array<qint64, kClassCount> totals{};
    for (int k = 1; k <= kClassCount; ++k)
        totals[size_t(k - 1)] = readCount(edit(totalField(k))->text());
    Edit11->setText(text::intToStr(totalFed(totals)));
}

void TForm16::classTotalChange(int k)
{
    updateTotalFed();
    const qint64 total = readCount(edit(totalField(k))->text());
    const text::Currency tariff = tariffOf(k);
    edit(costField(k))->setText(costText(k, total, tariff));
    if (!isGuestClass(k))
        return;
    const GuestRow change = guestRowFor(total, readCount(edit(countField(k, Meal::Breakfast))->text()),
                                        readCount(edit(countField(k, Meal::Lunch))->text()),
                                        readCount(edit(countField(k, Meal::Dinner))->text()));
    TDataModule1& dm = *DataModule1;
    keepGuestRow(*dm.ADOconnection1, k, change, tariff, shownDay);
    dm.Table_com->Close();
    dm.Table_com->Open();
}

void TForm16::costChange()
{
    std::array<QString, kClassCount> costs;
    for (int k = 1; k <= kClassCount; ++k)
        costs[size_t(k - 1)] = edit(costField(k))->text();
    Edit23->setText(creditText(costs));
}

void TForm16::loadTariffs(const std::optional<SavedDay>& saved)
{
    db::TableObject& prices = *DataModule1->Prix_table_com;
    prices.Close();
    prices.Open();
    tariffsComplete = prices.RecordCount() >= kClassCount;
    prices.First();
    for (int k = 1; k <= kClassCount; ++k) {
        QLineEdit* field = edit(tariffField(k));
        // A saved day keeps the prices it was saved at; a tariff changed since counts from the
        // days saved after it.
        if (saved && saved->tariffs[size_t(k - 1)]) {
            field->setText(tariffText(*saved->tariffs[size_t(k - 1)]));
            continue;
        }
        if (k > prices.RecordCount()) {
            field->setText(tariffText(text::Currency()));
            continue;
        }
        prices.setRecNo(k);
        field->setText(tariffText(prices.FieldByName(u"Montant"_s)->AsCurrency()));
    }
    prices.First();
}

void TForm16::showDay()
{
    const std::optional<SavedDay> saved = readSavedDay(*DataModule1->ADOconnection1, shownDay);
    loadTariffs(saved);
    RebuildDayTable();
    showSavedDay(saved);
}

void TForm16::tariffChangeClick(int k)
{
    QLineEdit* field = edit(tariffField(k));
    field->setEnabled(true);
    field->setFocus();
}

void TForm16::tariffStoreClick(int k)
{
    QLineEdit* field = edit(tariffField(k));
    const text::Currency tariff = ui::readBox(field, readTariff);
    db::TableObject& prices = *DataModule1->Prix_table_com;
    if (prices.RecordCount() < k)
        throw text::Error(incompleteTariffsNotice());
    prices.setRecNo(k);
    prices.Edit();
    prices.FieldByName(u"Montant"_s)->setAsCurrency(tariff);
    prices.Post();
    field->setText(tariffText(prices.FieldByName(u"Montant"_s)->AsCurrency()));
    field->setEnabled(false);
    updateTotalFed();
}
