/*
 * Shows two radio buttons that each pick a kind of credit transfer. Clicking one sets this
 * window's modal result to Cancel and then shows the named transfer window modally, if one is
 * registered under that name. Both buttons are cleared on each activation.
 */
#include "budget/Unit33.h"

#include "ui_Unit33.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

TForm33* Form33 = nullptr;

TForm33::TForm33(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm33>())
{
    form->setupUi(this);
    setObjectName(u"Form33"_s);
    RadioButton1 = form->RadioButton1;
    RadioButton4 = form->RadioButton4;
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton4, this, [this] { RadioButton4Click(); });
}

TForm33::~TForm33() = default;

void TForm33::FormActivate()
{
    media::PlayOpenSound();
    // Cleared here, so choosing the same kind again next time still counts as a click.
    ui::uncheckRadio(RadioButton1);
    ui::uncheckRadio(RadioButton4);
}

bool TForm33::FormCloseQuery()
{
    media::PlayCloseSound();
    return true;
}

// The chooser asks to close, then shows the chosen window; it closes when that window has.
void TForm33::RadioButton1Click()
{
    // The result is set before the chosen window blocks, so this chooser closes once that window
    // returns.
    setModalResult(ui::ModalResult::Cancel);
    if (ui::Form* f = ui::Application::window(u"Form32"_s))
        f->showModal();
}

void TForm33::RadioButton4Click()
{
    setModalResult(ui::ModalResult::Cancel);
    if (ui::Form* f = ui::Application::window(u"Form31"_s))
        f->showModal();
}
