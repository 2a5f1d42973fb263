#include "budget/TransferEngine.h"

#include "budget/Execution.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Numbers.h"

#include <QHash>
#include <exception>

using namespace Qt::StringLiterals;

namespace budget {

QString transferEntryLockMessage()
{
    return u"عند التحويل قم بالظغط على الزر (إدخال) لتأكيد التحويل"_s;
}
QString transferAboveCreditMessage()
{
    return u"لا يمكنك التحويل :المبلغ المحول أكبر من الإعتماد المفتوح"_s;
}
QString transferCancelQuestion()
{
    return u"سيتم إلغاء التحولات عند التأكيد ؟"_s;
}
QString transferPendingMessage()
{
    return u"قم بإلغاء التحويلات أولا ، لأنك لم تقم بتحويله"_s;
}
QString transferIncreasesFirstMessage()
{
    return u"قم بإلغاء التحويلات بالزيادة أولا"_s;
}
QString transferSpentCreditMessage(Currency free)
{
    return u"لا يمكنك التحويل : المبلغ المحول أكبر من الإعتماد غير المستهلك ، المبلغ الممكن تحويله : "_s
           + text::formatCurrency(u"#,##0.00"_s, free);
}
QString transferSpentIncreaseMessage(Currency free)
{
    return u"لا يمكنك إلغاء التحويل : جزء من المبلغ المضاف مستهلك ، الإعتماد غير المستهلك : "_s
           + text::formatCurrency(u"#,##0.00"_s, free);
}
QString unbalancedQuestion(const Unbalanced& u)
{
    const QString amount = [](Currency c) { return text::formatCurrency(u"#,##0.00"_s, c); }(u.unplaced);
    const QString article = u"المادة "_s + u.number + u" من الباب "_s + u.code + u" ("_s + u.name + u")"_s;
    if (u.stoppedDecision)
        return u"تحويل لم يكتمل : تم خصم "_s + text::formatCurrency(u"#,##0.00"_s, u.reduction) + u" من "_s + article
               + u" ولم يحول منه "_s + amount + u" .\n"_s
               + (u.canGoOn ? u"نعم : إلغاء هذا التحويل وإرجاع المبلغ إلى المادة ، لا : متابعة التحويل"_s
                            : u"هل تريد إلغاء هذا التحويل وإرجاع المبلغ إلى المادة ؟"_s);
    return u"اعتماد محذوف لا تقابله زيادة : "_s + amount + u" من "_s + article
           + u" .\nهل تريد إرجاعه إلى المادة ؟"_s;
}
QString transferUnequalMessage()
{
    return u"القروض المحولة غير متساوية "_s;
}
QString transferConfirmQuestion()
{
    return u"سيتم تأكيد التحويل على الميزانية،موافق"_s;
}

Currency Decision::increases() const
{
    Currency sum;
    for (const DecisionLine& l : lines)
        sum += l.increase;
    return sum;
}

struct TransferEngine::ArticleRow
{
    qint64 key = 0;
    QString branche, chapter, article, name, code;
    Currency total, budjetRest, budjetAnul, sup, supr, totalG;
    bool check = false;

    void applyRule() { totalG = total + sup - supr; }
    // The reduction given back: unticked, at its credit without it.
    void dropReduction()
    {
        supr = Currency();
        check = false;
        applyRule();
    }
    bool operator==(const ArticleRow&) const = default;
};

struct TransferEngine::WorkingRow
{
    qint64 key = 0;
    QString branche, chapter, article, name;
    Currency montant, sup;
    bool check = false;
    bool operator==(const WorkingRow&) const = default;
};

struct TransferEngine::Rows
{
    std::vector<ArticleRow> articles;
    std::vector<WorkingRow> working;
};

namespace {

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

QString str(const db::TableReader& r, const QString& f)
{
    return db::toText(r.value(f));
}

Currency cur(const db::TableReader& r, const QString& f)
{
    return db::toCurrency(r.value(f));
}

bool flag(const db::TableReader& r, const QString& f)
{
    return db::toBoolean(r.value(f));
}

// Typed amounts are taken to the cent, half away from zero.
Currency toCents(Currency amount)
{
    const qint64 raw = amount.raw();
    const qint64 hundredth = Currency::kScale / 100;
    const qint64 cents = raw >= 0 ? (raw + hundredth / 2) / hundredth : -((-raw + hundredth / 2) / hundredth);
    return Currency::fromRaw(cents * hundredth);
}

const QString kArticle = u"Article"_s;
const QString kWorking = u"Article1"_s;
const QString kChapters = u"Chapitre"_s;
const QString kWorkingChapters = u"Chapitre1"_s;

} // namespace

// A step that fails rolls its transaction back; this gives the engine its state back with it.
class TransferEngine::Keep
{
public:
    explicit Keep(TransferEngine& engine)
        : e(engine), pending(e.pendingAmount), source(e.source), entry(e.entryKind), row(e.entryRow),
          branche(e.sourceBranche), chapter(e.sourceChapter), last(e.lastSource), failures(std::uncaught_exceptions())
    {
    }
    ~Keep()
    {
        if (std::uncaught_exceptions() <= failures)
            return;
        e.pendingAmount = pending;
        e.source = source;
        e.entryKind = entry;
        e.entryRow = row;
        e.sourceBranche = branche;
        e.sourceChapter = chapter;
        e.lastSource = last;
    }

private:
    TransferEngine& e;
    Currency pending;
    std::optional<qint64> source;
    Entry entry;
    qint64 row;
    QString branche, chapter;
    qint64 last;
    int failures;
};

// A step's rows, read inside the step's transaction. save() writes the rows changed since the
// last save; commit() saves and ends the transaction. A step that returns without commit() leaves
// the file as it was.
class TransferEngine::Change
{
public:
    explicit Change(TransferEngine& engine) : e(engine), tx(engine.conn), before(engine.load()), rows(before) {}

    void save()
    {
        e.save(before, rows);
        before = rows;
    }
    void commit()
    {
        save();
        tx.commit();
    }

private:
    TransferEngine& e;
    db::Transaction tx;
    Rows before;

public:
    Rows rows; // what the step changes
};

TransferEngine::TransferEngine(db::Connection& connection, TransferMode mode) : conn(connection), transferMode(mode)
{
}

QString TransferEngine::pendingText() const
{
    return text::formatCurrency(u"#0.00"_s, pendingAmount);
}

// --- rows ---------------------------------------------------------------------------------------

TransferEngine::Rows TransferEngine::load() const
{
    Rows rows;
    for (db::TableReader r(conn, kArticle); r.next();) {
        ArticleRow a;
        a.key = db::toInteger(r.value(u"N°"_s));
        a.branche = str(r, u"Branche"_s);
        a.chapter = str(r, u"N°_chap"_s);
        a.article = str(r, u"N°_art"_s);
        a.name = str(r, u"Nom_art"_s);
        a.code = str(r, u"Code"_s);
        a.total = cur(r, u"Total"_s);
        a.budjetRest = cur(r, u"Budjet_Rest"_s);
        a.budjetAnul = cur(r, u"Budjet_Anul"_s);
        a.sup = cur(r, u"Montant_sup"_s);
        a.supr = cur(r, u"Montant_supr"_s);
        a.totalG = cur(r, u"Total_G"_s);
        a.check = flag(r, u"check"_s);
        rows.articles.push_back(a);
    }
    for (db::TableReader r(conn, kWorking); r.next();) {
        WorkingRow w;
        w.key = r.key();
        w.branche = str(r, u"Branche"_s);
        w.chapter = str(r, u"N°_chap"_s);
        w.article = str(r, u"N°_art"_s);
        w.name = str(r, u"Nom_art"_s);
        w.montant = cur(r, u"Montant"_s);
        w.sup = cur(r, u"Montant_sup"_s);
        w.check = flag(r, u"check"_s);
        rows.working.push_back(w);
    }
    return rows;
}

void TransferEngine::save(const Rows& before, const Rows& after)
{
    db::Statement article(conn, u"UPDATE "_s + q(kArticle) + u" SET "_s + q(u"check"_s) + u" = ?, "_s
                                    + q(u"Montant_sup"_s) + u" = ?, "_s + q(u"Montant_supr"_s) + u" = ?, "_s
                                    + q(u"Total_G"_s) + u" = ? WHERE "_s + q(u"N°"_s) + u" = ?"_s);
    for (size_t i = 0; i < after.articles.size(); ++i) {
        const ArticleRow& a = after.articles[i];
        if (a == before.articles[i])
            continue;
        article.reset();
        article.bind(1, a.check)
            .bind(2, db::currencyValue(a.sup))
            .bind(3, db::currencyValue(a.supr))
            .bind(4, db::currencyValue(a.totalG))
            .bind(5, a.key);
        article.exec();
    }
    db::Statement working(conn, u"UPDATE "_s + q(kWorking) + u" SET "_s + q(u"check"_s) + u" = ?, "_s
                                    + q(u"Montant"_s) + u" = ?, "_s + q(u"Montant_sup"_s) + u" = ? WHERE "_s
                                    + q(db::hiddenKeyColumn()) + u" = ?"_s);
    for (size_t i = 0; i < after.working.size(); ++i) {
        const WorkingRow& w = after.working[i];
        if (w == before.working[i])
            continue;
        working.reset();
        working.bind(1, w.check).bind(2, db::currencyValue(w.montant)).bind(3, db::currencyValue(w.sup)).bind(4, w.key);
        working.exec();
    }
}

int TransferEngine::findArticle(const Rows& rows, const WorkingRow& w) const
{
    for (size_t i = 0; i < rows.articles.size(); ++i) {
        const ArticleRow& a = rows.articles[i];
        const bool same = transferMode == TransferMode::Chapters
                              ? a.branche == w.branche && a.chapter == w.chapter && a.article == w.article
                              : a.branche == sourceBranche && a.chapter == sourceChapter && a.article == w.article;
        if (same)
            return int(i);
    }
    return -1;
}

int TransferEngine::findWorking(const Rows& rows, const ArticleRow& a) const
{
    for (size_t i = 0; i < rows.working.size(); ++i) {
        const int ai = findArticle(rows, rows.working[i]);
        if (ai >= 0 && rows.articles[size_t(ai)].key == a.key)
            return int(i);
    }
    return -1;
}

namespace {

template<typename Row>
int indexOf(const std::vector<Row>& rows, qint64 key)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return int(i);
    return -1;
}

// The budget's recorded transfers: Σ Montant_supr and Σ Montant_sup.
template<typename Articles>
std::pair<Currency, Currency> recorded(const Articles& articles)
{
    Currency reductions, increases;
    for (const auto& a : articles) {
        reductions += a.supr;
        increases += a.sup;
    }
    return {reductions, increases};
}

db::Error missingRow(const QString& table)
{
    return db::dataError(u"Row not found in "_s + table);
}

// The row of `key`; a row gone from the file is a data error.
template<typename Row>
Row& rowOf(std::vector<Row>& rows, qint64 key, const QString& table)
{
    const int i = indexOf(rows, key);
    if (i < 0)
        throw missingRow(table);
    return rows[size_t(i)];
}

} // namespace

TransferEngine::ArticleRow& TransferEngine::articleOf(Rows& rows, const WorkingRow& w) const
{
    const int i = findArticle(rows, w);
    if (i < 0)
        throw missingRow(kArticle);
    return rows.articles[size_t(i)];
}

void TransferEngine::followArticle(Rows& rows, const ArticleRow& a) const
{
    if (transferMode != TransferMode::Chapters)
        return;
    const int w = findWorking(rows, a);
    if (w >= 0)
        rows.working[size_t(w)].montant = a.totalG;
}

void TransferEngine::resetWorking(Rows& rows) const
{
    for (WorkingRow& w : rows.working) {
        const int ai = findArticle(rows, w);
        w.check = false;
        w.sup = Currency();
        if (ai >= 0)
            w.montant = rows.articles[size_t(ai)].totalG;
    }
}

void TransferEngine::rebuildChapterCopies()
{
    db::deleteRows(conn, kWorkingChapters);
    db::Statement chapter(conn, u"INSERT INTO "_s + q(kWorkingChapters) + u" ("_s + q(u"Branche"_s) + u", "_s
                                    + q(u"N°_chap"_s) + u", "_s + q(u"Nom_Chap"_s) + u", "_s + q(u"Montant"_s)
                                    + u", "_s + q(u"Montant_sup"_s) + u", "_s + q(u"check"_s) + u", "_s
                                    + q(u"Nom_Br"_s) + u") VALUES (?, ?, ?, ?, 0, 0, '')"_s);
    for (db::TableReader r(conn, kChapters); r.next();) {
        chapter.reset();
        chapter.bind(1, str(r, u"Branche"_s))
            .bind(2, str(r, u"N°_chap"_s))
            .bind(3, str(r, u"Nom_Chap"_s))
            .bind(4, db::currencyValue(cur(r, u"Total_G"_s)));
        chapter.exec();
    }
}

void TransferEngine::rebuildArticleList(const Rows& rows)
{
    db::deleteRows(conn, kWorking);
    db::Statement insert(conn, u"INSERT INTO "_s + q(kWorking) + u" ("_s + q(u"Branche"_s) + u", "_s
                                   + q(u"N°_chap"_s) + u", "_s + q(u"N°_art"_s) + u", "_s + q(u"Nom_art"_s)
                                   + u", "_s + q(u"Montant"_s) + u", "_s + q(u"Montant_sup"_s) + u", "_s
                                   + q(u"check"_s) + u") VALUES (?, ?, ?, ?, ?, 0, 0)"_s);
    for (const ArticleRow& a : rows.articles) {
        if (transferMode == TransferMode::Articles
            && (a.branche != sourceBranche || a.chapter != sourceChapter || a.key == lastSource))
            continue;
        insert.reset();
        // Within a chapter the list does not carry the section.
        insert.bind(1, transferMode == TransferMode::Chapters ? a.branche : QString())
            .bind(2, a.chapter)
            .bind(3, a.article)
            .bind(4, a.name)
            .bind(5, db::currencyValue(a.totalG));
        insert.exec();
    }
}

// --- activation ---------------------------------------------------------------------------------

std::vector<Currency> TransferEngine::spent(const Rows& rows) const
{
    std::vector<ExecutionArticle> articles;
    articles.reserve(rows.articles.size());
    for (const ArticleRow& a : rows.articles)
        articles.push_back({a.code, a.article, a.totalG});
    std::vector<Currency> out;
    out.reserve(rows.articles.size());
    for (const ArticleSpending& s : chargeOrders(articles, storedPaymentOrders(conn)))
        out.push_back(s.depence);
    return out;
}

// --- credit that no increase balances ------------------------------------------------------------

std::optional<Unbalanced> TransferEngine::findUnbalanced() const
{
    const Rows rows = load();
    const auto [reductions, increases] = recorded(rows.articles);
    const Currency unplaced = reductions - increases;
    if (unplaced <= Currency())
        return std::nullopt;
    auto describe = [](const ArticleRow& a) {
        Unbalanced u;
        u.article = a.key;
        u.code = a.code;
        u.number = a.article;
        u.name = a.name;
        u.reduction = a.supr;
        return u;
    };
    // The increases of a decision under way are on its ticked working rows; a flat list (within
    // a chapter) carries no section: its rows are in the source's.
    Currency placed;
    for (const WorkingRow& w : rows.working)
        if (w.check && w.sup > Currency())
            placed += w.sup;
    auto stopped = [&](const ArticleRow& source) -> std::optional<Unbalanced> {
        if (source.supr <= Currency() || source.supr - placed != unplaced)
            return std::nullopt;
        Unbalanced u = describe(source);
        u.stoppedDecision = true;
        u.unplaced = unplaced;
        u.canGoOn = true;
        for (const WorkingRow& w : rows.working) {
            if (!w.check || w.sup <= Currency())
                continue;
            const QString branche = w.branche.isEmpty() ? source.branche : w.branche;
            const ArticleRow* to = nullptr;
            for (const ArticleRow& a : rows.articles)
                if (a.branche == branche && a.chapter == w.chapter && a.article == w.article) {
                    to = &a;
                    break;
                }
            if (!to || to->key == source.key)
                return std::nullopt;
            u.placed.emplace_back(to->key, w.sup);
            if (transferMode == TransferMode::Articles && (to->branche != source.branche || to->chapter != source.chapter))
                u.canGoOn = false;
        }
        return u;
    };
    // A stopped decision: its source is still ticked (or, with increases placed, any article
    // whose reduction less those increases is the credit unplaced).
    for (const ArticleRow& a : rows.articles)
        if (a.check)
            if (auto u = stopped(a))
                return u;
    if (placed > Currency())
        for (const ArticleRow& a : rows.articles)
            if (auto u = stopped(a))
                return u;
    // Otherwise the reduction most likely to hold it: the smallest that covers it (one of
    // exactly that amount first), else the largest, given back whole (the next one follows).
    const ArticleRow* holder = nullptr;
    for (const ArticleRow& a : rows.articles)
        if (a.supr >= unplaced && (!holder || a.supr < holder->supr))
            holder = &a;
    for (const ArticleRow& a : rows.articles)
        if (!holder || (holder->supr < unplaced && a.supr > holder->supr))
            holder = &a;
    if (!holder || holder->supr <= Currency())
        return std::nullopt;
    Unbalanced u = describe(*holder);
    u.unplaced = std::min(holder->supr, unplaced);
    return u;
}

TransferResult TransferEngine::restoreUnbalanced(const Unbalanced& u)
{
    Keep keep(*this);
    Change change(*this);
    Rows& rows = change.rows;
    ArticleRow& a = rowOf(rows.articles, u.article, kArticle);
    if (u.stoppedDecision) {
        for (const auto& [key, amount] : u.placed) {
            ArticleRow& to = rowOf(rows.articles, key, kArticle);
            to.sup -= amount;
            to.applyRule();
        }
        a.dropReduction();
        for (WorkingRow& w : rows.working)
            if (w.check) {
                w.montant -= w.sup;
                w.sup = Currency();
                w.check = false;
            }
    } else {
        a.supr -= std::min(u.unplaced, a.supr);
        a.applyRule();
    }
    // The file changed since it was found: nothing is made.
    const auto [reductions, increases] = recorded(rows.articles);
    if (increases > reductions)
        return {transferIncreasesFirstMessage(), false, false};
    change.commit();
    pendingAmount = Currency();
    source.reset();
    entryKind = Entry::None;
    return {{}, true, false};
}

// --- activation ---------------------------------------------------------------------------------

void TransferEngine::activate(const Unbalanced* stopped)
{
    Keep keep(*this);
    db::Transaction tx(conn);
    {
        Change change(*this);
        Rows& rows = change.rows;
        for (ArticleRow& a : rows.articles) {
            if (stopped && a.key == stopped->article) {
                a.check = true;
                a.applyRule();
                sourceBranche = a.branche;
                sourceChapter = a.chapter;
                lastSource = a.key;
            } else if (transferMode == TransferMode::Articles || a.check) {
                a.check = false;
                a.applyRule();
            }
        }
        // A decision left unprinted when the window closed is not printed later without its source.
        resetWorking(rows);
        change.save();
        if (transferMode == TransferMode::Chapters) {
            rebuildChapterCopies();
            rebuildArticleList(rows);
        } else if (stopped) {
            rebuildArticleList(rows);
        }
        change.commit();
    }
    if (stopped) {
        // The stopped decision's increases back on their working rows.
        Change change(*this);
        Rows& rows = change.rows;
        for (const auto& [key, amount] : stopped->placed) {
            const ArticleRow& to = rowOf(rows.articles, key, kArticle);
            const int w = findWorking(rows, to);
            if (w < 0)
                throw missingRow(kWorking);
            WorkingRow& row = rows.working[size_t(w)];
            row.check = true;
            row.sup = amount;
            row.montant = to.totalG;
        }
        change.commit();
    }
    tx.commit();
    entryKind = Entry::None;
    entryRow = 0;
    if (stopped) {
        source = stopped->article;
        pendingAmount = stopped->unplaced;
    } else {
        source.reset();
        pendingAmount = Currency();
    }
}

// --- source side --------------------------------------------------------------------------------

SourceClick TransferEngine::sourceClick(qint64 article) const
{
    const Rows rows = load();
    const int i = indexOf(rows.articles, article);
    if (i < 0)
        return SourceClick::Nothing;
    if (source)
        return *source == article ? SourceClick::AskCancelSource : SourceClick::Refuse;
    const ArticleRow& a = rows.articles[size_t(i)];
    if (a.sup != Currency())
        return SourceClick::Nothing;
    if (a.supr > Currency()) {
        const auto [reductions, increases] = recorded(rows.articles);
        return increases > reductions - a.supr ? SourceClick::IncreasesFirst : SourceClick::AskCancelReduction;
    }
    return SourceClick::Toggle;
}

TransferResult TransferEngine::toggleSource(qint64 article)
{
    Keep keep(*this);
    if (source)
        return {transferPendingMessage(), false, false};
    Change change(*this);
    Rows& rows = change.rows;
    ArticleRow& a = rowOf(rows.articles, article, kArticle);
    TransferResult result;
    result.acted = true;
    if (a.check) {
        a.check = false;
        a.applyRule();
        if (entryKind == Entry::Source && entryRow == article)
            entryKind = Entry::None;
    } else {
        if (a.sup != Currency())
            return {};
        const QString branche = a.branche, chapter = a.chapter;
        for (ArticleRow& other : rows.articles)
            if (other.check && other.branche == branche && other.chapter == chapter) {
                other.check = false;
                other.applyRule();
            }
        a.check = true;
        a.applyRule();
        entryKind = Entry::Source;
        entryRow = article;
        sourceBranche = branche;
        sourceChapter = chapter;
        lastSource = article;
        result.reopenEditor = true;
    }
    change.commit();
    return result;
}

TransferResult TransferEngine::cancelReductionAndTick(qint64 article)
{
    Keep keep(*this);
    if (source)
        return {transferPendingMessage(), false, false};
    Change change(*this);
    ArticleRow& a = rowOf(change.rows.articles, article, kArticle);
    // The increases left may not exceed the reductions left: no credit is made.
    const auto [reductions, increases] = recorded(change.rows.articles);
    if (increases > reductions - a.supr)
        return {transferIncreasesFirstMessage(), false, false};
    a.dropReduction();
    followArticle(change.rows, a);
    change.save();
    TransferResult tick = toggleSource(article);
    change.commit();
    return tick;
}

TransferResult TransferEngine::confirmSource(Currency amount)
{
    Keep keep(*this);
    if (entryKind != Entry::Source)
        return {};
    const Currency x = toCents(amount);
    Change change(*this);
    ArticleRow& a = rowOf(change.rows.articles, entryRow, kArticle);
    entryKind = Entry::None;
    const Currency limit = transferMode == TransferMode::Chapters ? a.totalG : a.budjetRest;
    // What the payment orders charged to the article stays with it.
    const Currency unspent = a.totalG - spent(change.rows)[size_t(indexOf(change.rows.articles, a.key))];
    const Currency free = std::min(limit, unspent);
    TransferResult result;
    result.acted = true;
    if (x > free || x <= Currency()) {
        if (x > free)
            result.message = unspent < limit ? transferSpentCreditMessage(std::max(free, Currency()))
                                             : transferAboveCreditMessage();
        a.dropReduction();
    } else {
        a.supr = x;
        a.applyRule();
        pendingAmount = x;
        source = a.key;
    }
    change.commit();
    return result;
}

TransferResult TransferEngine::cancelSource()
{
    Keep keep(*this);
    Change change(*this);
    Rows& rows = change.rows;
    if (source) {
        for (const WorkingRow& w : rows.working)
            if (w.check && w.sup != Currency())
                return {transferIncreasesFirstMessage(), false, false};
        rowOf(rows.articles, *source, kArticle).dropReduction();
        for (WorkingRow& w : rows.working)
            w.check = false;
    } else {
        // A source ticked and not yet confirmed.
        for (ArticleRow& a : rows.articles)
            if (a.check && a.branche == sourceBranche && a.chapter == sourceChapter) {
                a.check = false;
                a.applyRule();
            }
    }
    change.commit();
    pendingAmount = Currency();
    source.reset();
    entryKind = Entry::None;
    return {{}, true, false};
}

// --- destination side ---------------------------------------------------------------------------

TransferResult TransferEngine::startDestination()
{
    Keep keep(*this);
    entryKind = Entry::None;
    if (transferMode == TransferMode::Chapters)
        return {{}, true, false};
    Change change(*this);
    // Increases of the decision stay on their rows until they are cancelled.
    for (const WorkingRow& w : change.rows.working)
        if (w.check && w.sup != Currency())
            return {};
    rebuildArticleList(change.rows);
    change.commit();
    return {{}, true, false};
}

TransferResult TransferEngine::toggleDestination(qint64 workingRow)
{
    Keep keep(*this);
    Change change(*this);
    Rows& rows = change.rows;
    WorkingRow& w = rowOf(rows.working, workingRow, kWorking);
    TransferResult result;
    if (w.check) {
        // Takes back this decision's increase d on the row; earlier increases stay.
        const Currency d = w.sup;
        if (d != Currency()) {
            ArticleRow& a = articleOf(rows, w);
            a.sup -= d;
            a.applyRule();
            pendingAmount += d;
        }
        w.montant -= d;
        w.sup = Currency();
        w.check = false;
        if (entryKind == Entry::Destination && entryRow == workingRow)
            entryKind = Entry::None;
    } else {
        const int ai = findArticle(rows, w);
        if (ai >= 0 && source && rows.articles[size_t(ai)].key == *source)
            return {}; // the source never receives its own credit
        for (WorkingRow& other : rows.working)
            if (other.check && other.sup == Currency()
                && (transferMode == TransferMode::Articles
                    || (other.branche == w.branche && other.chapter == w.chapter)))
                other.check = false;
        w.check = true;
        entryKind = Entry::Destination;
        entryRow = workingRow;
        result.reopenEditor = true;
    }
    result.acted = true;
    change.commit();
    return result;
}

TransferResult TransferEngine::confirmDestination(Currency amount)
{
    Keep keep(*this);
    if (entryKind != Entry::Destination)
        return {};
    const Currency x = toCents(amount);
    Change change(*this);
    WorkingRow& w = rowOf(change.rows.working, entryRow, kWorking);
    TransferResult result;
    if (x > pendingAmount) {
        // Refused: the row keeps its tick and its entry stays open.
        result.message = transferAboveCreditMessage();
        result.reopenEditor = true;
        return result;
    }
    result.acted = true;
    entryKind = Entry::None;
    if (x <= Currency()) {
        w.check = false;
        w.sup = Currency();
    } else {
        ArticleRow& a = articleOf(change.rows, w);
        a.sup += x;
        a.applyRule();
        w.montant += x;
        w.sup = x;
        pendingAmount -= x;
    }
    change.commit();
    return result;
}

TransferResult TransferEngine::cancelDestinations(const QString& branche, const QString& chapter)
{
    Keep keep(*this);
    Change change(*this);
    Rows& rows = change.rows;
    bool ticked = false;
    for (const WorkingRow& w : rows.working)
        ticked = ticked || w.check;
    if (!ticked)
        return {};
    entryKind = Entry::None;
    Currency back;
    for (WorkingRow& w : rows.working) {
        if (transferMode == TransferMode::Chapters && (w.branche != branche || w.chapter != chapter))
            continue;
        const int ai = findArticle(rows, w);
        if (ai < 0)
            continue;
        ArticleRow& a = rows.articles[size_t(ai)];
        if (w.check && w.sup != Currency()) {
            a.sup -= w.sup;
            a.applyRule();
            back += w.sup;
        }
        w.montant = a.totalG;
        w.sup = Currency();
        w.check = false;
    }
    pendingAmount += back;
    change.commit();
    return {{}, true, false};
}

// --- recorded increases -------------------------------------------------------------------------

IncreaseClick TransferEngine::increaseClick(qint64 article) const
{
    const Rows rows = load();
    const int i = indexOf(rows.articles, article);
    if (i < 0 || rows.articles[size_t(i)].sup <= Currency())
        return IncreaseClick::Nothing;
    if (source)
        return IncreaseClick::Refuse;
    const ArticleRow& a = rows.articles[size_t(i)];
    return a.total - a.supr < spent(rows)[size_t(i)] ? IncreaseClick::Spent : IncreaseClick::Ask;
}

TransferResult TransferEngine::cancelIncrease(qint64 article)
{
    Keep keep(*this);
    if (source)
        return {transferPendingMessage(), false, false};
    Change change(*this);
    ArticleRow& a = rowOf(change.rows.articles, article, kArticle);
    // Credit already spent stays with the article.
    const Currency used = spent(change.rows)[size_t(indexOf(change.rows.articles, article))];
    if (a.total - a.supr < used)
        return {transferSpentIncreaseMessage(std::max(a.totalG - used, Currency())), false, false};
    a.sup = Currency();
    a.applyRule();
    followArticle(change.rows, a);
    change.commit();
    return {{}, true, false};
}

// --- printing and closing -----------------------------------------------------------------------

QString TransferEngine::printRefusal() const
{
    return pendingText() == u"0.00"_s ? QString() : transferUnequalMessage();
}

void TransferEngine::prepareDecision()
{
    Keep keep(*this);
    entryKind = Entry::None;
    Change change(*this);
    for (WorkingRow& w : change.rows.working)
        if (w.check && w.sup == Currency())
            w.check = false;
    change.commit();
}

Decision TransferEngine::decision() const
{
    const Rows rows = load();
    Decision d;
    for (const ArticleRow& a : rows.articles)
        if (a.check && !d.hasSource) {
            d.hasSource = true;
            d.sourceChapter = a.chapter;
            d.sourceArticle = a.article;
            d.sourceOpen = a.budjetRest;
            d.sourceReduction = a.supr;
            d.sourceNew = a.totalG;
        }
    for (const WorkingRow& w : rows.working)
        if (w.check)
            d.lines.push_back({w.chapter, w.article, w.montant - w.sup, w.sup, w.montant});
    return d;
}

void TransferEngine::finishPrint()
{
    Keep keep(*this);
    Change change(*this);
    for (ArticleRow& a : change.rows.articles)
        a.check = false;
    resetWorking(change.rows);
    change.commit();
    source.reset();
    entryKind = Entry::None;
}

TransferResult TransferEngine::close()
{
    Keep keep(*this);
    if (pendingAmount > Currency())
        return {transferPendingMessage(), false, false};
    db::Transaction tx(conn);
    if (entryKind != Entry::None) {
        // The entry not confirmed: its row as before it began.
        Change change(*this);
        if (entryKind == Entry::Source) {
            ArticleRow& a = rowOf(change.rows.articles, entryRow, kArticle);
            a.check = false;
            a.applyRule();
        } else if (WorkingRow& w = rowOf(change.rows.working, entryRow, kWorking); w.sup == Currency()) {
            w.check = false;
        }
        change.commit();
    }
    RecomputeTransferChapters(conn);
    tx.commit();
    entryKind = Entry::None;
    return {{}, true, false};
}

void RecomputeTransferChapters(db::Connection& c)
{
    struct Sums
    {
        Currency total, totalG, anul;
    };
    QHash<QString, Sums> sums;
    auto key = [](const db::TableReader& r) { return str(r, u"Branche"_s) + u'\x1f' + str(r, u"N°_chap"_s); };
    db::Transaction tx(c);
    for (db::TableReader r(c, kArticle); r.next();) {
        Sums& s = sums[key(r)];
        s.total += cur(r, u"Total"_s);
        s.totalG += cur(r, u"Total_G"_s);
        s.anul += cur(r, u"Budjet_Anul"_s);
    }
    db::Statement update(c, u"UPDATE "_s + q(kChapters) + u" SET "_s + q(u"Montant"_s) + u" = ?, "_s
                                + q(u"Total_G"_s) + u" = ?, "_s + q(u"Montant_sup"_s) + u" = ? WHERE rowid = ?"_s);
    for (db::TableReader r(c, kChapters); r.next();) {
        const Sums s = sums.value(key(r));
        update.reset();
        update.bind(1, db::currencyValue(s.total))
            .bind(2, db::currencyValue(s.totalG))
            .bind(3, db::currencyValue(s.anul))
            .bind(4, r.key());
        update.exec();
    }
    tx.commit();
}

} // namespace budget
