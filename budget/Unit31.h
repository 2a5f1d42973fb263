#pragma once
// Credit transfers between the articles of one chapter: credit taken from one article and
// spread over the chapter's other articles, listed flat in Article1; prints the article variant
// of the transfer decision; closing recomputes the chapter totals.
#include "budget/UnitTransfers.h"

class TForm31 : public TTransferForm
{
    Q_OBJECT

public:
    explicit TForm31(QWidget* parent = nullptr);

    ui::DBGrid* DBGrid2; // source chapters (Chapitre)
    QToolButton *ToolButton4, *ToolButton5; // destination start and cancel
    QLineEdit* Edit2; // hidden: the source article's row within its chapter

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
    void printed() override;
};

extern TForm31* Form31;
