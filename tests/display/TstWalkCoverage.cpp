// Every window of the program's registry (the creation order, as the program makes it) is walked
// by each of the five walks over the entry windows, or listed below with the reason the walk
// passes over it. A window added to the program, or a row taken out of a walk, fails this check
// until it is walked or given its reason; a reason left for a window now walked fails it too. A
// window marked "owed:" (the step applies to it, its row is not written yet) fails it as well.
#include "Suite.h"
#include "Twin.h"
#include "Walks.h"

#include "platform/ui/Application.h"

#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

enum Walk { Refusal = 1, Date = 2, Move = 4, Paste = 8, Correction = 16, Every = 31 };

struct Passed
{
    int walks;
    QString form;
    QString reason;
};

const QList<Passed>& passedOver()
{
    static const QList<Passed> table = {
        // Windows with nothing the bursar types that is stored.
        {Every, u"DataModule1"_s, u"the data module: no window"_s},
        {Every, u"Form1"_s, u"the main window: a tool bar and a menu, nothing typed"_s},
        {Every, u"Form23"_s, u"the sign-in: a password, typed at the start of every case"_s},
        {Every, u"Form6"_s, u"the identity block's access code: one hidden box, nothing stored"_s},
        {Every, u"Form22"_s, u"the password change: hidden boxes, nothing to read off the screen"_s},
        {Every, u"Form24"_s, u"the wiping of data: one hidden box, nothing stored"_s},
        {Every, u"Form30"_s, u"the institution record's help: text to read"_s},
        {Every, u"Form33"_s, u"the transfers' chooser: two buttons"_s},
        {Every, u"Form35"_s, u"the execution chart: a picture"_s},
        {Every, u"Form39"_s, u"the budget's cover: no box, no list, no grid"_s},
        {Every, u"Form45"_s, u"the restore from a copy: a file chosen, nothing typed"_s},
        {Every, u"Form46"_s, u"the employees to restore: ticked, nothing typed"_s},
        {Every, u"Form4"_s, u"the employee search: what is typed is searched for, never stored"_s},
        {Every, u"Form44"_s, u"the commitment register: an article picked to be shown, nothing stored"_s},
        {Every, u"Form34"_s, u"the budget execution: a date for its documents, figures shown"_s},
        {Every, u"Form17"_s, u"the cost-price sheets: the dates of a document, nothing stored"_s},

        // A refusal then a click elsewhere: a window with one box has no other box to click.
        {Refusal, u"Form19"_s, u"one box that takes typing: no other box to click in"_s},
        {Refusal, u"Form36"_s, u"one box (the member's name, searched for): its payments are typed in the grid"_s},
        {Refusal, u"Form15"_s, u"its boxes search the stock; its figures are typed in the grid"_s},
        {Refusal, u"Form41"_s, u"no box: its dates are typed in the grid (the paste walk)"_s},
        {Refusal, u"Form3"_s, u"nothing stored: the counts fill the transfer's deposit slip, printed, and take digits only"_s},
        {Refusal, u"Form5"_s, u"its boxes take any text to their column's length, its rates are picked from lists: "
                              u"nothing typed is refused"_s},
        {Refusal, u"Form8"_s, u"its one box searches by name, never stored; its marks are shown only (typed in the "
                              u"evaluation forms beside it)"_s},
        {Refusal, u"Form20"_s, u"nothing stored: its amounts fill the printed reconciliation, worked out as typed"_s},
        {Refusal, u"Form25"_s, u"nothing stored: its years fill the printed statement, the employee's row only read"_s},
        {Refusal, u"Form42"_s, u"nothing typed is refused: its boxes and lists take any name (printed in the minutes), "
                               u"its agenda, the one thing stored, any text"_s},

        // Tab through a date into a list: a window without both has no such road.
        {Date, u"Form3"_s, u"no date, no list"_s},
        {Date, u"Form19"_s, u"no date, no list"_s},
        {Date, u"Form20"_s, u"no date, no list"_s},
        {Date, u"Form29"_s, u"no date, no list"_s},
        {Date, u"Form37"_s, u"no date, no list"_s},
        {Date, u"Form38"_s, u"no date, no list"_s},
        {Date, u"Form41"_s, u"no date picker, no list: its dates are typed in the grid"_s},
        {Date, u"Form5"_s, u"no date"_s},
        {Date, u"Form8"_s, u"no date"_s},
        {Date, u"Form9"_s, u"no date"_s},
        {Date, u"Form10"_s, u"no date"_s},
        {Date, u"Form25"_s, u"no date"_s},
        {Date, u"Form27"_s, u"no date"_s},
        {Date, u"Form12"_s, u"no list"_s},
        {Date, u"Form31"_s, u"no list"_s},
        {Date, u"Form32"_s, u"no list"_s},
        {Date, u"Form36"_s, u"no list: its date chooses the month shown"_s},
        {Date, u"Form15"_s, u"its dates and lists choose what is searched for, nothing stored"_s},

        // A save, a move and a save: a window of one record, or none moved through by a button.
        {Move, u"Form3"_s, u"one count, no record to move to"_s},
        {Move, u"Form5"_s, u"one record, the institution"_s},
        {Move, u"Form19"_s, u"each transfer a new one: no record to move to"_s},
        {Move, u"Form16"_s, u"one day at a time, chosen by its date: no record to move to by a button"_s},
        {Move, u"Form36"_s, u"its payments typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form15"_s, u"its figures typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form29"_s, u"its figures typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form37"_s, u"its figures typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form38"_s, u"its figures typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form12"_s, u"its figures typed in the grid, row after row (the paste walk)"_s},
        {Move, u"Form41"_s, u"its dates typed in the grid, row after row"_s},
        {Move, u"Form42"_s, u"one set of minutes for the year"_s},
        {Move, u"Form18"_s, u"each revenue a new one: no record to move to"_s},
        {Move, u"Form31"_s, u"each transfer a new one: no record to move to"_s},
        {Move, u"Form32"_s, u"each transfer a new one: no record to move to"_s},
        {Move, u"Form20"_s, u"one statement of the account, no record to move to"_s},
        {Move, u"Form8"_s, u"nothing typed in it is stored: it moves through the employees for the evaluation forms "
                           u"beside it, whose marks are saved by their own button"_s},
        {Move, u"Form25"_s, u"nothing stored: one statement at a time, printed; its print refuses months computed "
                            u"for another employee"_s},

        // A paste into a grid: a window whose grids take no typing in place.
        {Paste, u"Form2"_s, u"its children's grid is pasted into by TstEmployeeFile::childPasted"_s},
        {Paste, u"Form3"_s, u"no grid"_s},
        {Paste, u"Form5"_s, u"no grid"_s},
        {Paste, u"Form19"_s, u"no grid"_s},
        {Paste, u"Form18"_s, u"no grid"_s},
        {Paste, u"Form42"_s, u"no grid"_s},
        {Paste, u"Form9"_s, u"no grid"_s},
        {Paste, u"Form10"_s, u"no grid"_s},
        {Paste, u"Form16"_s, u"its common table takes ticks by a click, no cell typed"_s},
        {Paste, u"Form13"_s, u"the voucher's lines typed in the boxes above them"_s},
        {Paste, u"Form14"_s, u"the voucher's lines typed in the boxes above them"_s},
        {Paste, u"Form20"_s, u"the operations listed, never typed in place"_s},
        {Paste, u"Form21"_s, u"the operations listed, changed in the boxes beside them"_s},
        {Paste, u"Form25"_s, u"the employees, chosen from, never typed in place"_s},
        {Paste, u"Form27"_s, u"the suppliers, chosen from, changed in the boxes beside them"_s},
        {Paste, u"Form28"_s, u"the orders listed, changed in the boxes beside them"_s},
        {Paste, u"Form43"_s, u"the rows listed, changed in the boxes beside them"_s},
        {Paste, u"Form7"_s, u"the employees, chosen from, never typed in place"_s},
        {Paste, u"Form8"_s, u"every column of its grid read only: the marks typed in the evaluation forms beside it"_s},

        // A refusal at a save, add or exit button, then the correction typed at once: a window
        // whose typing no button refuses.
        {Correction, u"Form3"_s, u"its counts refuse a letter as it is typed; its exit copies them, refusing nothing"_s},
        {Correction, u"Form5"_s, u"its boxes take any text to their column's length, its rates are picked from lists: "
                                 u"nothing typed is refused"_s},
        {Correction, u"Form42"_s, u"nothing typed is refused: its boxes and lists take any name, its agenda any text"_s},
        {Correction, u"Form8"_s, u"its one box searches by name, never stored; its marks are typed in the evaluation "
                                 u"forms beside it"_s},
        {Correction, u"Form20"_s, u"nothing stored: its amounts fill the printed reconciliation, worked out as typed"_s},
        {Correction, u"Form25"_s, u"nothing stored: its years fill the printed statement, the employee's row only read"_s},
        {Correction, u"Form36"_s, u"its payments are typed in the grid, refused at Enter and typed again there (the "
                                  u"refusal walk's grids)"_s},
        {Correction, u"Form7"_s, u"no save button: its mark and days are posted by the move to another employee (the "
                                 u"move walk), a refused one waiting in its box (the refusal walk)"_s},
        // Grids typed in place: a refused cell is refused at Enter, and the correction typed at
        // once lands in that cell (the refusal walk's grid rows, TstRefusals's meals and sub-lines).
        {Correction, u"Form11"_s, u"its corrected wages are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form12"_s, u"its amounts to collect are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form15"_s, u"its corrections are typed in the grid: refused at Enter, typed again there "
                                  u"(TstRefusals::stockCorrectionAsTyped)"_s},
        {Correction, u"Form29"_s, u"its credits are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form31"_s, u"its amounts are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form32"_s, u"its amounts are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form37"_s, u"its amounts are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form38"_s, u"its amounts are typed in the grid: refused at Enter, typed again there"_s},
        {Correction, u"Form41"_s, u"its dates are typed in the grid: refused at Enter, typed again there"_s},
    };
    return table;
}

} // namespace

void TstWalkCoverage::everyWindowWalkedOrListed()
{
    Twin::instance();
    const QStringList registry = ui::Application::instanceNames();
    QVERIFY2(registry.contains(u"Form16"_s), qPrintable(registry.join(u' ')));
    const QList<std::pair<Walk, QStringList>> walks = {{Refusal, refusalWalk()},
                                                        {Date, dateWalk()},
                                                        {Move, moveWalk()},
                                                        {Paste, pasteWalk()},
                                                        {Correction, correctionWalk()}};
    const QMap<Walk, QString> names = {{Refusal, u"a refusal then a click"_s},
                                       {Date, u"a date then a list"_s},
                                       {Move, u"a save, a move and a save"_s},
                                       {Paste, u"a paste into a grid"_s},
                                       {Correction, u"a refusal then the correction"_s}};
    QStringList wrong, owed;
    for (const auto& [walk, walked] : walks) {
        QStringList listed;
        for (const Passed& p : passedOver())
            if (p.walks & walk) {
                if (listed.contains(p.form))
                    wrong << names[walk] + u": "_s + p.form + u" listed twice"_s;
                listed << p.form;
            }
        for (const QString& form : registry) {
            if (!walked.contains(form) && !listed.contains(form))
                wrong << names[walk] + u": "_s + form + u" neither walked nor listed with its reason"_s;
            if (walked.contains(form) && listed.contains(form))
                wrong << names[walk] + u": "_s + form + u" walked, yet listed as passed over"_s;
        }
        // A window the step applies to that no row walks yet fails too, until its row is written.
        for (const Passed& p : passedOver())
            if ((p.walks & walk) && p.reason.startsWith(u"owed:"_s))
                owed << names[walk] + u": "_s + p.form + u" not walked yet ("_s + p.reason + u')';
        for (const QString& form : walked + listed)
            if (!registry.contains(form))
                wrong << names[walk] + u": "_s + form + u" is no window of the program"_s;
    }
    // (Each told on a line of its own: the test's failure message is cut short.)
    for (const QString& w : wrong + owed)
        qWarning().noquote() << w;
    QVERIFY2(wrong.isEmpty(), qPrintable(u"%1 windows neither walked nor rightly listed (above)"_s.arg(wrong.size())));
    QVERIFY2(owed.isEmpty(), qPrintable(u"%1 windows the walks owe (above)"_s.arg(owed.size())));
}
