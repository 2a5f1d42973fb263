#pragma once
// What the two credit-transfer windows share (Form32 between chapters, Form31 between the
// articles of one chapter): the source side (a chapter grid and the article grid), the
// destination side (the working-copy grid), the pending amount, the one-shot editor, the entry
// lock, painting, the scrolling note, printing the decision and closing. The steps themselves
// are the transfer engine's; the handlers ask the questions, call it and keep the controls'
// enabled states.
#include "budget/TransferEngine.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <initializer_list>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TTransferForm;
}
namespace db {
class DataSource;
class TableObject;
}
namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
}

class TTransferForm : public ui::Form
{
    Q_OBJECT

public:
    ~TTransferForm() override;

    budget::TransferEngine& engine();

    QLabel* Label1;           // heading
    QLabel* Label4;           // the scrolling note
    QLabel* Memo4;            // "باقي التحويل"
    QLabel* Panel4;           // the pending amount
    ui::DBGrid* DBGrid1;      // source articles (Article)
    ui::DBGrid* DBGrid4;      // destination working rows (Article1)
    QLineEdit *Memo1, *Memo2, *Memo5; // article, working-copy article and chapter names
    QLineEdit* Edit1;         // hidden: the pending amount after the last accepted step
    QToolButton *ToolButton13, *ToolButton15; // source start and cancel
    QPushButton *BitBtn5, *BitBtn4;           // print, exit
    ui::DatePicker* DateTimePicker1;           // the decision date
    ui::ScrollingNotice* Timer1;               // the note's timer, running from start-up

    report::Report frxReport1; // the transfer decision

protected:
    // What each window calls its own: the heading, the names of the source chapter grid, the
    // destination chapter grid (none within a chapter: the grid and Memo7 go) and the
    // destination start and cancel buttons, and where the scrolling note turns back.
    struct WindowNames
    {
        QString heading;
        QString sourceChapters, destinationChapters, destinationStart, destinationCancel;
        int noteEnd = 0, noteTag = 0;
    };
    // A click on a source chapter opens its articles at the first one.
    TTransferForm(budget::TransferMode mode, const QString& name, const QString& templateName,
                  const WindowNames& names);

    void FormActivate() override;
    bool FormCloseQuery() override;

    // Handlers shared by both windows.
    void sourceStart();
    void sourceArticleClick(const QString& field);
    void sourceArticleEnter();
    void sourceCancel();
    void destinationStart();
    void destinationArticleClick(const QString& field);
    void destinationArticleEnter();
    void destinationCancel();
    void increaseDoubleClick();
    void print();

    // The window's own parts.
    virtual void activateTables() = 0;
    virtual void restoreTables() = 0;
    // Releases the tables for the decision's data and sets them back after the preview.
    virtual void decisionTables(bool printing) = 0;
    virtual QString decisionTitle() const = 0;
    virtual void destinationStarted() = 0;
    virtual void destinationCancelled() = 0;
    virtual void sourceAccepted() = 0;
    virtual void sourceDropped() = 0; // the amount confirmed was 0 or less: the article unticked
    virtual void sourceCancelled() = 0;
    virtual void printed() {}

    // The tables behind the grids. `detail` follows the chapter (Branche;N°_chap) of `master`,
    // unfiltered; a released table follows no master; reopened tables read the file again.
    static void linkToChapter(db::TableObject* detail, db::DataSource* master);
    static void releaseMaster(db::TableObject* t);
    static void unfilter(db::TableObject* t);
    static void reopen(std::initializer_list<db::TableObject*> tables);

    // After every step: the shown tables read the file again, the pending amount is shown.
    void refresh();
    void showPending();
    // The one-shot editor on `field` of the current row of `grid`.
    void oneShotEditor(ui::DBGrid* grid, const QString& field);
    // Credit that no increase balances, named one finding at a time and given back on Yes. A
    // decision stopped before it was printed and not given back (No, or the give-back refused)
    // is returned to go on in this window when the window can hold it; otherwise the window
    // says where it is finished. No new decision starts beside it (SourceClick::Unfinished).
    std::optional<budget::Unbalanced> askAboutUnbalanced();
    // The window as its opening leaves it; with `stopped`, that decision goes on.
    void begin(const budget::Unbalanced* stopped);
    // A decision that stopped before it was printed goes on: the controls as after its source
    // amount was accepted, the source article shown.
    void goOn(qint64 article);
    // An entry is open: the message, then back to its row with the editor open.
    bool entryLocked();
    // The open entry's row, its editor open again (a step refused while it was open).
    void reopenEntry();
    void showNames();
    QString name() const { return windowName; }

    std::unique_ptr<budget::TransferEngine> transfers;
    budget::TransferMode transferMode = budget::TransferMode::Chapters;
    ui::DBGrid* chapterGrid = nullptr;      // source chapters (Chapitre)
    ui::DBGrid* workingChapters = nullptr;  // destination chapters (Chapitre1), between chapters
    QToolButton* destStart = nullptr;
    QToolButton* destCancel = nullptr;
    QLineEdit* Memo7 = nullptr;             // working-copy chapter name, between chapters

private:
    text::Currency typedAmount(db::TableObject& table, const QString& field);
    std::unique_ptr<Ui::TTransferForm> form;
    QString windowName;
};
