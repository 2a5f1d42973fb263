#include "platform/ui/Boxes.h"

#include "platform/ui/Activation.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

bool yesNo(BoxKind kind, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::No, {}};
        if (!hook->take(a))
            hook->countMissing();
        const bool yes = a.kind == BoxHook::Answer::Yes;
        hook->record({kind, title, text, {kYes, kNo}, {}, yes ? QStringLiteral("Oui") : QStringLiteral("Non")});
        return yes;
    }
    BoxScope scope;
    QMessageBox box(icon, title, text, QMessageBox::NoButton, boxParent());
    QPushButton* yes = box.addButton(kYes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(kNo, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);  // closing the box answers No
    box.exec();
    return box.clickedButton() == yes;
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

bool askInformation(const QString& text)
{
    return yesNo(BoxKind::InformationQuestion, QMessageBox::Information, kInformation, text);
}

bool confirmDeleteRow()
{
    return askYesNo(QStringLiteral("Supprimer l'enregistrement ?"));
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

QString openFileDialog(const QString& caption, const QString& directory, const QString& filter)
{
    if (hook) {
        BoxHook::Answer a{BoxHook::Answer::Cancel, {}};
        if (!hook->take(a))
            hook->countMissing();
        const QString value = a.kind == BoxHook::Answer::Text ? a.text : QString();
        hook->record({BoxKind::OpenFile, caption, directory, {}, filter, value});
        return value;
    }
    BoxScope scope;
    return QFileDialog::getOpenFileName(boxParent(), caption, directory, filter);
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
