#pragma once
// Message boxes, questions, input boxes and file dialogs, with their fixed titles and
// buttons. Every one goes through this file, so a test can script the answers and read the
// texts (BoxHook) without any modal loop running.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace ui {

// Title of notices and of the standard error box: the program file's name without its
// extension, letters after the first in lower case ("Qasrel"; "Arshivo" in Arshivo).
QString programName();
void setProgramName(const QString& name);

// Notice: program name / "OK".
void showMessage(const QString& text);
// Input warning: "Confirmer" / a single "&Oui".
void showWarning(const QString& text);
// Question: "Confirmer" / "&Oui" "&Non"; true on Yes; closing the box answers No.
bool askYesNo(const QString& text);
// The same question where Yes destroys data (a deletion, a wipe, a transfer or closing that
// cannot be undone): "&Non" is the default button, so Enter answers No.
bool askDestructive(const QString& text);
// Information question: "Informations" / "&Oui" "&Non"; true on Yes.
bool askInformation(const QString& text);
// What becomes of an entry not yet saved when its window closes: "Confirmer" / "&Oui" (save,
// the default button) "&Non" (drop) "Annuler" (stay); closing the box stays. A test's
// scripted answers: yes() or enter() saves, no() drops, cancel() stays.
enum class UnsavedEntry { Save, Drop, Stay };
UnsavedEntry askUnsavedEntry(const QString& text);
// Input box: caption, prompt, default; "OK" / "Annuler"; Cancel returns the default.
QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
// Open-file dialog; `filter` in Qt's form ("Images (*.png *.jpg)"); empty when cancelled.
// `directory` is created when missing; a file named in `hidden` is neither listed nor
// returned (a typed name of it counts as cancelled).
QString openFileDialog(const QString& caption, const QString& directory, const QString& filter,
                       const QStringList& hidden = {});
// Save-file dialog for a document: opens in the user's Documents folder (created when
// missing) proposing `proposedName`; empty when cancelled.
QString saveFileDialog(const QString& caption, const QString& proposedName, const QString& filter);
// The user's Documents folder, created when missing.
QString documentsFolder();
// The dialog the two functions above show: Qt's own widgets (in the program's language, not
// the desktop's), right to left. For tests of its texts.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                            const QString& filter, bool save);
// Ctrl+Delete in a data grid: "Confirmer" / "&Oui" "&Non".
bool confirmDeleteRow();
// The standard error box: program name / "OK", the error's own text.
void showErrorBox(const QString& message);

enum class BoxKind { Notice, Warning, Question, InformationQuestion, Error, Input, OpenFile, SaveFile };

// The boxes as the functions above show them (for tests of their look): each is at least as
// wide as its whole title in a window manager's title bar, with its buttons at their full
// size. A message box takes Notice, Warning, Question, InformationQuestion or Error.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, BoxKind kind, const QString& text,
                                            bool defaultNo = false);
std::unique_ptr<QInputDialog> makeInputDialog(QWidget* parent, const QString& caption, const QString& prompt,
                                              const QString& defaultValue);
// The width a window needs for its whole title in a title bar, the window manager's icon and
// buttons included.
int titleBarWidth(const QString& title);

struct ShownBox
{
    BoxKind kind;
    QString title;
    QString text;          // the message, or the prompt of an input box
    QStringList buttons;
    QString defaultValue;  // input box default; file dialog filter
    QString result;        // input text or file name returned; "Oui"/"Non" for questions
    QString defaultButton = {}; // the button Enter presses
    QStringList hidden = {};    // files a file dialog does not offer
};

// Test hook: while one exists, boxes are not shown but recorded, and questions, input boxes
// and file dialogs take their answers from its queue, in order. Notices, warnings and error
// boxes take no answer. With nothing queued a question answers No, an input box returns its
// default and a file dialog returns "" (counted in unscripted()).
class BoxHook
{
public:
    BoxHook();
    ~BoxHook();
    BoxHook(const BoxHook&) = delete;
    BoxHook& operator=(const BoxHook&) = delete;
    static BoxHook* current();

    BoxHook& yes();
    BoxHook& no();
    BoxHook& enter();                       // a question answered by Enter: its default button
    BoxHook& input(const QString& text);
    BoxHook& cancel();                      // input box or file dialog cancelled
    // The next input box is shown for real, modal, for the test to type or paste into and to
    // answer with its keys; what it returns is recorded.
    BoxHook& showInput();
    BoxHook& file(const QString& path);

    const QList<ShownBox>& shown() const { return boxes; }
    QStringList texts() const;
    void clear() { boxes.clear(); }
    int pending() const { return int(answers.size()); }
    int unscripted() const { return missing; }

    // Called as each box is "shown" (after it is recorded, before it returns).
    std::function<void(const ShownBox&)> onShown;

    // Used by the boxes.
    struct Answer
    {
        enum Kind { Yes, No, Text, Cancel, Enter, Shown } kind;
        QString text;
    };
    bool take(Answer& answer);
    void record(const ShownBox& box);
    void countMissing() { ++missing; }

private:
    QList<Answer> answers;
    QList<ShownBox> boxes;
    int missing = 0;
    BoxHook* previous = nullptr;
};

} // namespace ui
