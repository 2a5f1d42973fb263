#pragma once
// The main window: menu MainMenu4 and tool bar ToolBar1 opening every task, clock, scrolling
// notice, animation, connection indicator and the institution's name; it asks before the
// program ends. Entries whose window is not built yet are present and disabled; the others are
// given once every window exists (shell/Entries.h).
#include "platform/ui/Form.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace coredata {
class TDataModule1;
}
namespace Ui {
class TForm1;
}
namespace media {
class Animate;
}
namespace report {
class DataSetRegistry;
}
namespace ui {
class ScrollingNotice;
}

class TForm1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The report data-set wrappers frxDBDataset1 to frxDBDataset45 over the data module's table
    // objects, made once the data module exists; every report reaches them through
    // report::DataSetRegistry::shared().
    void bindReportDataSets(coredata::TDataModule1& module);
    report::DataSetRegistry* reportDataSets() const { return reports.get(); }

    // Gives an entry pair its action and enables it; either name may be empty (entries with
    // no twin). The action runs inside the handler guard; giving an entry again replaces it.
    void enableEntry(const QString& toolButton, const QString& menuItem, std::function<void()> action);
    // Opens a task window modally: the main window waits until it closes.
    static void openModal(ui::Form* window);

    // Archive button: closes the database, starts Arshivo from the program folder, ends.
    void ToolButton36Click();

    QToolButton* toolButton(const QString& name) const { return toolButtons.value(name); }
    QAction* menuItem(const QString& name) const { return menuItems.value(name); }

    // Ends the program (tests replace it).
    std::function<void()> endProgram;

    QMenuBar* MainMenu4;
    QToolBar* ToolBar1;
    QLabel* Label1; // time
    QLabel* Label2; // date
    QTimer* Timer1;
    media::Animate* Animate1;
    QFrame* Panel1;
    QLabel* Label20;
    ui::ScrollingNotice* Timer2;
    QLabel* Panel2;
    media::Animate* Animate2;
    QLabel* Panel6;
    QLineEdit* DBEdit1;

protected:
    void FormCreate() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void showEvent(QShowEvent* event) override;

private:
    void placeSeparatorsAndIndexEntries();
    void Timer1Timer();

    std::unique_ptr<Ui::TForm1> form;
    std::unique_ptr<report::DataSetRegistry> reports;
    QHash<QString, QToolButton*> toolButtons;
    QHash<QString, QAction*> menuItems;
    QHash<QString, std::shared_ptr<std::function<void()>>> entryActions;
    bool picturesLoaded = false;
};

extern TForm1* Form1;
