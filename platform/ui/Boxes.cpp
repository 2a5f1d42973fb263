#include "platform/ui/Boxes.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace ui {

namespace {
BoxHook* hook = nullptr;
QString customName;

const QString kOk = QStringLiteral("OK");
const QString kYes = QStringLiteral("&Oui");
const QString kNo = QStringLiteral("&Non");
const QString kCancel = QStringLiteral("Annuler");
const QString kConfirm = QStringLiteral("Confirmer");
const QString kInformation = QStringLiteral("Informations");

QWidget* boxParent()
{
    return Activation::active();
}

// One-button box (notice, warning, error).
void oneButton(BoxKind kind, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QString& button)
{
    if (hook) {
        hook->record({kind, title, text, {button}, {}, {}});
        return;
    }
    BoxScope scope;
    QMessageBox box(icon, title, text, QMessageBox::NoButton, boxParent());
    QPushButton* b = box.addButton(button, QMessageBox::AcceptRole);
    box.setDefaultButton(b);
    box.setEscapeButton(b);
    box.exec();
}

bool yesNo(BoxKind kind, QMessageBox::Icon icon, const QString& title, const QString& text, bool defaultNo = false)
{
    const QString defaultButton = defaultNo ? kNo : kYes;
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::No, {}};
        if (!hook->take(a))
            hook->countMissing();
        const bool yes = a.kind == BoxHook::Answer::Yes || (a.kind == BoxHook::Answer::Enter && !defaultNo);
        ShownBox shown{kind, title, text, {kYes, kNo}, {}, yes ? QStringLiteral("Oui") : QStringLiteral("Non")};
        shown.defaultButton = defaultButton;
        hook->record(shown);
        return yes;
    }
    BoxScope scope;
    QMessageBox box(icon, title, text, QMessageBox::NoButton, boxParent());
    QPushButton* yes = box.addButton(kYes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(kNo, QMessageBox::NoRole);
    box.setDefaultButton(defaultNo ? no : yes);
    box.setEscapeButton(no);  // closing the box answers No
    box.exec();
    return box.clickedButton() == yes;
}

bool samePath(const QString& a, const QString& b)
{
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
    if (!directory.isEmpty() && kind == BoxKind::OpenFile)
        QDir().mkpath(directory);
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::Cancel, {}};
        if (!hook->take(a))
            hook->countMissing();
        QString value = a.kind == BoxHook::Answer::Text ? a.text : QString();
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
    oneButton(BoxKind::Notice, QMessageBox::NoIcon, programName(), text, kOk);
}

void showWarning(const QString& text)
{
    oneButton(BoxKind::Warning, QMessageBox::Warning, kConfirm, text, kYes);
}

void showErrorBox(const QString& message)
{
    oneButton(BoxKind::Error, QMessageBox::Critical, programName(), message, kOk);
}

bool askYesNo(const QString& text)
{
    return yesNo(BoxKind::Question, QMessageBox::Question, kConfirm, text);
}

bool askDestructive(const QString& text)
{
    return yesNo(BoxKind::Question, QMessageBox::Question, kConfirm, text, true);
}

bool askInformation(const QString& text)
{
    return yesNo(BoxKind::InformationQuestion, QMessageBox::Information, kInformation, text);
}

bool confirmDeleteRow()
{
    return askDestructive(QStringLiteral("Supprimer l'enregistrement ?"));
}

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::Cancel, {}};
        if (!hook->take(a))
            hook->countMissing();
        const QString value = a.kind == BoxHook::Answer::Text ? a.text : defaultValue;
        hook->record({BoxKind::Input, caption, prompt, {kOk, kCancel}, defaultValue, value});
        return value;
    }
    BoxScope scope;
    QInputDialog dialog(boxParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultValue;
}

QString openFileDialog(const QString& caption, const QString& directory, const QString& filter,
                       const QStringList& hidden)
{
    return fileDialog(BoxKind::OpenFile, caption, directory, filter, hidden);
}

QString saveFileDialog(const QString& caption, const QString& proposedName, const QString& filter)
{
    return fileDialog(BoxKind::SaveFile, caption, QDir(documentsFolder()).filePath(proposedName), filter, {});
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        const QFileInfo proposed(directory);
        dialog->setDirectory(proposed.absolutePath());
        dialog->selectFile(proposed.fileName());
    }
    return dialog;
}

BoxHook::BoxHook() : previous(hook)
{
    hook = this;
}

BoxHook::~BoxHook()
{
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
    answers.append(Answer{Answer::Text, path});
    return *this;
}

bool BoxHook::take(Answer& answer)
{
    if (answers.isEmpty())
        return false;
    answer = answers.takeFirst();
    return true;
}

void BoxHook::record(const ShownBox& box)
{
    // The box's opener sees it open and close, as with a real box.
    BoxScope scope;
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
