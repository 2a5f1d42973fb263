/*
 * Shows the program's message boxes, questions, input boxes and file dialogs, or records them when
 * a BoxHook is alive. Each public function first checks the global `hook`. With a hook, it takes
 * the next scripted answer, records a ShownBox describing the box and returns that answer without
 * any modal loop. Without one, it builds the Qt widget through makeMessageBox, makeInputDialog or
 * makeFileDialog, parents it to the active window and runs it modally inside a BoxScope. Hooks
 * nest: each BoxHook saves the one before it and restores it when destroyed.
 */
#include "platform/ui/Boxes.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"

#include "platform/text/Bidi.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace ui {

namespace {
// The innermost live BoxHook, or null when boxes are shown for real; it is set and restored only
// by BoxHook's constructor and destructor.
BoxHook* hook = nullptr;
// Empty until setProgramName is called; while empty, programName derives the name from the
// executable.
QString customName;

const QString kOk = QStringLiteral("OK");
const QString kYes = QStringLiteral("&Oui");
const QString kNo = QStringLiteral("&Non");
const QString kCancel = QStringLiteral("Annuler");
const QString kConfirm = QStringLiteral("Confirmer");
const QString kInformation = QStringLiteral("Informations");

// The room a window manager's title bar takes besides the caption: the window's icon, the
// close, minimise and maximise buttons and their spacing.
constexpr int kTitleBarDecorations = 150;
// An input box is never narrower than this: the typed value has room to be read.
constexpr int kInputBoxWidth = 400;

// The active window, so each box opens over whatever window the user is working in.
QWidget* boxParent()
{
    return Activation::active();
}

struct BoxLook
{
    QMessageBox::Icon icon;
    QString title;
    // lookOf keeps this order, and makeMessageBox relies on it to give the roles: with two buttons
    // the first gets YesRole and the second NoRole, with one it gets AcceptRole.
    QStringList buttons;    // the first accepts (Yes or OK), the second answers No
};

// Kinds outside the message-box kinds (Notice, Input, file dialogs) fall to the default: no icon,
// the program name and a single OK.
BoxLook lookOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning:
        return {QMessageBox::Warning, kConfirm, {kYes}};
    case BoxKind::Error:
        return {QMessageBox::Critical, programName(), {kOk}};
    case BoxKind::Question:
        return {QMessageBox::Question, kConfirm, {kYes, kNo}};
    case BoxKind::InformationQuestion:
        return {QMessageBox::Information, kInformation, {kYes, kNo}};
    default:
        return {QMessageBox::NoIcon, programName(), {kOk}};
    }
}

// One-button box (notice, warning, error).
void oneButton(BoxKind kind, const QString& text)
{
    // Nothing is taken from the answer queue, since a one-button box has nothing to choose.
    if (hook) {
        const BoxLook look = lookOf(kind);
        hook->record({kind, look.title, text, look.buttons, {}, {}});
        return;
    }
    BoxScope scope;
    makeMessageBox(boxParent(), kind, text)->exec();
}

bool yesNo(BoxKind kind, const QString& text, bool defaultNo = false)
{
    const QString defaultButton = defaultNo ? kNo : kYes;
    if (hook) {
        // An empty queue leaves this No in place and counts the box as unscripted.
        BoxHook::Answer a{BoxHook::Answer::No, {}};
        if (!hook->take(a))
            hook->countMissing();
        // Enter presses whichever button is the default. For askDestructive, whose default is No,
        // a scripted enter() therefore gives false and records "Non", while askYesNo with enter()
        // gives true.
        const bool yes = a.kind == BoxHook::Answer::Yes || (a.kind == BoxHook::Answer::Enter && !defaultNo);
        ShownBox shown{kind, lookOf(kind).title, text, {kYes, kNo}, {}, yes ? QStringLiteral("Oui") : QStringLiteral("Non")};
        shown.defaultButton = defaultButton;
        hook->record(shown);
        return yes;
    }
    BoxScope scope;
    const auto box = makeMessageBox(boxParent(), kind, text, defaultNo);
    box->exec();
    // A box closed without any button clicked, or answered with the No button, returns false.
    return box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

// A proposed file name never names a folder: "/" and "\\" in a document's title become "-".
QString fileNameOf(QString proposed)
{
    // For example, "Invoice 3/2024" becomes "Invoice 3-2024", so the name cannot reach into a
    // subfolder of the Documents folder.
    for (QChar& c : proposed)
        if (c == u'/' || c == u'\\')
            c = u'-';
    return proposed;
}

bool samePath(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist. In that case both sides are
    // compared by absolute path, so a file that has not been created yet can still match.
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Leaves out of a file dialog's list the files it must not offer.
class HiddenFiles : public QSortFilterProxyModel
{
public:
    HiddenFiles(const QStringList& hidden, QObject* parent) : QSortFilterProxyModel(parent), hidden(hidden) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // A source model that is not a file system model cannot give paths, so every row of it is
        // kept.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QString path = files->filePath(files->index(row, 0, parent));
        for (const QString& h : hidden)
            if (samePath(path, h))
                return false;
        return true;
    }

private:
    QStringList hidden;
};

QString fileDialog(BoxKind kind, const QString& caption, const QString& directory, const QString& filter,
                   const QStringList& hidden)
{
    // The folder is created before the hook check, so it is made even under a test hook.
    if (!directory.isEmpty() && kind == BoxKind::OpenFile)
        QDir().mkpath(directory);
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::Cancel, {}};
        if (!hook->take(a))
            hook->countMissing();
        // Only a Text answer (input() or file()) names a file. Cancel, any other kind and an empty
        // queue all give "".
        QString value = a.kind == BoxHook::Answer::Text ? a.text : QString();
        // A scripted path naming a hidden file is treated as cancelled, as a typed name of it
        // would be in the real dialog.
        for (const QString& h : hidden)
            if (!value.isEmpty() && samePath(value, h))
                value.clear();
        ShownBox shown{kind, caption, directory, {}, filter, value};
        shown.hidden = hidden;
        hook->record(shown);
        return value;
    }
    BoxScope scope;
    const auto dialog = makeFileDialog(boxParent(), caption, directory, filter, kind == BoxKind::SaveFile);
    if (!hidden.isEmpty())
        dialog->setProxyModel(new HiddenFiles(hidden, dialog.get()));
    // The proxy only keeps hidden files out of the list; a name typed into the field still has to
    // be checked against `hidden` after the dialog closes.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog->selectedFiles().first();
    for (const QString& h : hidden)
        if (samePath(chosen, h))
            return {};
    return chosen;
}
} // namespace

QString programName()
{
    if (!customName.isEmpty())
        return customName;
    // The name comes from the executable's base name, with only the letters after the first
    // lowered: "MYAPP" becomes "Myapp", while a first letter already in lower case stays as it is.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}

void setProgramName(const QString& name)
{
    customName = name;
}

void showMessage(const QString& text)
{
    oneButton(BoxKind::Notice, text);
}

void showWarning(const QString& text)
{
    oneButton(BoxKind::Warning, text);
}

void showErrorBox(const QString& message)
{
    oneButton(BoxKind::Error, message);
}

bool askYesNo(const QString& text)
{
    return yesNo(BoxKind::Question, text);
}

bool askDestructive(const QString& text)
{
    // Passing defaultNo makes No the default button, so pressing Enter refuses.
    return yesNo(BoxKind::Question, text, true);
}

bool askInformation(const QString& text)
{
    return yesNo(BoxKind::InformationQuestion, text);
}

UnsavedEntry askUnsavedEntry(const QString& text)
{
    const QStringList buttons{kYes, kNo, kCancel};
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::No, {}};
        if (!hook->take(a))
            hook->countMissing();
        // Yes or Enter saves, because Yes is the default button, and Cancel stays. No, a Text
        // answer and an empty queue all drop the entry.
        const UnsavedEntry answer = a.kind == BoxHook::Answer::Yes || a.kind == BoxHook::Answer::Enter ? UnsavedEntry::Save
                                    : a.kind == BoxHook::Answer::Cancel                                 ? UnsavedEntry::Stay
                                                                                                        : UnsavedEntry::Drop;
        // Indexed by the UnsavedEntry value, so this array's order must follow Save, Drop, Stay.
        const QString said[] = {QStringLiteral("Oui"), QStringLiteral("Non"), kCancel};
        ShownBox shown{BoxKind::Question, kConfirm, text, buttons, {}, said[int(answer)]};
        shown.defaultButton = kYes;
        hook->record(shown);
        return answer;
    }
    BoxScope scope;
    const auto box = makeMessageBox(boxParent(), BoxKind::Question, text);
    // The Cancel button is added after makeMessageBox has set Yes and No, and it becomes the
    // escape button, so Esc or closing the window stays rather than drops.
    QPushButton* stay = box->addButton(kCancel, QMessageBox::RejectRole);
    box->setEscapeButton(stay);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked || clicked == stay)
        return UnsavedEntry::Stay;
    return box->buttonRole(clicked) == QMessageBox::YesRole ? UnsavedEntry::Save
                                                                                          : UnsavedEntry::Drop;
}

int titleBarWidth(const QString& title)
{
    // Window managers draw captions bold and somewhat larger than a window's own text.
    QFont font = QApplication::font();
    font.setBold(true);
    // A font may be set in pixels, in which case pointSizeF is -1. The pixel size is then scaled
    // in integers instead: for example 12 px becomes 15 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    else
        font.setPixelSize(font.pixelSize() * 5 / 4);
    // For example, a caption 200 pixels wide in the enlarged bold font gives 350.
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarDecorations;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, BoxKind kind, const QString& text, bool defaultNo)
{
    const BoxLook look = lookOf(kind);
    // A message box's label lets its text be selected, so Qt's text layout draws it, not the
    // program's style: the values in its text are isolated here, so that a date or a number
    // reads in its stored order.
    auto box = std::make_unique<QMessageBox>(look.icon, look.title, text::isolateValues(text), QMessageBox::NoButton,
                                             parent);
    // Before this call the box has no buttons at all (NoButton), so these buttons, in the look's
    // order, are the only ones shown.
    QPushButton* accept = box->addButton(look.buttons.first(), look.buttons.size() > 1 ? QMessageBox::YesRole
                                                                                      : QMessageBox::AcceptRole);
    QPushButton* no = look.buttons.size() > 1 ? box->addButton(look.buttons[1], QMessageBox::NoRole) : nullptr;
    // A one-button box has no No button, so defaultNo has no effect on it and its single button is
    // both the default and the escape.
    box->setDefaultButton(defaultNo && no ? no : accept);
    box->setEscapeButton(no ? no : accept);  // closing a question answers No
    // The box sizes itself to its layout when shown: a row as wide as the title bar needs keeps
    // the title whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins m = grid->contentsMargins();
        // The spacer's width leaves out the layout margins, so that the box's total width, margins
        // included, comes to titleBarWidth.
        const int width = titleBarWidth(look.title) - m.left() - m.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

std::unique_ptr<QInputDialog> makeInputDialog(QWidget* parent, const QString& caption, const QString& prompt,
                                              const QString& defaultValue)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(caption);
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultValue);
    dialog->setOkButtonText(kOk);
    dialog->setCancelButtonText(kCancel);
    // The dialog keeps to its layout's size: the field's width makes room for the title and
    // for the value.
    if (auto* edit = dialog->findChild<QLineEdit*>()) {
        const QMargins m = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
        // For example, if the caption needs 300 pixels, the 400-pixel floor wins and the field
        // gets 400 minus the margins.
        edit->setMinimumWidth(qMax(kInputBoxWidth, titleBarWidth(caption)) - m.left() - m.right());
    }
    return dialog;
}

bool confirmDeleteRow()
{
    return askDestructive(QStringLiteral("أتريد حذف هذا السطر ؟"));
}

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::Cancel, {}};
        if (!hook->take(a))
            hook->countMissing();
        // Both cancel() and an empty queue return the default value, as the real dialog does when
        // it is cancelled.
        const QString value = a.kind == BoxHook::Answer::Text ? a.text : defaultValue;
        hook->record({BoxKind::Input, caption, prompt, {kOk, kCancel}, defaultValue, value});
        return value;
    }
    BoxScope scope;
    const auto dialog = makeInputDialog(boxParent(), caption, prompt, defaultValue);
    // Cancelling the dialog or closing it returns the default value, not an empty string.
    return dialog->exec() == QDialog::Accepted ? dialog->textValue() : defaultValue;
}

QString openFileDialog(const QString& caption, const QString& directory, const QString& filter,
                       const QStringList& hidden)
{
    return fileDialog(BoxKind::OpenFile, caption, directory, filter, hidden);
}

QString saveFileDialog(const QString& caption, const QString& proposedName, const QString& filter)
{
    // Here `directory` holds a full path, the folder plus the proposed name; makeFileDialog splits
    // it back into a folder and a selected file.
    return fileDialog(BoxKind::SaveFile, caption, QDir(documentsFolder()).filePath(fileNameOf(proposedName)), filter,
                      {});
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // On platforms with no Documents location, the home folder is used instead.
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                            const QString& filter, bool save)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, directory, filter);
    // Qt's own dialog speaks the program's language whatever the desktop's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only a file that exists, while save accepts any name.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's Arabic buttons are imperatives that read as words cut short ("ألغِ"), and its save
    // dialog may offer "افتح"; ours name the action.
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("حفظ") : QStringLiteral("فتح"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("إلغاء"));
    dialog->setMinimumWidth(titleBarWidth(caption));
    // For a save dialog, `directory` carries the proposed file: its folder is opened and its name
    // is preselected.
    if (save) {
        const QFileInfo proposed(directory);
        dialog->setDirectory(proposed.absolutePath());
        dialog->selectFile(proposed.fileName());
    }
    return dialog;
}

// Saves the enclosing hook, so that a hook created inside another one shadows it until it is
// destroyed.
BoxHook::BoxHook() : previous(hook)
{
    hook = this;
}

BoxHook::~BoxHook()
{
    // This restores the outer hook only if hooks are destroyed in the reverse of the order they
    // were made, as scoped objects are.
    hook = previous;
}

BoxHook* BoxHook::current()
{
    return hook;
}

BoxHook& BoxHook::yes()
{
    answers.append(Answer{Answer::Yes, {}});
    return *this;
}

BoxHook& BoxHook::no()
{
    answers.append(Answer{Answer::No, {}});
    return *this;
}

BoxHook& BoxHook::enter()
{
    answers.append(Answer{Answer::Enter, {}});
    return *this;
}

BoxHook& BoxHook::input(const QString& text)
{
    answers.append(Answer{Answer::Text, text});
    return *this;
}

BoxHook& BoxHook::cancel()
{
    answers.append(Answer{Answer::Cancel, {}});
    return *this;
}

BoxHook& BoxHook::file(const QString& path)
{
    // Queued as a Text answer, exactly as input() queues it, so the two can stand in for each
    // other in a script.
    answers.append(Answer{Answer::Text, path});
    return *this;
}

bool BoxHook::take(Answer& answer)
{
    if (answers.isEmpty())
        return false;
    // Answers are consumed in first-in, first-out order, one for each box that asks for one.
    answer = answers.takeFirst();
    return true;
}

void BoxHook::record(const ShownBox& box)
{
    // The box's opener sees it open and close, as with a real box.
    BoxScope scope;
    // The box is appended before onShown runs, so the handler already finds it in shown().
    boxes.append(box);
    if (onShown)
        onShown(box);
}

QStringList BoxHook::texts() const
{
    QStringList out;
    for (const ShownBox& b : boxes)
        out << b.text;
    return out;
}

} // namespace ui
