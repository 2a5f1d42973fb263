#pragma once
// Scripted series of steps through both voucher windows, as a bursar takes them: new vouchers
// (their header saved once or twice), lines added, changed and deleted with good figures and
// bad ones (0, below 0, a third decimal, typed or pasted, in the quantity or the price), vouchers
// deleted after their goods were issued, modes finished and cancelled, moves and switches between
// the windows. After every step the file must keep its rules (broken()): each article's stock
// is its quantity carried over at 31 December plus its entries less its exits (plus what
// corrections typed into the stock itself added), never below 0, with two decimals; every line
// above 0 with two decimals, every price above 0; no two vouchers of a kind share a number, no
// line is left without its voucher, and every entry voucher names a supplier of the file.
#include "VoucherFixture.h"

#include <QRandomGenerator>
#include <QString>
#include <map>

class TVoucherForm;

namespace fx {

class VoucherSeries
{
public:
    // The program started anew with three articles carried over at 31 December, the entry
    // window shown.
    explicit VoucherSeries(quint32 seed);

    // One step through the voucher window shown; returns what it did.
    QString voucherStep();
    // What the file says against the rules; empty when they hold.
    QString broken();

    // The voucher window shown, shown again (after another window), or closed.
    TVoucherForm& window();
    void showVouchers();
    void closeVouchers();

    Program& program;
    QRandomGenerator random;
    // The name the entry vouchers are made out to; other steps may rename the supplier.
    QString supplier;
    // What the corrections typed into the stock itself added to each article.
    std::map<QString, double> corrections;

private:
    bool inMode();
    QString designation();
    QString quantity();
    int gridRows();
    // The mode of the window left with its finish button, so that the grid takes the lines.
    void finishMode();
    // A figure typed or pasted into the focused box: good most of the time, else one the
    // rules refuse. Says what it put.
    QString putFigure(const QString& good, bool price);

    bool entry = true;
};

} // namespace fx
