/*
 * Implements the main window. It takes its widgets from the generated form into named members and
 * indexes its tool buttons and menu items by object name. Callers enable an entry pair through it
 * with one shared action. It also registers the report data sets over the data module, and shows
 * the clock, the scrolling notice, the connection state and the signed-in name. On leaving, and on
 * the archive entry, it ends the program, and the archive entry closes every table and connection
 * first.
 */
#include "shell/Unit1.h"

#include "shell/SignIn.h"
#include "shell/Unit23.h"

#include "accounting/Unit18.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Connection.h"
#include "platform/db/TableObject.h"
#include "platform/media/Animate.h"
#include "platform/media/Sounds.h"
#include "platform/report/Registry.h"
#include "platform/report/TableObjectDataSet.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/Settings.h"
#include "platform/text/Dates.h"
#include "platform/text/Locale.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ScrollingNotice.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// This is null until ui::Application::create(Form1) in the creation order makes the window.
TForm1* Form1 = nullptr;

namespace {

// The tool bar's separators (uic adds them after every button), each before its button.
struct ToolSeparator
{
    const char* name;
    const char* before;
};

// Each pair names the separator to add and the tool button it goes before. For example,
// ToolButton2 is placed just before ToolButton11.
const ToolSeparator kToolSeparators[] = {
    {"ToolButton2", "ToolButton11"}, {"ToolButton18", "ToolButton17"}, {"ToolButton12", "ToolButton26"},
    {"ToolButton8", "ToolButton6"},  {"ToolButton35", "ToolButton31"}, {"ToolButton22", "ToolButton3"},
};

constexpr int kIconSize = 24;

// A tool-bar picture whose disabled form is plainly grey and faint, so that the entries whose
// window is not there yet read as disabled at a glance.
QIcon toolPicture(const QIcon& source)
{
    const QPixmap normal = source.pixmap(kIconSize, kIconSize);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // The grey level is kept between 160 and 223. A pixel of grey 200 becomes 160 + 50 =
            // 210, and its alpha 255 becomes 255 * 2 / 5 = 102.
            const int g = 160 + qGray(line[x]) / 4;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 2 / 5);
        }
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return icon;
}

// Closes every table object and connection, so that Arshivo may copy the files.
void closeDatabase()
{
    // Without a data module there is nothing to close.
    if (!DataModule1)
        return;
    for (db::TableObject* t : DataModule1->tableObjects())
        t->Close();
    // A connection that was never made is skipped.
    for (db::Connection* c :
         {DataModule1->ADOconnection1, DataModule1->ADOconnection2, DataModule1->ADOConnection3})
        if (c)
            c->close();
}

} // namespace

TForm1::TForm1(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm1>())
{
    form->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    setBorderIcons(true, true, true);
    // FormCloseQuery turns this off while it asks its question and on again afterwards.
    reactivateAfterBoxes = true;
    // FormCloseQuery and ToolButton36Click call endProgram only when it is set. By default it ends
    // the application.
    endProgram = [] { ui::Application::terminate(); };

    MainMenu4 = form->MainMenu4;
    ToolBar1 = form->ToolBar1;
    Panel6 = form->Panel6;
    DBEdit1 = form->DBEdit1;
    Panel1 = form->Panel1;
    Label20 = form->Label20;
    Animate1 = form->Animate1;
    Panel2 = form->Panel2;
    Animate2 = form->Animate2;
    Label1 = form->Label1;
    Label2 = form->Label2;
    // A plain window's layout takes the menu bar above its margins; the .ui cannot say so.
    form->mainLayout->setMenuBar(MainMenu4);
    // This needs ToolBar1 and MainMenu4, so it must run after they are taken from the form.
    placeSeparatorsAndIndexEntries();

    // The scrolling notice ends with the support contact of the settings, when one is set.
    const QString contact = sys::readString(QStringLiteral("Support"), QStringLiteral("Contact")).trimmed();
    if (!contact.isEmpty())
        Label20->setText(Label20->text() + QStringLiteral("pour plus d'information, veuillez contacter le: ") +
                         contact);
    // The notice scrolls Label20's text, so the support contact must be appended before this
    // point.
    Timer2 = new ui::ScrollingNotice(Label20, 20, -1, -3181, 614);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Each second's tick refreshes the time and date labels through Timer1Timer.
    ui::on(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    enableEntry(QStringLiteral("ToolButton1"), QStringLiteral("MenuItem42"), [this] { close(); });
    enableEntry(QStringLiteral("ToolButton36"), QStringLiteral("N16"), [this] { ToolButton36Click(); });
    // The task windows' entries are given once every window exists (shell/Entries.h).
}

TForm1::~TForm1()
{
    // The shared registry is cleared only when it is still this window's, so a registry set by
    // another owner is left alone.
    if (reports && report::DataSetRegistry::shared() == reports.get())
        report::DataSetRegistry::setShared(nullptr);
}

void TForm1::bindReportDataSets(coredata::TDataModule1& module)
{
    auto registry = std::make_unique<report::DataSetRegistry>();
    report::buildStandardWrappers(*registry,
                                  [&module](const QString& name) -> std::unique_ptr<report::DataSet> {
                                      // A name the module has no table object for yields no data
                                      // set.
                                      db::TableObject* table = module.tableObject(name);
                                      if (!table)
                                          return nullptr;
                                      return std::make_unique<report::TableObjectDataSet>(*table);
                                  });
    // The registry is made shared before its ownership moves into `reports`. The object itself
    // does not move, so the shared pointer stays valid while this window lives.
    report::DataSetRegistry::setShared(registry.get());
    reports = std::move(registry);
}

void TForm1::placeSeparatorsAndIndexEntries()
{
    // Only tool bar children whose names begin with ToolButton are indexed.
    for (QToolButton* b :
         ToolBar1->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^ToolButton"))))
        toolButtons.insert(b->objectName(), b);
    for (const ToolSeparator& s : kToolSeparators) {
        QToolButton* next = toolButtons.value(QString::fromLatin1(s.before));
        for (QAction* a : ToolBar1->actions()) {
            if (ToolBar1->widgetForAction(a) == next) {
                ToolBar1->insertSeparator(a)->setObjectName(QString::fromLatin1(s.name));
                break;
            }
        }
    }
    for (QAction* head : MainMenu4->actions()) {
        QMenu* menu = head->menu();
        if (!menu) {
            // A top-level action without a menu is indexed by its own name.
            menuItems.insert(head->objectName(), head);
            continue;
        }
        // A menu's head action takes the menu's name, so the head can be found by that name. Of
        // the menu's items, only the non-separators are indexed.
        head->setObjectName(menu->objectName());
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                menuItems.insert(a->objectName(), a);
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    // The pictures are decoded when the window is first shown, not during the program's start.
    if (!picturesLoaded) {
        // The flag is set first, so the icons are built on the first show only.
        picturesLoaded = true;
        const QMetaEnum pictures = QMetaEnum::fromType<QStyle::StandardPixmap>();
        for (QToolButton* b : std::as_const(toolButtons)) {
            // Each button's "picture" property holds the name of a QStyle standard pixmap, which
            // is turned into its enum value here.
            const int picture = pictures.keyToValue(b->property("picture").toString().toLatin1().constData());
            b->setIcon(toolPicture(style()->standardIcon(QStyle::StandardPixmap(picture))));
        }
    }
    ui::Form::showEvent(event);
}

void TForm1::enableEntry(const QString& toolButtonName, const QString& menuItemName,
                         std::function<void()> action)
{
    // Each entry is connected once; giving it again replaces its action.
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    if (QToolButton* b = toolButton(toolButtonName)) {
        // The signal is connected only the first time. Because the lambda looks the action up at
        // click time, a later call replaces the action without adding a second connection.
        if (!entryActions.contains(toolButtonName))
            ui::on(b, &QToolButton::clicked, this, [this, toolButtonName] { (*entryActions.value(toolButtonName))(); });
        entryActions.insert(toolButtonName, shared);
        b->setEnabled(true);
    }
    if (QAction* a = menuItem(menuItemName)) {
        if (!entryActions.contains(menuItemName))
            ui::on(a, &QAction::triggered, this, [this, menuItemName] { (*entryActions.value(menuItemName))(); });
        entryActions.insert(menuItemName, shared);
        a->setEnabled(true);
    }
}

void TForm1::openModal(ui::Form* window)
{
    // A null window does nothing, so an entry whose window is gone is harmless.
    if (window)
        window->showModal();
}

void TForm1::FormCreate()
{
    sys::enterProgramFolder();
    Animate1->setFileName(QStringLiteral("vemta.avi"));
    Animate1->setStopFrame(107);
    Animate1->fileNotFound = [](const QString& file) {
        ui::showMessage(QStringLiteral("ملف الفيديو غير موجود: ") + file);
    };
    Animate1->setActive(true);
    ShowConnectionState(Panel2, Animate2);
    // Calling Timer1Timer at once shows the clock before the first tick, one second later.
    Timer1Timer();
    Timer1->start();
    Timer2->setPosition(0);
    Timer2->start();
}

void TForm1::FormActivate()
{
    sys::enterProgramFolder();
    // Each return to the main window puts the situation, receipt and cheque dates on today.
    if (Form18)
        Form18->setDates(text::today());
    // The version comes from the sign-in window's label while that window exists, and from the
    // built-in version otherwise.
    const QString version = Form23 ? Form23->Label8->text() : shell::ProgramVersion();
    setWindowTitle(QStringLiteral("الصفحة الرئيسية (Vers ") + version + QStringLiteral(")"));
    media::PlayOpenSound();
    QString name;
    // The name is read only from an open, non-empty table; otherwise the field is cleared. Panel6
    // then mirrors the field.
    if (DataModule1 && DataModule1->ADOTable5 && DataModule1->ADOTable5->Active() &&
        !DataModule1->ADOTable5->IsEmpty())
        name = DataModule1->ADOTable5->FieldByName(QStringLiteral("Nom"))->AsString();
    DBEdit1->setText(name);
    Panel6->setText(DBEdit1->text());
}

bool TForm1::FormCloseQuery()
{
    // The activation step follows the answer No only: after Yes the program ends without the
    // opening sound.
    reactivateAfterBoxes = false;
    const bool yes = ui::askYesNo(QStringLiteral("Voulez Vous Quitter Le Programme?"));
    reactivateAfterBoxes = true;
    if (!yes) {
        // The activation is run here because the question ran with reactivation off.
        runActivation();
        return false;
    }
    // On Yes the farewell sound plays, the program ends and the close is accepted.
    media::PlayFarewellSound();
    if (endProgram)
        endProgram();
    return true;
}

void TForm1::Timer1Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    Label1->setText(text::formatDateTime(text::Locale::longTimeFormat(), now));
    Label2->setText(text::dateToStr(now.date()));
}

void TForm1::ToolButton36Click()
{
    // Tables are closed before connections, so nothing still reads through a closed connection.
    closeDatabase();
    // Whether or not the archive program starts, the main program ends next.
    if (!sys::startFromProgramFolder(sys::arshivoProgram()))
        ui::showMessage(QStringLiteral("الملف ") + sys::arshivoProgram() +
                        QStringLiteral(" غير موجود في مجلد البرنامج."));
    if (endProgram)
        endProgram();
}
