#pragma once
// The five walks over the entry windows, and the windows each one walks (the forms of its rows):
// every window of the program's registry is walked by each, or listed in the one table of
// windows a walk passes over, with its reason (TstWalkCoverage).
#include <QStringList>

namespace display {

// A refusal then a click elsewhere (TstEntryWalk::refusalThenClick).
QStringList refusalWalk();
// Tab through a year-first date into a pick list with typing (TstEntryWalk::dateThenList).
QStringList dateWalk();
// A save, a move to the next record and a second save (TstEntryWalk::saveMoveSave).
QStringList moveWalk();
// A paste into every grid typed in place (TstGridPastes::pasted).
QStringList pasteWalk();
// A refusal at a save, add or exit button, then the correction typed at once and stored by the
// same button (TstRefusals::refusalThenCorrection).
QStringList correctionWalk();

class Person;
class Run;

// The certificate window opened on its first employee for January to March 2025, printed (the
// preview closed), its correction mode opened (in the twin too): its grid shows the lines.
void certificateToCorrect(Person& p, Run& run);
// The certificate printed, its preview closed.
void certificatePrinted(Person& p, Run& run);
// The Total of the certificate's n-th line as stored, with two decimals.
QString certificateLine(Run& run, int n);

} // namespace display
