#pragma once
// Credit transfers: credit taken from one expenditure article (the source) and spread over one or
// more other articles (the destinations), between chapters (Form32) or within one chapter (Form31).
//
// The receiving side works on the working copies: between chapters `Chapitre1`/`Article1` hold
// one row per chapter and article; within a chapter `Article1` is a flat list of the source
// chapter's other articles. An article and its working copy are paired by their keys (Branche,
// N°_chap, N°_art; within a chapter N°_art in the source chapter).
//
// Each decision has a number from its accepted source amount on; the table `Transfert` ties
// every reduction and increase to its decision (one row per decision and article), so that
// every cancel, give-back and recovery takes back what that decision did and nothing else.
// Transfers recorded before the ties existed carry none: for them the budget-wide rules below
// apply as they always did.
//
// The engine holds the source, the pending amount and the open entry; every operation runs in
// one transaction on the file and returns the message the window shows. Rules it keeps:
// - every Article row: Total_G = Total + Montant_sup - Montant_supr;
// - while a decision is under way (from the accepted source amount until it is printed or its
//   source is cancelled): pending = the source's reduction - the increases it placed;
//   otherwise pending = 0;
// - a decision's reduction equals the increases it placed plus what is pending: cancelling an
//   increase gives its credit back to the source of the decision that placed it, and a
//   recorded reduction is cancelled only once its decision has no increase left. A decision
//   cut before it was printed is found at the next opening (findUnbalanced);
// - no credit is made: the budget's credit after transfers (Σ Total_G) with what is pending
//   never exceeds the credit voted (Σ Total);
// - no credit spent is taken: every step is judged at its commit by the credit check
//   (CreditCover): a reduction is at most the article's credit after transfers less what the
//   payment orders charged to it, and a step that takes an increase back (untick, destination
//   cancel, cancel of a recorded increase, give-back, clearing) is refused when the article would
//   keep less credit than it has spent;
// - a printed decision's left and right totals are equal;
// - an entry left unconfirmed when the window closes leaves its row as before the entry.
// Amounts typed are taken to the cent.
#include "budget/TransferMessages.h"
#include "platform/text/Currency.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace budget {

using text::Currency;

enum class TransferMode { Chapters, Articles };

// What the window does after an operation.
struct TransferResult
{
    QString message;          // shown in a message box when not empty
    bool acted = false;       // something was written
    bool reopenEditor = false; // the one-shot editor opens (again) on the entry row
};

// What a click on the tick cell of a source article leads to.
enum class SourceClick {
    Nothing,          // the article received credit: it cannot give any
    Refuse,           // a decision is under way: transferPendingMessage()
    AskCancelSource,  // the source under way: question, then cancelSource()
    AskCancelReduction, // a recorded reduction: question, then cancelReductionAndTick()
    IncreasesFirst,   // a recorded reduction that increases still use: transferIncreasesFirstMessage()
    Unfinished,       // a decision stopped before it was printed is finished or given back first
    Toggle            // toggleSource()
};
// What a double-click on an article's increase leads to.
// Spent: the increase is partly spent, cancelIncrease() refuses it with its message.
enum class IncreaseClick { Nothing, Refuse, Ask, Spent };

// One line of the printed decision.
struct DecisionLine
{
    QString chapter;
    QString article;
    Currency before;   // the destination's credit before the increase
    Currency increase;
    Currency after;
};
struct Decision
{
    bool hasSource = false;
    QString sourceChapter, sourceArticle;
    Currency sourceOpen;      // Budjet_Rest
    Currency sourceReduction; // Montant_supr
    Currency sourceNew;       // Total_G
    std::vector<DecisionLine> lines;
    Currency increases() const;
};

// Credit taken from an article that no increase balances, found when a transfer window opens:
// a decision that stopped after its source was confirmed (the program or the machine stopped
// before it was printed or cancelled), or, among transfers recorded before decisions were tied,
// an increase cancelled while its reduction stayed.
struct Unbalanced
{
    qint64 article = 0;           // Article N°
    QString code, number, name;   // its chapter code, N°_art and Nom_art
    Currency reduction;           // its Montant_supr
    Currency unplaced;            // the credit that no increase balances
    // A decision stopped before it was printed: its number (0 for one recorded before decisions
    // were tied) and the increases it placed (article N°, amount), taken back with its
    // reduction when the credit is given back.
    bool stoppedDecision = false;
    qint64 decision = 0;
    std::vector<std::pair<qint64, Currency>> placed;
    // The decision can go on in this window (within a chapter: its increases stay in the
    // source's chapter).
    bool canGoOn = false;
};
// The window's question: what was found, and whether to give the credit back.
QString unbalancedQuestion(const Unbalanced& u);

class TransferEngine
{
public:
    enum class Entry { None, Source, Destination };

    TransferEngine(db::Connection& connection, TransferMode mode);

    TransferMode mode() const { return transferMode; }
    Currency pending() const { return pendingAmount; }
    // "#0.00"
    QString pendingText() const;
    bool decisionUnderWay() const { return source.has_value(); }
    std::optional<qint64> sourceArticle() const { return source; }
    // The number of the decision under way (0 when none).
    qint64 decisionNumber() const { return source ? decisionKey : 0; }
    // The chapter of the last source ticked (Branche, N°_chap).
    QString sourceBrancheKey() const { return sourceBranche; }
    QString sourceChapterKey() const { return sourceChapter; }
    Entry entry() const { return entryKind; }
    // Article N° (source entry) or working row key (destination entry).
    qint64 entryKey() const { return entryRow; }

    // Before activation: a reduction that no increase balances, if any (a stopped decision
    // first, else the reduction that holds the credit unplaced).
    std::optional<Unbalanced> findUnbalanced() const;
    // Gives its credit back: a stopped decision is cancelled whole (its increases taken back,
    // its reduction dropped), refused when an increase it placed is already spent; otherwise
    // the reduction is lowered by the unplaced credit.
    TransferResult restoreUnbalanced(const Unbalanced& u);

    // Window activation. Between chapters: the ticked articles are unticked (Total_G by the row
    // rule) and the working copies rebuilt from Chapitre and Article. Within a chapter: every
    // article unticked and brought to the row rule. The open entry ends. With `stopped` (a
    // decision that can go on): its source stays ticked, its increases are on their ticked
    // working rows and the pending amount is its unplaced credit, as before it stopped.
    void activate(const Unbalanced* stopped = nullptr);

    // Source side. A refused amount leaves the entry open on its ticked article. No new decision
    // starts while one stopped before it was printed is on file: the click that would start one
    // gives Unfinished, and toggleSource() refuses such a tick (transferUnfinishedMessage()).
    SourceClick sourceClick(qint64 article) const;
    TransferResult toggleSource(qint64 article);
    TransferResult cancelReductionAndTick(qint64 article);
    TransferResult confirmSource(Currency amount);
    TransferResult cancelSource();

    // Destination side. `chapter` is the destination chapter's Branche and N°_chap (between
    // chapters); within a chapter it is not used.
    TransferResult startDestination();
    TransferResult toggleDestination(qint64 workingRow);
    TransferResult confirmDestination(Currency amount);
    TransferResult cancelDestinations(const QString& branche, const QString& chapter);

    // A recorded increase cancelled (its source side has its own cancel): the article's whole
    // increase, each decision's part given back to that decision's source.
    IncreaseClick increaseClick(qint64 article);
    TransferResult cancelIncrease(qint64 article);

    // The estimates window's clearing of an article's transfers (the step that stores its new
    // amounts follows in the same transaction): every decision that touches the article is
    // removed whole (its reduction with the increases it placed, on every article), and what
    // the article carries from before the ties is dropped. Refused when an increase taken back is spent, or when dropping an untied
    // reduction would make credit (transferIncreasesFirstMessage()).
    TransferResult clearArticle(qint64 article);

    // Printing: the refusal when the totals are not equal (empty when printable), the rows of
    // the decision, then what follows the preview.
    QString printRefusal() const;
    // Whether the decision would hold a transfer: a ticked destination given an increase. None
    // (every amount refused or taken back) prints nothing.
    bool hasTransfer() const;
    // After the Yes: the open entry ends (a ticked row without increase is unticked).
    TransferResult prepareDecision();
    Decision decision() const;
    TransferResult finishPrint();

    // Closing: refused while an amount is pending; otherwise an entry not confirmed ends as if
    // it had not begun (the source or working row unticked), then each chapter's Montant,
    // Total_G and Montant_sup from its articles' Total, Total_G and Budjet_Anul.
    TransferResult close();

private:
    struct ArticleRow;
    struct WorkingRow;
    struct Tie;
    struct Rows;
    class Refused;  // a step that would take credit already spent: the program's error, its text the refusal
    class Keep;     // the engine's state given back when a step fails
    class Change;   // a step's rows and its transaction

    Rows load() const;
    void save(const Rows& before, Rows& after);
    void rebuildChapterCopies();
    void rebuildArticleList(const Rows& rows);
    int findArticle(const Rows& rows, const WorkingRow& w) const;
    int findWorking(const Rows& rows, const ArticleRow& a) const;
    // The article of a working row; a data error when it has none.
    ArticleRow& articleOf(Rows& rows, const WorkingRow& w) const;
    // Between chapters: the article's working copy takes the article's credit.
    void followArticle(Rows& rows, const ArticleRow& a) const;
    // Every working row unticked, without increase, at its article's credit.
    void resetWorking(Rows& rows) const;
    // Runs a step, which the credit check may refuse at its commit: the refusal becomes its
    // message, the file and the engine as before the step (an entry still open is reopened).
    // Every step that writes goes through it.
    template<typename Step>
    TransferResult refusable(Step step);
    TransferResult tickSource(qint64 article);
    // The stopped decision that no new decision may start beside.
    bool unfinishedOnFile() const;
    // Decisions recorded before the ties, found by what the working rows and ticks show.
    std::optional<Unbalanced> findUntied(const Rows& rows) const;

    db::Connection& conn;
    TransferMode transferMode;
    Currency pendingAmount;
    std::optional<qint64> source;
    qint64 decisionKey = 0;
    Entry entryKind = Entry::None;
    qint64 entryRow = 0;
    // The chapter of the last source ticked and its article (within a chapter: the list is built
    // from that chapter, without that article).
    QString sourceBranche, sourceChapter;
    qint64 lastSource = 0;
};

// Each chapter's Montant, Total_G and Montant_sup := Σ Total, Σ Total_G, Σ Budjet_Anul of its
// articles, in one transaction.
void RecomputeTransferChapters(db::Connection& connection);

// The estimates window's clearing (TransferEngine::clearArticle) on the file, in one
// transaction.
TransferResult clearArticleTransfers(db::Connection& connection, qint64 article);

} // namespace budget
