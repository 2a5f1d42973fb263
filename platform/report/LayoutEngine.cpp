#include "platform/report/LayoutEngine.h"

#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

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
    forEachExpression(t, [&](const Expression& e) {
        bool any = false;
        e.forEachAggregate([&](const Aggregate& a) {
            any = true;
            if (!t.bands.contains(a.band.toLower()))
                throw text::Error(u"SUM يشير إلى شريط غير موجود: %1"_s.arg(a.band));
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
    if (!pending.isEmpty() && !(a.flags & Aggregate::Running)) {
        const Band* b = t.bands.value(a.band.toLower());
        if (b && pending.contains(b))
            return lookAhead(a, *b);
    }
    const Acc c = acc.value(&a);
    return a.count ? double(c.count) : c.sum;
}

double LayoutEngine::lookAhead(const Aggregate& a, const Band& b)
{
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
    lines[&b] = 0;
    if (ds)
        ds->first();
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
    pending.insert(&b);
    lines[&b] = savedLine;
    curBand = savedBand;
    if (ds)
        ds->setPosition(savedPos);
    return a.count ? double(count) : sum;
}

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

void LayoutEngine::resetAggregates(const Band& b)
{
    const auto it = aggByBand.constFind(b.name.toLower());
    if (it == aggByBand.constEnd())
        return;
    for (const Aggregate* a : *it)
        if (!(a->flags & Aggregate::Running))
            acc.remove(a);
}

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
    ox = p.marginLeft * kUnitsPerMm;
    oy = p.marginTop * kUnitsPerMm;
    pageW = (p.width - p.marginLeft - p.marginRight) * kUnitsPerMm;
    pageH = (p.height - p.marginTop - p.marginBottom) * kUnitsPerMm;
    if (p.resetPageNumbers)
        pageNo = 0;
    repeatHeaders.clear();
    // Totals printed above their rows (title, page header) look ahead through them.
    for (const Band& b : p.bands)
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            pending.insert(&b);
    newSheet(true);
    for (const Band& b : p.bands)
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            runData(b);
    for (const Band& b : p.bands)
        if (b.kind == BandKind::ReportSummary)
            printBand(b);
    finishSheet();
}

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
    rowsOnSheet = 0;
    y = 0;
    limit = pageH - heightOf(BandKind::PageFooter) - heightOf(BandKind::ColumnFooter);
    if (first)
        for (const Band& b : design->bands)
            if (b.kind == BandKind::ReportTitle)
                printBand(b, false);
    // The page header is drawn when the first row of the sheet is placed, so it can show
    // that row's fields (the first employee of the page); its room is kept now.
    headerY = y;
    headerPending = heightOf(BandKind::PageHeader) > 0
        || std::any_of(design->bands.begin(), design->bands.end(), [](const Band& b) { return b.kind == BandKind::PageHeader; });
    y += heightOf(BandKind::PageHeader);
    for (const Band& b : design->bands)
        if (b.kind == BandKind::ColumnHeader)
            printBand(b, false);
    const std::vector<const Band*> again = repeatHeaders;
    for (const Band* h : again)
        printBand(*h, false);
}

void LayoutEngine::flushHeader()
{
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

void LayoutEngine::runData(const Band& b)
{
    DataSet* ds = b.dataSet.isEmpty() ? nullptr : dataSet(b.dataSet);
    const Band* header = nullptr;
    const Band* footer = nullptr;
    bool hasDetails = false;
    for (const Band& c : b.children) {
        if (c.kind == BandKind::Header) header = &c;
        else if (c.kind == BandKind::Footer) footer = &c;
        else hasDetails = true;
    }
    const Band* outer = curBand;
    const Band* outerHeading = tableHeading;
    pending.remove(&b);
    resetAggregates(b);
    lines[&b] = 0;
    int rows = 0, i = 0;
    if (ds)
        ds->first();
    while ((ds ? !ds->eof() : i < b.rowCount) && (b.maxRows == 0 || rows < b.maxRows)) {
        curBand = &b;
        if (!passes(b) || (!b.printIfDetailEmpty && hasDetails && !anyDetailRow(b))) {
            advance(b, ds, i);
            continue;
        }
        ++lines[&b];
        for (const Band& c : b.children)
            if (c.kind == BandKind::DetailData)
                pending.insert(&c);
        if (rows == 0 && header) {
            pending.insert(&b);
            printBand(*header);
            pending.remove(&b);
            if (header->reprintOnNewPage)
                repeatHeaders.push_back(header);
        } else if (rows > 0 && b.startNewPage && !target) {
            newSheet(false);
        }
        tableHeading = header;
        printBand(b);
        for (const Band& c : b.children)
            if (c.kind == BandKind::DetailData)
                runData(c);
        tableHeading = header;
        curBand = &b;
        fire(in.events ? in.events->afterRow : QHash<QString, std::vector<Events::Handler>>(), b.name);
        ++rows;
        advance(b, ds, i);
    }
    curBand = outer;
    if (header)
        std::erase(repeatHeaders, header);
    if (footer && (rows > 0 || footer->printWhenEmpty))
        printBand(*footer);
    tableHeading = outerHeading;
}

// ---- printing a band ----

void LayoutEngine::printBand(const Band& b, bool mayBreak)
{
    if (in.events)
        fire(in.events->before, b.name);
    const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
    if (data)
        accumulate(b);
    if (b.visible) {
        if (!target && isFlow(b.kind) && b.kind != BandKind::ReportTitle && b.kind != BandKind::ColumnHeader)
            flushHeader();
        std::vector<Item> items;
        double h = renderObjects(b, items);
        // A row never splits: when it does not fit, it opens the next sheet (unless the
        // sheet holds nothing yet, where splitting would not help).
        if (mayBreak && !target && h > 0 && y + h > limit + 0.01 && placedData) {
            breakSheet(b);
            items.clear();
            h = renderObjects(b, items);
        }
        const QPointF at = target ? QPointF(subX, y) : QPointF(ox, oy + y);
        std::vector<Item>& out = target ? *target : doc.sheets.back().items;
        const Placed placed{ int(doc.sheets.size()) - 1, out.size(), out.size() + items.size(), y, nullptr };
        for (Item& it : items) {
            it.rect.translate(at);
            it.line.translate(at);
            out.push_back(std::move(it));
        }
        if (!target && h > 0) {
            if (b.kind == BandKind::Header) {
                lastHeading = placed;
                lastHeading.band = &b;
            } else if (data) {
                lastRow = placed;
                lastRow.band = tableHeading;
                ++rowsOnSheet;
            }
        }
        y += h;
        if (isFlow(b.kind) && b.kind != BandKind::ReportTitle && b.kind != BandKind::ColumnHeader && h > 0)
            placedData = true;
    }
    if (in.events)
        fire(in.events->after, b.name);
}

void LayoutEngine::breakSheet(const Band& b)
{
    std::vector<Item>& items = doc.sheets.back().items;
    const int sheet = int(doc.sheets.size()) - 1;
    const bool row = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
    const bool total = b.kind == BandKind::Footer || b.kind == BandKind::ReportSummary;
    size_t leave = items.size();       // the items from here on leave this sheet
    std::vector<Item> carried;         // the rows among them, moved as they are
    const Band* heading = nullptr;     // the heading of what moves
    bool headingLeaves = false;        // that heading was the last thing on this sheet
    if (row && lastHeading.sheet == sheet && lastHeading.end == items.size()) {
        // A heading with no row under it goes with the row.
        leave = lastHeading.begin;
        heading = lastHeading.band;
        headingLeaves = true;
    } else if (total && lastRow.sheet == sheet) {
        // A total takes the last row along, and that row's heading when no other row stays under it.
        leave = lastRow.begin;
        heading = lastRow.band;
        carried.assign(std::make_move_iterator(items.begin() + qsizetype(lastRow.begin)), std::make_move_iterator(items.end()));
        if (rowsOnSheet == 1 && lastHeading.sheet == sheet && lastHeading.end == lastRow.begin && lastHeading.band == heading) {
            leave = lastHeading.begin;
            headingLeaves = true;
        }
    }
    const double carriedTop = lastRow.top, carriedHeight = y - lastRow.top;
    items.erase(items.begin() + qsizetype(leave), items.end());
    newSheet(false);
    flushHeader();
    // The heading goes above what moved, unless the new sheet repeats it already.
    const bool repeated = heading && std::find(repeatHeaders.begin(), repeatHeaders.end(), heading) != repeatHeaders.end();
    if (heading && !repeated && (headingLeaves || (!carried.empty() && heading->reprintOnNewPage)))
        printBand(*heading, false);
    if (carried.empty())
        return;
    const double dy = y - carriedTop;
    std::vector<Item>& out = doc.sheets.back().items;
    const size_t begin = out.size();
    for (Item& it : carried) {
        it.rect.translate(0, dy);
        it.line.translate(0, dy);
        out.push_back(std::move(it));
    }
    lastRow.sheet = int(doc.sheets.size()) - 1;
    lastRow.begin = begin;
    lastRow.end = out.size();
    lastRow.top = y;
    rowsOnSheet = 1;
    y += carriedHeight;
    placedData = true;
}

} // namespace report
