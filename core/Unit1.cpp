/*
 * Builds and runs the program's main window: a menu bar and a tool bar made from two constant
 * tables, a white band with a scrolling notice, an animation, and a status row with the connection
 * state, the date and the time. Every tool button and menu item is created disabled and is kept in
 * a map under its object name; enableEntry later finds entries by those names, connects one shared
 * action to both and enables them, so buildMenuAndToolBar must run first. FormCreate starts the
 * animation and both timers, FormActivate refreshes the title and the institution name, and
 * closing asks for confirmation before ending the program through endProgram.
 */
#include "core/Unit1.h"

#include "core/SignIn.h"
#include "core/Unit22.h"
#include "core/Unit23.h"
#include "core/Unit24.h"
#include "core/Unit45.h"
#include "core/Unit5.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/Unit2.h"
#include "payroll/Unit4.h"
#include "payroll/Unit7.h"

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

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Global pointer to the main window, null until it is assigned.
TForm1* Form1 = nullptr;

namespace {

// Tool bar, right end first; an entry without hint is a separator button.
struct ToolEntry
{
    // Object name of the button or separator; toolButtons and enableEntry use it as the lookup
    // key.
    const char* name;
    // Tool tip text; a null hint makes the entry a separator.
    const char16_t* hint;
    // Kept on the button as an int property and turned into an icon only on the first show.
    QStyle::StandardPixmap picture;
};

// Entries are added in array order. Only those with a hint become buttons in toolButtons;
// separators keep their name but cannot be enabled through enableEntry.
const ToolEntry kToolBar[] = {
    {"ToolButton25", u"ملف الموظف", QStyle::SP_FileDialogNewFolder},
    {"ToolButton27", u"بحث و معاينة", QStyle::SP_FileDialogContentsView},
    {"ToolButton5", u"تعريف المؤسسة", QStyle::SP_DirHomeIcon},
    {"ToolButton1", u"خــــروج", QStyle::SP_DialogCloseButton},
    {"ToolButton2", nullptr, {}},
    {"ToolButton11", u"كشف الراتب", QStyle::SP_FileIcon},
    {"ToolButton7", u"كشف المردودية", QStyle::SP_FileLinkIcon},
    {"ToolButton9", u"ملأ نقاط المردودوية", QStyle::SP_DialogApplyButton},
    {"ToolButton18", nullptr, {}},
    {"ToolButton17", u"ATS شهادة العمل و الأجر", QStyle::SP_FileDialogDetailedView},
    {"ToolButton10", u"شهادة كشف التقاعد", QStyle::SP_FileDialogInfoView},
    {"ToolButton12", nullptr, {}},
    {"ToolButton26", u"تحديث الممونين", QStyle::SP_DirOpenIcon},
    {"ToolButton4", u"وصولات الدخول", QStyle::SP_ArrowDown},
    {"ToolButton13", u"وصولات الخروج", QStyle::SP_ArrowUp},
    {"ToolButton14", u"بحث و معاينة", QStyle::SP_FileDialogContentsView},
    {"ToolButton19", u"ورقة الإستهلاك اليومية", QStyle::SP_FileDialogListView},
    {"ToolButton16", u"ورقة الإستهلاك الشهرية", QStyle::SP_FileDialogDetailedView},
    {"ToolButton29", u"الطاولة المشتركة", QStyle::SP_DesktopIcon},
    {"ToolButton15", u"نقل المخزون لسنة المالية الجديدة", QStyle::SP_BrowserReload},
    {"ToolButton8", nullptr, {}},
    {"ToolButton6", u"الوضعية المالية", QStyle::SP_ComputerIcon},
    {"ToolButton21", u"غلق السنة المالية", QStyle::SP_DialogNoButton},
    {"ToolButton28", u"حولة الدفع", QStyle::SP_DialogOpenButton},
    {"ToolButton35", nullptr, {}},
    {"ToolButton31", u"إعــداد ميزانية ", QStyle::SP_FileDialogStart},
    {"ToolButton32", u"تفاصيل الإيرادات و النفقات", QStyle::SP_FileDialogEnd},
    {"ToolButton34", u"التحولات", QStyle::SP_ArrowRight},
    {"ToolButton30", u"الحساب الإداري وحساب التسيير", QStyle::SP_DriveHDIcon},
    {"ToolButton22", nullptr, {}},
    {"ToolButton3", u"تغيير مفتاح الحماية", QStyle::SP_MessageBoxQuestion},
    {"ToolButton23", u"حدف قواعد البيانات", QStyle::SP_TrashIcon},
    {"ToolButton20", u"استردادا بيانات", QStyle::SP_DialogResetButton},
    {"ToolButton36", u"الأرشيف", QStyle::SP_DialogSaveButton},
};

struct MenuEntry
{
    const char* name; // nullptr: a separator
    const char16_t* caption;
};

struct MenuHead
{
    const char* name;
    const char16_t* caption;
    std::initializer_list<MenuEntry> items; // none: the head itself is the entry
};

// A head with items becomes a drop-down menu whose items are stored in menuItems. A head without
// items, like N18, becomes a plain action on the bar and is stored itself. Heads with items are
// never stored, so only their items can be enabled.
const MenuHead kMainMenu[] = {
    {"MenuItem37",
     u"ملف الموظفين",
     {{"MenuItem38", u"إنشـــاء و تحديـــث"},
      {"MenuItem39", u"بحــــث و معاينــــة"},
      {"MenuItem40", u"تعريـف المؤسســة"},
      {nullptr, nullptr},
      {"MenuItem42", u"خـــــــــــــــــروج"}}},
    {"MenuItem43",
     u"ملف الرواتب",
     {{"MenuItem45", u"كشـــف الراتــــــب"},
      {"MenuItem46", u"كشـــف المردوديـة"},
      {"N2", u"ملأ نقاط المردودية"}}},
    {"MenuItem47",
     u"ملف الضمان الإجتماعي",
     {{"MenuItem49", u"ATS شهادة العمل و الأجر"}, {"MenuItem50", u"شهادة كشــف التقاعـــــد"}}},
    {"MenuItem54",
     u"ملـــــف الجــــرد",
     {{"N5", u"تحديـــث الممونيــــــــــن"},
      {"Help2", u"وصـــــل الدخــــــــــــول"},
      {"N1", u"وصـــــل الخــــــــــــروج"},
      {"N4", u"بحــــــــث و معـــاينـــــة"},
      {"N6", u"ورقة الإستهلاك اليومــي"},
      {"N7", u"ورقة الإستهلاك الشهري"},
      {"N8", u"نقـــــــــل المخــــــــزون"}}},
    {"N3",
     u"ملـــف الوضعية المالية",
     {{"N9", u"الوضعية المالية و المحاسبية"}, {"N10", u"غلق السنة المالية"}, {"N11", u"حوالات الدفع"}}},
    {"N12",
     u"ميزانيـــة التسييــــر",
     {{"N13", u"إعـــــــــــداد الميزانيــــــــة"},
      {"N14", u"تفاصيل الإيرادات و النفقات"},
      {"N15", u"عمليـــــــات التحويــــــــــل"}}},
    {"N18", u"الحســـــاب المـالـــي", {}},
    {"MenuItem51",
     u"إعـــــــدادات",
     {{"MenuItem52", u"حـــمـــــايــــــــة"}, {"MenuItem53", u"حدف قاعدة البيانات"}, {"N16", u"الأرشيف"}}},
};

// Used both for the tool bar's icon size and for the pixmap size taken from each standard icon.
constexpr int kIconSize = 24;

// A tool-bar picture whose disabled form is plainly grey and faint, so that the entries whose
// window is not there yet read as disabled at a glance.
QIcon toolPicture(const QIcon& source)
{
    // The normal picture is taken once at 24 by 24 and reused for both states.
    const QPixmap normal = source.pixmap(kIconSize, kIconSize);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        // The conversion to ARGB32 above is what makes reading each scan line as 32-bit QRgb
        // values valid.
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Maps any grey level from 0 to 255 into 160 to 223, so dark parts turn light grey;
            // for example a grey of 100 gives 160 + 25 = 185.
            const int g = 160 + qGray(line[x]) / 4;
            // Alpha is cut to two fifths with integer division, so fully opaque 255 becomes 102
            // and 0 stays 0.
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 2 / 5);
        }
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return icon;
}

QString fromUtf16(const char16_t* text)
{
    // The text must end with a null character, which every caption in the two tables does as a u""
    // literal.
    return QString::fromUtf16(text);
}

// Ends with "le: " because the contact text from the settings is appended to it in the
// constructor.
const QString kNotice = QStringLiteral(
    "Remarque : Pour que ce programme fonctionne corréctement, Veuillez modifier les paramètres de la "
    "langue dans le panneau de configuration ( WINDOWS ) / région et langue /Administration / Modifier "
    "les paramètres régionaux /Arabe ( Algérie ) * * * Brancher les accessoirs Audio les  Hauts "
    "parleurs  * * * pour plus d'information, veuillez contacter le: ");

// Closes every table object and connection, so that Arshivo may copy the files.
void closeDatabase()
{
    // Without a data module there is nothing open to close.
    if (!DataModule1)
        return;
    // Table objects are closed before the connections they use.
    for (db::TableObject* t : DataModule1->tableObjects())
        t->Close();
    // A connection that was never created is skipped.
    for (db::Connection* c :
         {DataModule1->ADOconnection1, DataModule1->ADOconnection2, DataModule1->ADOConnection3})
        if (c)
            c->close();
}

} // namespace

TForm1::TForm1(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("الصفحة الرئيسية"));
    setBorderIcons(true, true, true);
    // When true, the activation step runs again after a message box closes; FormCloseQuery turns
    // it off around its own question.
    reactivateAfterBoxes = true;
    // Kept as a replaceable function so that the close and archive paths end the program through
    // one member.
    endProgram = [] { ui::Application::terminate(); };

    MainMenu4 = new QMenuBar(this);
    MainMenu4->setObjectName(QStringLiteral("MainMenu4"));
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(kIconSize, kIconSize));
    // Must come before the enableEntry calls below, which look the entries up by name; every entry
    // starts disabled.
    buildMenuAndToolBar();

    Panel6 = new QLabel(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::Panel);
    Panel6->setMinimumWidth(220);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // Never shown; FormActivate fills it with the institution name and Panel6 displays the same
    // text.
    DBEdit1->hide();
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(ToolBar1, 1);
    toolRow->addWidget(Panel6);

    // The scrolling notice: a long label moving in a white band.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The band has a fixed size and centres itself in the layout; the much wider label inside it
    // shows only a part at a time.
    Panel1->setFixedSize(816, 26);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Label20 = new QLabel(Panel1);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setLayoutDirection(Qt::LeftToRight);
    const QString contact = sys::readString(QStringLiteral("Support"), QStringLiteral("Contact"));
    // The notice is left to right whatever the window's direction, and the contact text goes after
    // its closing "le: ".
    Label20->setText(kNotice + contact);
    Label20->setGeometry(0, 3, 3189, 20);
    // The timer moves Label20 inside Panel1; it starts only in FormCreate, at position 0.
    Timer2 = new ui::ScrollingNotice(Label20, 20, -1, -3181, 614);

    Animate1 = new media::Animate(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setMinimumSize(320, 240);

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Animate2 = new media::Animate(this);
    Animate2->setObjectName(QStringLiteral("Animate2"));
    Animate2->setFixedSize(48, 48);
    Label1 = new QLabel(QStringLiteral("Time"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Date"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(Panel2);
    statusRow->addWidget(Animate2);
    statusRow->addStretch(1);
    statusRow->addWidget(Label2);
    statusRow->addWidget(Label1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu4);
    layout->addLayout(toolRow);
    layout->addWidget(Panel1, 0, Qt::AlignHCenter);
    layout->addWidget(Animate1, 1, Qt::AlignCenter);
    layout->addLayout(statusRow);
    resize(1240, 660);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A one second tick keeps the clock labels current; the timer itself is started in FormCreate.
    Timer1->setInterval(1000);
    ui::on(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // One call wires the same action to a tool button and a menu item, so both stay in step.
    enableEntry(QStringLiteral("ToolButton1"), QStringLiteral("MenuItem42"), [this] { close(); });
    enableEntry(QStringLiteral("ToolButton36"), QStringLiteral("N16"), [this] { ToolButton36Click(); });
    enableEntry(QStringLiteral("ToolButton25"), QStringLiteral("MenuItem38"), [] {
        // The window pointer is tested at click time, so the entry is enabled but does nothing
        // while that window does not exist.
        if (Form2)
            showEmployeeFile();
    });
    enableEntry(QStringLiteral("ToolButton27"), QStringLiteral("MenuItem39"), [] {
        if (Form4)
            Form4->open();
    });
    // The pay-slip window shows its deductions group and the pay-slip title, or its bonus group
    // and title with BonusStatementMode set, then opens.
    enableEntry(QStringLiteral("ToolButton11"), QStringLiteral("MenuItem45"), [] {
        if (Form7)
            Form7->openPaySlips();
    });
    enableEntry(QStringLiteral("ToolButton7"), QStringLiteral("MenuItem46"), [] {
        if (Form7)
            Form7->openBonusStatements();
    });
    enableEntry(QStringLiteral("ToolButton5"), QStringLiteral("MenuItem40"), [] {
        if (Form5)
            showInstitutionRecord();
    });
    enableEntry(QStringLiteral("ToolButton3"), QStringLiteral("MenuItem52"), [] {
        if (Form22)
            showPasswordChange();
    });
    enableEntry(QStringLiteral("ToolButton23"), QStringLiteral("MenuItem53"), [] {
        if (Form24)
            showDataWipe();
    });
    // No menu item name is passed, so this action is reachable only from the tool button.
    enableEntry(QStringLiteral("ToolButton20"), {}, [] {
        if (Form45)
            showArchiveRestore();
    });
    // Each task window's code enables its own entries here, e.g.
    //   enableEntry(u"ToolButton9"_s, u"N2"_s, [] { openModal(Form8); });
    //   enableEntry({}, u"N18"_s, [] { openModal(Form12); });
}

TForm1::~TForm1()
{
    // The shared registry is cleared only while it is still this window's; one set by someone else
    // stays.
    if (reports && report::DataSetRegistry::shared() == reports.get())
        report::DataSetRegistry::setShared(nullptr);
}

void TForm1::bindReportDataSets(coredata::TDataModule1& module)
{
    // Each report data set name is answered by wrapping the data module's table object of that
    // name; an unknown name gives no data set.
    auto registry = std::make_unique<report::DataSetRegistry>();
    report::buildStandardWrappers(*registry,
                                  [&module](const QString& name) -> std::unique_ptr<report::DataSet> {
                                      db::TableObject* table = module.tableObject(name);
                                      if (!table)
                                          return nullptr;
                                      return std::make_unique<report::TableObjectDataSet>(*table);
                                  });
    // The registry is published before ownership moves into reports; moving the unique_ptr does
    // not move the object, so the shared pointer stays valid.
    report::DataSetRegistry::setShared(registry.get());
    reports = std::move(registry);
}

void TForm1::buildMenuAndToolBar()
{
    for (const ToolEntry& e : kToolBar) {
        const QString name = QString::fromLatin1(e.name);
        if (!e.hint) {
            QAction* separator = ToolBar1->addSeparator();
            separator->setObjectName(name);
            continue;
        }
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(name);
        button->setToolTip(fromUtf16(e.hint));
        // The icon is not built here; showEvent reads this property back on the first show.
        button->setProperty("picture", int(e.picture));
        // Without focus, a click does not take focus from the window's widgets.
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        ToolBar1->addWidget(button);
        toolButtons.insert(name, button);
    }
    for (const MenuHead& head : kMainMenu) {
        const QString headName = QString::fromLatin1(head.name);
        if (head.items.size() == 0) {
            QAction* action = MainMenu4->addAction(fromUtf16(head.caption));
            action->setObjectName(headName);
            action->setEnabled(false);
            menuItems.insert(headName, action);
            continue;
        }
        QMenu* menu = MainMenu4->addMenu(fromUtf16(head.caption));
        menu->setObjectName(headName);
        // The menu and its bar action share the head's name, but neither goes into menuItems.
        menu->menuAction()->setObjectName(headName);
        for (const MenuEntry& item : head.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(fromUtf16(item.caption));
            const QString name = QString::fromLatin1(item.name);
            action->setObjectName(name);
            action->setEnabled(false);
            menuItems.insert(name, action);
        }
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    // The pictures are decoded when the window is first shown, not during the program's start.
    if (!picturesLoaded) {
        // Set before the loop, so later shows skip the icon work.
        picturesLoaded = true;
        for (QToolButton* b : std::as_const(toolButtons))
            b->setIcon(
                toolPicture(style()->standardIcon(QStyle::StandardPixmap(b->property("picture").toInt()))));
    }
    ui::Form::showEvent(event);
}

void TForm1::enableEntry(const QString& toolButtonName, const QString& menuItemName,
                         std::function<void()> action)
{
    // Both connections call one shared copy of the action, which lives as long as either
    // connection holds it.
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    // Either name may be missing or empty; each side is connected and enabled only when its entry
    // is found.
    if (QToolButton* b = toolButton(toolButtonName)) {
        ui::on(b, &QToolButton::clicked, this, [shared] { (*shared)(); });
        b->setEnabled(true);
    }
    if (QAction* a = menuItem(menuItemName)) {
        ui::on(a, &QAction::triggered, this, [shared] { (*shared)(); });
        a->setEnabled(true);
    }
}

void TForm1::openModal(ui::Form* window)
{
    // A null window is ignored, so callers may pass a window that does not exist yet.
    if (window)
        window->showModal();
}

void TForm1::FormCreate()
{
    // The program folder is entered first so that the relative file name of the animation is found
    // there.
    sys::enterProgramFolder();
    Animate1->setFileName(QStringLiteral("vemta.avi"));
    // The animation stops at frame 107; a missing file is reported in a message instead of failing
    // silently.
    Animate1->setStopFrame(107);
    Animate1->fileNotFound = [](const QString& file) {
        ui::showMessage(QStringLiteral("ملف الفيديو غير موجود: ") + file);
    };
    Animate1->setActive(true);
    // The connection state is drawn into Panel2 with Animate2 as its indicator.
    ShowConnectionState(Panel2, Animate2);
    // Called once by hand so the clock shows at once instead of after the first one-second tick.
    Timer1Timer();
    Timer1->start();
    Timer2->setPosition(0);
    Timer2->start();
}

void TForm1::FormActivate()
{
    // Entered again on each activation, since another window may have changed the working folder.
    sys::enterProgramFolder();
    // The financial-situation window's three date pickers go back to today here, once that
    // window exists (Form18: DateTimePicker1, DateTimePicker2, DateTimePicker3).
    const QString version = Form23 ? Form23->Label8->text() : core::ProgramVersion();
    setWindowTitle(QStringLiteral("الصفحة الرئيسية (Vers ") + version + QStringLiteral(")"));
    media::PlayOpenSound();
    QString name;
    // The name is read only from an open, non-empty ADOTable5; in any other case the text becomes
    // empty and the panel is cleared.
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
        runActivation();
        // Returning false keeps the window open.
        return false;
    }
    media::PlayFarewellSound();
    // On Yes the program ends here, before true is returned to the caller.
    if (endProgram)
        endProgram();
    return true;
}

void TForm1::Timer1Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The time follows the locale's long time format and the date goes through dateToStr, both
    // from the same moment so they agree.
    Label1->setText(text::formatDateTime(text::Locale::longTimeFormat(), now));
    Label2->setText(text::dateToStr(now.date()));
}

void TForm1::ToolButton36Click()
{
    // Every table and connection is closed before Arshivo starts, so that it can copy the database
    // files.
    closeDatabase();
    if (!sys::startFromProgramFolder(sys::arshivoProgram()))
        ui::showMessage(QStringLiteral("الملف ") + sys::arshivoProgram() +
                        QStringLiteral(" غير موجود في مجلد البرنامج."));
    // The program ends whether Arshivo started or not; when it did not, only the message is shown
    // first.
    if (endProgram)
        endProgram();
}
