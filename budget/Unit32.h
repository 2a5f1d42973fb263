#pragma once
// Credit transfers between chapters: credit taken from one article of one chapter and spread
// over articles of other chapters, through the working copies Chapitre1/Article1; prints the
// chapter variant of the transfer decision; closing recomputes the chapter totals.
#include "budget/UnitTransfers.h"

class TForm32 : public TTransferForm
{
    Q_OBJECT

public:
    explicit TForm32(QWidget* parent = nullptr);

    ui::DBGrid* DBGrid3; // source chapters (Chapitre)
    ui::DBGrid* DBGrid2; // destination chapters (Chapitre1)
    QToolButton *ToolButton1, *ToolButton2; // destination start and cancel
    QLineEdit* memo7() const { return Memo7; }

    // The destination chapter is never the source chapter: the next one, or the previous one
    // when the source is the last.
    void chooseDestinationChapter();

protected:
    void activateTables() override;
    void restoreTables() override;
    void decisionTables(bool printing) override;
    QString decisionTitle() const override;
    void destinationStarted() override;
    void destinationCancelled() override;
    void sourceAccepted() override;
    void sourceDropped() override;
    void sourceCancelled() override;
};

extern TForm32* Form32;
