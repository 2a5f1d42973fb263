/*
 * Lays out a template's pages onto sheets and acts as the EvalContext for every expression the
 * bands hold. The constructor indexes each aggregate by band name. run then prepares each page in
 * this order: report title, data bands recursively with their headers, details and footers,
 * summary, and finally the fixed bands when a sheet closes. Totals accumulate as rows print, but a
 * total printed before its rows (a band in pending) looks ahead by re-walking the data and then
 * restoring every position. When a row does not fit, breakSheet carries the sheet's tail onto a
 * new sheet. Sub-report rows that overflow their rectangle are kept in leftOvers and continued
 * after the band that holds them.
 */
#include "platform/report/LayoutEngine.h"

#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Visits the band's filter, then every expression in its objects' text templates and highlights,
// including table cells, and then recurses into child bands depth first.
void forEachBandExpression(Band& b, const std::function<void(const Expression&)>& fn)
{
    if (!b.compiledFilter.isNull())
        fn(b.compiledFilter);
    auto object = [&](Object& o) {
        for (const auto& s : o.compiled.segments())
            if (!s.expr.isNull())
                fn(s.expr);
        for (const Highlight& h : o.highlights)
            fn(h.compiled);
    };
    for (Object& o : b.objects) {
        object(o);
        for (Object& c : o.cells)
            object(c);
    }
    for (Band& c : b.children)
        forEachBandExpression(c, fn);
}

// Flow bands stack down the sheet at y. Page header, page footer, column footer and overlay bands
// are placed at fixed positions through printFixed instead.
bool isFlow(BandKind k)
{
    return k != BandKind::PageHeader && k != BandKind::PageFooter && k != BandKind::ColumnFooter
        && k != BandKind::Overlay;
}

} // namespace

void forEachExpression(Template& t, const std::function<void(const Expression&)>& fn)
{
    for (Page& p : t.pages)
        for (Band& b : p.bands)
            forEachBandExpression(b, fn);
}

LayoutEngine::LayoutEngine(Template& t, const LayoutInput& in, int totalPages) : t(t), in(in), totalPages(totalPages)
{
    // keep holds a copy of each expression that has an aggregate, sharing its parsed tree,
    // alongside the aggregate pointers taken from it.
    forEachExpression(t, [&](const Expression& e) {
        bool any = false;
        e.forEachAggregate([&](const Aggregate& a) {
            any = true;
            // Band names are compared in lower case. An aggregate naming a band that is missing
            // from t.bands throws here, before any page is prepared.
            if (!t.bands.contains(a.band.toLower()))
                throw text::Error(u"SUM يشير إلى شريط غير موجود: %1"_s.arg(a.band));
            // Keyed by address, so two call sites with the same text still get separate
            // accumulators in acc.
            aggByBand[a.band.toLower()].push_back(&a);
        });
        if (any)
            keep.push_back(e);
    });
}

Document LayoutEngine::run()
{
    doc.name = in.documentName.isEmpty() ? t.name : in.documentName;
    doc.title = t.title;
    // Start handlers run on each run, so they run twice when layoutReport makes two passes.
    if (in.events)
        for (const auto& h : in.events->start)
            h();
    for (const Page& p : t.pages)
        if (p.visible && !p.subReportOnly)
            runPage(p);
    return std::move(doc);
}

// ---- evaluation context ----

DataSet* LayoutEngine::dataSet(const QString& userName)
{
    // Both a missing resolver and a null result throw a Data error naming the set.
    DataSet* d = in.dataSet ? in.dataSet(userName) : nullptr;
    if (!d)
        throw text::Error(u"مصدر البيانات %1 غير معرف في التقرير"_s.arg(userName), text::Error::Kind::Data);
    return d;
}

Value LayoutEngine::field(const QString& dataSetName, const QString& fieldName)
{
    return normalise(dataSet(dataSetName)->value(fieldName));
}

Value LayoutEngine::name(const QString& ident)
{
    // System names are checked before variables, so a variable named page, line or date can never
    // be read here. Variable keys are lower case, as LayoutInput requires.
    const QString n = ident.toLower();
    if (n == u"page" || n == u"page#")
        return double(pageNo);
    if (n == u"totalpages")
        return double(totalPages);
    if (n == u"line" || n == u"line#")
        return double(curBand ? lines.value(curBand) : 0);
    if (n == u"date")
        return in.now.date();
    if (n == u"time")
        return in.now.time().toString(u"hh:mm:ss"_s);
    if (n == u"now")
        return in.now;
    if (n == u"value")
        return highlightValue;
    const auto it = in.variables.constFind(n);
    if (it != in.variables.constEnd())
        return *it;
    throw text::Error(u"اسم غير معروف في التقرير: %1"_s.arg(ident));
}

Value LayoutEngine::objectText(const QString& object)
{
    const Object* o = t.objects.value(object.toLower());
    if (!o)
        throw text::Error(u"العنصر %1 غير موجود في التقرير"_s.arg(object));
    // An object that has already printed gives its printed text. Otherwise its template is
    // evaluated now. The depth check lets up to nine nested evaluations through, so objects whose
    // texts refer to each other throw instead of recursing without end.
    const auto it = printed.constFind(o);
    if (it != printed.constEnd())
        return *it;
    if (textDepth > 8)
        throw text::Error(u"إحالة دائرية بين نصوص التقرير: %1"_s.arg(object));
    ++textDepth;
    const QString s = evalText(*o);
    --textDepth;
    return s;
}

Value LayoutEngine::aggregate(const Aggregate& a)
{
    // While the aggregate's band is still pending, meaning its rows have not printed yet, a total
    // that is not running is computed by looking ahead. Otherwise the accumulator is read, and a
    // default Acc is used when none exists.
    if (!pending.isEmpty() && !(a.flags & Aggregate::Running)) {
        const Band* b = t.bands.value(a.band.toLower());
        if (b && pending.contains(b))
            return lookAhead(a, *b);
    }
    const Acc c = acc.value(&a);
    return a.count ? double(c.count) : c.sum;
}

// Walks the band's rows through its filter and sums the argument with the same compensated
// summation as accumulate. It saves curBand, the band's line counter and the data set position
// first, and restores them afterwards, so the print in progress resumes exactly where it was.
double LayoutEngine::lookAhead(const Aggregate& a, const Band& b)
{
    // An invisible band contributes nothing unless the aggregate asks for CountInvisible.
    if (!b.visible && !(a.flags & Aggregate::CountInvisible))
        return 0;
    DataSet* ds = b.dataSet.isEmpty() ? nullptr : dataSet(b.dataSet);
    const Band* savedBand = curBand;
    const int savedLine = lines.value(&b);
    const int savedPos = ds ? ds->position() : 0;
    pending.remove(&b);   // a SUM inside the argument must not look ahead again
    double sum = 0, carry = 0;
    qint64 count = 0;
    curBand = &b;
    // The line counter restarts so that a Line read inside the argument gives each row the number
    // it will print with.
    lines[&b] = 0;
    if (ds)
        ds->first();
    // A band without a data set runs rowCount times instead.
    for (int i = 0; ds ? !ds->eof() : i < b.rowCount; ++i) {
        if (b.maxRows > 0 && count >= b.maxRows)
            break;
        if (passes(b)) {
            ++lines[&b];
            ++count;
            if (a.argument) {
                const double x = toNumber(Expression::evaluateNode(*a.argument, *this)) - carry;
                const double s = sum + x;
                carry = (s - sum) - x;
                sum = s;
            }
        }
        if (ds)
            ds->next();
    }
    // The band is put back into pending, so later totals that print before its rows also look
    // ahead.
    pending.insert(&b);
    lines[&b] = savedLine;
    curBand = savedBand;
    if (ds)
        ds->setPosition(savedPos);
    return a.count ? double(count) : sum;
}

// printBand calls this for each data band print, before rendering the band, so a total shown in
// the row itself already includes that row. The count grows even for COUNT, which has no argument.
void LayoutEngine::accumulate(const Band& b)
{
    const auto it = aggByBand.constFind(b.name.toLower());
    if (it == aggByBand.constEnd())
        return;
    for (const Aggregate* a : *it) {
        if (!b.visible && !(a->flags & Aggregate::CountInvisible))
            continue;
        Acc& c = acc[a];
        ++c.count;
        if (a->argument) {
            // Kahan summation keeps long columns of amounts exact to the cent.
            const double x = toNumber(Expression::evaluateNode(*a->argument, *this)) - c.carry;
            const double s = c.sum + x;
            c.carry = (s - c.sum) - x;
            c.sum = s;
        }
    }
}

// Called when a non-resumed runData starts a band's rows, so a group total restarts for each
// master row. Running aggregates are never removed and carry on across groups.
void LayoutEngine::resetAggregates(const Band& b)
{
    const auto it = aggByBand.constFind(b.name.toLower());
    if (it == aggByBand.constEnd())
        return;
    for (const Aggregate* a : *it)
        if (!(a->flags & Aggregate::Running))
            acc.remove(a);
}

// Handler keys are lower case. An empty map or an empty band name fires nothing.
void LayoutEngine::fire(const QHash<QString, std::vector<Events::Handler>>& map, const QString& n)
{
    if (map.isEmpty() || n.isEmpty())
        return;
    const auto it = map.constFind(n.toLower());
    if (it != map.constEnd())
        for (const auto& h : *it)
            h();
}

// ---- pages and sheets ----

void LayoutEngine::runPage(const Page& p)
{
    design = &p;
    // Page sizes are in millimetres, and kUnitsPerMm converts them to band units. For example, a
    // width of 210 with margins of 10 on each side gives 190 mm of usable width.
    ox = p.marginLeft * kUnitsPerMm;
    oy = p.marginTop * kUnitsPerMm;
    pageW = (p.width - p.marginLeft - p.marginRight) * kUnitsPerMm;
    pageH = (p.height - p.marginTop - p.marginBottom) * kUnitsPerMm;
    // Sheet numbers run on across pages unless the page resets them.
    if (p.resetPageNumbers)
        pageNo = 0;
    repeatHeaders.clear();
    // Totals printed above their rows (title, page header) look ahead through them.
    for (const Band& b : p.bands)
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            pending.insert(&b);
    // The first sheet prints the report title. Rows its sub-reports left over are continued only
    // after that, once the sheet is set up.
    newSheet(true);
    for (const Band& b : p.bands)
        if (b.kind == BandKind::ReportTitle)
            continueSubReports(&b);
    for (const Band& b : p.bands)
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            runData(b);
    for (const Band& b : p.bands)
        if (b.kind == BandKind::ReportSummary)
            printBand(b);
    // Rows left over by a sub-report of a band outside the flow (a page header) end the page.
    continueSubReports(nullptr);
    finishSheet();
}

void LayoutEngine::continueSubReports(const Band* holder)
{
    // k does not advance after an erase, because the next entry shifts into slot k. The entry is
    // copied before the erase, since erasing invalidates references into leftOvers.
    for (size_t k = 0; k < leftOvers.size();) {
        if (holder && leftOvers[k].holder != holder) {
            ++k;
            continue;
        }
        const LeftOver l = leftOvers[k];
        leftOvers.erase(leftOvers.begin() + qsizetype(k));
        // The sub-report's bands stand at its rectangle's left, as they did inside it.
        std::function<void(const Band&, double)> place = [&](const Band& b, double x) {
            // A zero offset is removed rather than stored, and bandX.value then gives 0.
            if (x != 0)
                bandX.insert(&b, x);
            else
                bandX.remove(&b);
            for (const Band& c : b.children)
                place(c, x);
        };
        for (const Band& b : l.page->bands)
            place(b, l.x);
        bool after = false;
        for (const Band& b : l.page->bands) {
            // Bands before the stopped band already printed inside the rectangle, so they are
            // skipped. Data bands after it run in full.
            if (&b == l.band) {
                after = true;
                runData(b, l.position);
            } else if (after && (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)) {
                runData(b);
            }
        }
        for (const Band& b : l.page->bands)
            if (b.kind == BandKind::ReportSummary)
                printBand(b);
        for (const Band& b : l.page->bands)
            place(b, 0);
    }
}

// Counts only visible bands of the kind on the current page design.
double LayoutEngine::heightOf(BandKind k) const
{
    double h = 0;
    for (const Band& b : design->bands)
        if (b.kind == k && b.visible)
            h += b.height;
    return h;
}

void LayoutEngine::newSheet(bool first)
{
    // The open sheet gets its fixed bands before the next sheet begins.
    if (sheetOpen)
        finishSheet();
    ++pageNo;
    Sheet s;
    s.design = design->name;
    s.number = pageNo;
    s.widthMm = design->width;
    s.heightMm = design->height;
    s.landscape = design->landscape;
    doc.sheets.push_back(std::move(s));
    sheetOpen = true;
    placedData = false;
    onSheet.clear();
    // A value suppressed as repeated is shown again on the first row of every sheet.
    shown.clear();
    y = 0;
    // Flow bands must end above the page and column footers. For example, pageH 2770 with a footer
    // of 100 and a column footer of 50 gives a limit of 2620.
    limit = pageH - heightOf(BandKind::PageFooter) - heightOf(BandKind::ColumnFooter);
    if (first)
        for (const Band& b : design->bands)
            if (b.kind == BandKind::ReportTitle)
                printBand(b, false);
    // The page header is drawn when the first row of the sheet is placed, so it can show
    // that row's fields (the first employee of the page); its room is kept now.
    headerY = y;
    // A page header that is invisible still sets headerPending, so its before and after events
    // fire once per sheet even though nothing is drawn.
    headerPending = heightOf(BandKind::PageHeader) > 0
        || std::any_of(design->bands.begin(), design->bands.end(), [](const Band& b) { return b.kind == BandKind::PageHeader; });
    y += heightOf(BandKind::PageHeader);
    for (const Band& b : design->bands)
        if (b.kind == BandKind::ColumnHeader)
            printBand(b, false);
    // The list is copied because printing a band can push to repeatHeaders or erase from it
    // through runData.
    const std::vector<const Band*> again = repeatHeaders;
    for (const Band* h : again)
        printBand(*h, false);
}

void LayoutEngine::flushHeader()
{
    // Prints the page headers into the room reserved at headerY, once per sheet. It is triggered
    // by the first flow band printed, or by finishSheet when no band was printed.
    if (!headerPending)
        return;
    headerPending = false;
    double at = headerY;
    for (const Band& b : design->bands)
        if (b.kind == BandKind::PageHeader && b.visible) {
            printFixed(b, at);
            at += b.height;
        }
}

void LayoutEngine::printFixed(const Band& b, double atY)
{
    // printBand moves y forward, and restoring it keeps the flow position unchanged. mayBreak is
    // false, so a fixed band never opens a sheet.
    const double saved = y;
    y = atY;
    printBand(b, false);
    y = saved;
}

void LayoutEngine::finishSheet()
{
    if (!sheetOpen)
        return;
    flushHeader();
    // Column footers sit directly under the last flow band. Page footers sit at the bottom of the
    // page, and overlays at the top of the sheet.
    double at = y;
    for (const Band& b : design->bands)
        if (b.kind == BandKind::ColumnFooter && b.visible) {
            printFixed(b, at);
            at += b.height;
        }
    at = pageH - heightOf(BandKind::PageFooter);
    for (const Band& b : design->bands)
        if (b.kind == BandKind::PageFooter && b.visible) {
            printFixed(b, at);
            at += b.height;
        }
    for (const Band& b : design->bands)
        if (b.kind == BandKind::Overlay)
            printFixed(b, 0);
    sheetOpen = false;
}

// ---- data bands ----

bool LayoutEngine::passes(const Band& b)
{
    // A band without a filter passes every row.
    return b.compiledFilter.isNull() || toBool(b.compiledFilter.evaluate(*this));
}

void LayoutEngine::advance(const Band&, DataSet* ds, int& i)
{
    if (ds)
        ds->next();
    ++i;
}

bool LayoutEngine::anyDetailRow(const Band& b)
{
    // The first detail band without a data set answers at once from its rowCount. Scanning moves a
    // detail data set, which runData rewinds with first() before printing.
    for (const Band& d : b.children) {
        if (d.kind != BandKind::DetailData)
            continue;
        if (d.dataSet.isEmpty())
            return d.rowCount > 0;
        DataSet* ds = dataSet(d.dataSet);
        for (ds->first(); !ds->eof(); ds->next())
            if (passes(d))
                return true;
    }
    return false;
}

void LayoutEngine::runData(const Band& b, int resumeAt)
{
    // A resumeAt of 0 or more continues rows that a sub-report left over, keeping their aggregates
    // and line count, and starting from that data set position or row index.
    const bool resumed = resumeAt >= 0;
    // The rows of a sub-report that keeps to its rectangle stop at its bottom.
    const bool boxed = target && subPage
        && std::any_of(subPage->bands.begin(), subPage->bands.end(), [&](const Band& c) { return &c == &b; });
    bool stopped = false;
    DataSet* ds = b.dataSet.isEmpty() ? nullptr : dataSet(b.dataSet);
    const Band* header = nullptr;      // above the first row
    const Band* continued = nullptr;   // above the rows on the sheets they run onto
    const Band* footer = nullptr;
    bool hasDetails = false;
    for (const Band& c : b.children) {
        if (c.kind == BandKind::Header) (c.continuation ? continued : header) = &c;
        else if (c.kind == BandKind::Footer) footer = &c;
        else hasDetails = true;
    }
    // The continuation header repeats on later sheets. Without one, the header repeats only when
    // it asks to be reprinted on each new page.
    const Band* repeated = continued ? continued : header && header->reprintOnNewPage ? header : nullptr;
    const Band* outer = curBand;
    const Band* outerHeading = tableHeading;
    // From here on, totals read the accumulators. The header alone is printed with the band
    // pending again, so its totals look ahead over all the rows.
    pending.remove(&b);
    if (!resumed) {
        resetAggregates(b);
        lines[&b] = 0;
    }
    walking.push_back(&b);
    int rows = resumed ? lines.value(&b) : 0, i = 0;
    if (ds && resumed)
        ds->setPosition(resumeAt);
    else if (ds)
        ds->first();
    else if (resumed)
        i = resumeAt;
    bool first = true;
    while ((ds ? !ds->eof() : i < b.rowCount) && (b.maxRows == 0 || rows < b.maxRows)) {
        curBand = &b;
        // A skipped row, whether filtered out or missing its details, does not count toward
        // maxRows.
        if (!passes(b) || (!b.printIfDetailEmpty && hasDetails && !anyDetailRow(b))) {
            advance(b, ds, i);
            continue;
        }
        if (boxed) {
            std::vector<Item> probe;
            std::vector<Shown> values;
            // The probe render only measures the row. A row that would pass the rectangle's bottom
            // is saved, together with every row after it, as a leftover at the current position.
            if (y + renderBand(b, probe, values) > subBottom + 0.01) {
                leftOvers.push_back({ nullptr, nullptr, subPage, &b, ds ? ds->position() : i, subX });
                stopped = true;
                break;
            }
        }
        ++lines[&b];
        // Details are marked pending, so totals printed in this row look ahead over this row's
        // details.
        for (const Band& c : b.children)
            if (c.kind == BandKind::DetailData)
                pending.insert(&c);
        if (first && resumed) {
            // Rows continued from a sub-report: their continuation heading stands above them.
            if (continued)
                printBand(*continued);
            if (repeated)
                repeatHeaders.push_back(repeated);
        } else if (rows == 0) {
            if (header) {
                pending.insert(&b);
                printBand(*header);
                pending.remove(&b);
            }
            if (repeated)
                repeatHeaders.push_back(repeated);
        } else if (b.startNewPage && !target) {
            newSheet(false);
        }
        tableHeading = repeated;
        printBand(b);
        for (const Band& c : b.children)
            if (c.kind == BandKind::DetailData)
                runData(c);
        // Set again after the details, because the nested runData calls change tableHeading for
        // their own rows.
        tableHeading = repeated;
        curBand = &b;
        // afterRow fires after the row and all its details, with curBand back on this band.
        fire(in.events ? in.events->afterRow : QHash<QString, std::vector<Events::Handler>>(), b.name);
        ++rows;
        first = false;
        advance(b, ds, i);
    }
    curBand = outer;
    walking.pop_back();
    // Totals printed before the rows left over (under the rectangle) look ahead through them all.
    if (stopped)
        pending.insert(&b);
    // Removing the heading from repeatHeaders stops it from repeating on sheets that follow the
    // band's rows.
    if (repeated)
        std::erase(repeatHeaders, repeated);
    // A band without rows prints its heading only when the heading asks to, above its footer.
    if (rows == 0 && header && header->printWhenEmpty)
        printBand(*header);
    // A stopped band's footer is skipped here, since its rows continue elsewhere as a leftover.
    if (footer && !stopped && (rows > 0 || footer->printWhenEmpty))
        printBand(*footer);
    tableHeading = outerHeading;
}

// ---- printing a band ----

double LayoutEngine::renderBand(const Band& b, std::vector<Item>& items, std::vector<Shown>& values)
{
    items.clear();
    values.clear();
    std::vector<Shown>* outer = recording;
    // Shown values are recorded only when printing onto sheets. The outer recording is restored
    // for nested renders.
    recording = target ? nullptr : &values;
    const double h = renderObjects(b, items);
    recording = outer;
    return h;
}

void LayoutEngine::printBand(const Band& b, bool mayBreak)
{
    if (in.events)
        fire(in.events->before, b.name);
    const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
    // Invisible data bands still accumulate and fire their events. They only produce no items.
    if (data)
        accumulate(b);
    if (b.visible) {
        // The pending page header is drawn just before the first flow band other than a title or a
        // column header, so it reads the fields of the sheet's first row.
        if (!target && isFlow(b.kind) && b.kind != BandKind::ReportTitle && b.kind != BandKind::ColumnHeader)
            flushHeader();
        std::vector<Item> items;
        std::vector<Shown> values;
        double h = renderBand(b, items, values);
        // A row never splits: when it does not fit, it opens the next sheet (unless the
        // sheet holds nothing yet, where splitting would not help).
        if (mayBreak && !target && h > 0 && y + h > limit + 0.01 && placedData) {
            breakSheet(b);
            // The band is rendered again on the new sheet, so values that depend on the sheet,
            // such as Page, are current.
            h = renderBand(b, items, values);
        }
        // Inside a sub-report, items go into the rectangle at subX. On a sheet, they are offset by
        // the margins and the band's bandX.
        const QPointF at = target ? QPointF(subX, y) : QPointF(ox + bandX.value(&b), oy + y);
        std::vector<Item>& out = target ? *target : doc.sheets.back().items;
        Placed placed;
        placed.begin = out.size();
        placed.end = out.size() + items.size();
        placed.top = y;
        placed.band = &b;
        for (Item& it : items) {
            it.rect.translate(at);
            it.line.translate(at);
            if (it.band.isEmpty())
                it.band = b.name;
            out.push_back(std::move(it));
        }
        // Only flow bands with height on a sheet are recorded in onSheet, and breakSheet reads
        // those records to choose what moves.
        if (!target && h > 0 && isFlow(b.kind)) {
            switch (b.kind) {
            case BandKind::Header: placed.kind = Placed::Heading; break;
            case BandKind::MasterData:
            case BandKind::DetailData: placed.kind = Placed::Row; break;
            case BandKind::Footer:
            case BandKind::ReportSummary: placed.kind = Placed::Total; break;
            default: placed.kind = Placed::Other; break;
            }
            // The positions of the enclosing data sets are kept, so a heading reprinted on a later
            // sheet can read this row's group.
            if (data) {
                placed.heading = tableHeading;
                for (const Band* w : walking)
                    if (w != &b && !w->dataSet.isEmpty()) {
                        DataSet* ds = dataSet(w->dataSet);
                        placed.masters.emplace_back(ds, ds->position());
                    }
            }
            for (Shown& v : values)
                v.item += placed.begin;
            placed.values = std::move(values);
            onSheet.push_back(std::move(placed));
        }
        y += h;
        // A sheet counts as holding data only once a flow band other than a title or a column
        // header has height. Before that, printBand never breaks the sheet.
        if (isFlow(b.kind) && b.kind != BandKind::ReportTitle && b.kind != BandKind::ColumnHeader && h > 0)
            placedData = true;
        // The rows its sub-reports' rectangles did not hold follow it (a title's, once its sheet
        // is set up).
        if (!target && isFlow(b.kind) && b.kind != BandKind::ReportTitle)
            continueSubReports(&b);
    }
    if (in.events)
        fire(in.events->after, b.name);
}

namespace {

bool holds(const Band& master, const Band& b)
{
    // Checks direct children only, not deeper descendants.
    return std::any_of(master.children.begin(), master.children.end(), [&](const Band& c) { return &c == &b; });
}

} // namespace

void LayoutEngine::breakSheet(const Band& b)
{
    const bool row = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
    const bool total = b.kind == BandKind::Footer || b.kind == BandKind::ReportSummary;
    // The tail of the sheet that goes over with `b`: a heading with no row under it; a group's
    // row (a master row over its details) whose first line is `b`, unless it stands first on the
    // sheet; for a total, the last row (with the totals printed under it, and its group's row
    // when it is that group's first line). The headings above what goes over go along.
    std::vector<Item>& items = doc.sheets.back().items;
    size_t leave = items.size();
    size_t first = onSheet.size();
    const Band* taken = nullptr;       // the last row taken, going up
    // Going up from the last entry, a band is taken only while its items end exactly where the
    // kept part ends, so only a contiguous tail moves. For example, if the report summary does not
    // fit, it takes the footer above it, then the last row, then that row's master row when the
    // row is a detail of it, then the heading above.
    while (first > 0) {
        const Placed& p = onSheet[first - 1];
        if (p.end != leave)
            break;
        bool take = false;
        switch (p.kind) {
        case Placed::Heading:
            // A heading goes over with its first row, or with the total of a band without rows.
            take = row || taken || total;
            break;
        case Placed::Total:
            take = total && !taken;
            break;
        case Placed::Row:
            if (taken)
                take = taken->kind == BandKind::DetailData && holds(*p.band, *taken);
            else if (total)
                take = true;
            else if (row && holds(*p.band, b))
                take = std::any_of(onSheet.begin(), onSheet.begin() + qsizetype(first) - 1,
                                   [](const Placed& q) { return q.kind == Placed::Row; });
            if (take)
                taken = p.band;
            break;
        case Placed::Other:
            break;
        }
        if (!take)
            break;
        leave = p.begin;
        --first;
    }
    std::vector<Item> moving(std::make_move_iterator(items.begin() + qsizetype(leave)), std::make_move_iterator(items.end()));
    std::vector<Placed> leaving(std::make_move_iterator(onSheet.begin() + qsizetype(first)), std::make_move_iterator(onSheet.end()));
    items.erase(items.begin() + qsizetype(leave), items.end());
    // With nothing leaving, the new sheet starts from the current y.
    const double top = leaving.empty() ? y : leaving.front().top;
    const double height = y - top;

    // The headings that go over stand where they stood: the new sheet does not repeat them above.
    // Nor the heading of the rows whose group's row goes over: they begin under it, not continue.
    const std::vector<const Band*> repeating = repeatHeaders;
    for (const Placed& p : leaving) {
        if (p.kind == Placed::Heading)
            std::erase(repeatHeaders, p.band);
        if (row && p.kind == Placed::Row && holds(*p.band, b))
            std::erase(repeatHeaders, tableHeading);
    }
    newSheet(false);
    // repeatHeaders is restored after newSheet, so the sheets that follow still repeat as before.
    repeatHeaders = repeating;
    // The moved items are placed directly rather than through printBand, so the page header must
    // be flushed here first.
    flushHeader();
    // A row that goes over without its heading gets it, unless the new sheet shows it already.
    const auto firstRow = std::find_if(leaving.begin(), leaving.end(), [](const Placed& p) { return p.kind != Placed::Total; });
    if (firstRow != leaving.end() && firstRow->kind == Placed::Row && firstRow->heading
        && std::find(repeating.begin(), repeating.end(), firstRow->heading) == repeating.end()) {
        // The heading reads the row's master rows (a group's name), where they stood for it.
        std::vector<std::pair<DataSet*, int>> now;
        for (const auto& [ds, row] : firstRow->masters)
            now.emplace_back(ds, ds->position());
        const bool moved = now != firstRow->masters;
        if (moved)
            for (const auto& [ds, row] : firstRow->masters)
                ds->setPosition(row);
        printBand(*firstRow->heading, false);
        if (moved)
            for (auto it = now.rbegin(); it != now.rend(); ++it)
                it->first->setPosition(it->second);
    }
    if (leaving.empty())
        return;

    // For example, a moved part whose top was 2400, placed on a sheet whose headers end at 300,
    // shifts by -2100.
    const double dy = y - top;
    std::vector<Item>& out = doc.sheets.back().items;
    const size_t base = out.size();
    for (Item& it : moving) {
        it.rect.translate(0, dy);
        it.line.translate(0, dy);
        out.push_back(std::move(it));
    }
    for (Placed& p : leaving) {
        p.begin = p.begin - leave + base;
        p.end = p.end - leave + base;
        p.top += dy;
        // What goes over opens the sheet: its values are shown, whatever stood above them.
        for (Shown& v : p.values) {
            v.item = v.item - leave + base;
            // The text is written again because the item may have been blanked as a repeat of a
            // value above it on the old sheet.
            out[v.item].text = v.text;
            shown[v.object] = v.text;
        }
        onSheet.push_back(std::move(p));
    }
    // y grows by the height of the moved part.
    y += height;
    placedData = true;
}

} // namespace report
