#include "platform/report/LayoutEngine.h"

#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <QBuffer>
#include <QImageReader>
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

QImage decodePicture(const QVariant& v)
{
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty())
        return {};
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);   // format from the content, within Qt's allocation limit
    reader.setDecideFormatFromContent(true);
    return reader.read();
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
    pending.remove(&b);
    resetAggregates(b);
    lines[&b] = 0;
    int rows = 0, i = 0;
    if (ds)
        ds->first();
    while (ds ? !ds->eof() : i < b.rowCount) {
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
        printBand(b);
        for (const Band& c : b.children)
            if (c.kind == BandKind::DetailData)
                runData(c);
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
            newSheet(false);
            flushHeader();
            items.clear();
            h = renderObjects(b, items);
        }
        const QPointF at = target ? QPointF(subX, y) : QPointF(ox, oy + y);
        std::vector<Item>& out = target ? *target : doc.sheets.back().items;
        for (Item& it : items) {
            it.rect.translate(at);
            it.line.translate(at);
            out.push_back(std::move(it));
        }
        y += h;
        if (isFlow(b.kind) && b.kind != BandKind::ReportTitle && b.kind != BandKind::ColumnHeader && h > 0)
            placedData = true;
    }
    if (in.events)
        fire(in.events->after, b.name);
}

double LayoutEngine::renderObjects(const Band& b, std::vector<Item>& out)
{
    double bottom = b.height;
    for (const Object& o : b.objects) {
        if (in.events)
            fire(in.events->before, o.name);
        if (!o.visible)
            continue;
        switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::CharBoxes:
            renderText(o, o.geom.topLeft(), out, bottom);
            break;
        case ObjectKind::Picture: {
            Item it;
            it.kind = Item::Image;
            it.name = o.name;
            it.rect = o.geom;
            it.frame = o.frame;
            it.keepAspect = o.keepAspect;
            it.image = o.dataSet.isEmpty() ? o.image : decodePicture(dataSet(o.dataSet)->value(o.field));
            out.push_back(std::move(it));
            break;
        }
        case ObjectKind::Line: {
            Item it;
            it.kind = Item::Line;
            it.name = o.name;
            it.line = QLineF(o.geom.topLeft(), o.geom.bottomRight());
            it.frame = o.frame;
            it.frame.sides = Frame::All;
            out.push_back(std::move(it));
            break;
        }
        case ObjectKind::Shape: {
            Item it;
            it.kind = Item::Box;
            it.name = o.name;
            it.rect = o.geom;
            it.fill = o.fill;
            it.gradientEnd = o.gradientEnd;
            it.frame = o.frame;
            out.push_back(std::move(it));
            break;
        }
        case ObjectKind::Table:
            renderTable(o, out, bottom);
            break;
        case ObjectKind::Chart:
            renderChart(o, out);
            break;
        case ObjectKind::SubReport:
            renderSubReport(o, out, bottom);
            break;
        }
        if (in.events)
            fire(in.events->after, o.name);
    }
    return bottom;
}

QString LayoutEngine::evalText(const Object& o, Value* single)
{
    if (!o.codeSet && o.text.isEmpty() && !o.dataSet.isEmpty() && !o.field.isEmpty()) {
        const Value v = field(o.dataSet, o.field);
        if (single)
            *single = v;
        return formatValue(v, o.format, o.hideZeros);
    }
    QString s;
    int exprs = 0;
    Value last;
    for (const auto& seg : o.compiled.segments()) {
        if (seg.expr.isNull()) {
            s += seg.literal;
            continue;
        }
        last = seg.expr.evaluate(*this);
        ++exprs;
        s += formatValue(last, o.format, o.hideZeros);
    }
    if (single)
        *single = exprs == 1 && o.compiled.segments().size() == 1 ? last : Value(s);
    return s;
}

void LayoutEngine::applyHighlights(const Object& o, const Value& v, Item& it)
{
    if (o.highlights.empty())
        return;
    highlightValue = v;
    for (const Highlight& h : o.highlights) {
        if (!toBool(h.compiled.evaluate(*this)))
            continue;
        if (h.fontColor.isValid())
            it.font.color = h.fontColor;
        if (h.fill.isValid())
            it.fill = h.fill;
    }
    highlightValue = Value();
}

void LayoutEngine::renderText(const Object& o, const QPointF& at, std::vector<Item>& out, double& bottom)
{
    Value v;
    QString s = evalText(o, &v);
    printed[&o] = s;
    if (o.suppressRepeated) {
        const auto it = shown.constFind(&o);
        const bool same = it != shown.constEnd() && *it == s;
        shown[&o] = s;
        if (same)
            s.clear();
    }
    Item it;
    it.kind = Item::Text;
    it.name = o.name;
    it.rect = QRectF(at, o.geom.size());
    it.text = s;
    it.font = o.font;
    it.halign = o.halign;
    it.valign = o.valign;
    it.wrap = o.wordWrap;
    it.rtl = o.rtl;
    it.rotation = o.rotation;
    it.fill = o.fill;
    it.gradientEnd = o.gradientEnd;
    it.frame = o.frame;
    applyHighlights(o, v, it);
    if (o.stretch && !o.rotation && o.kind == ObjectKind::Text) {
        const double need = textHeight(s, o.font, o.geom.width(), o.wordWrap);
        if (need > it.rect.height())
            it.rect.setHeight(need);
    }
    bottom = std::max(bottom, it.rect.bottom());
    if (o.kind == ObjectKind::CharBoxes && o.boxes > 0) {
        // One character per box, left to right, as on a bank form.
        const double w = o.geom.width() / o.boxes;
        for (int k = 0; k < o.boxes; ++k) {
            Item c = it;
            c.name = o.name + u'[' + QString::number(k) + u']';
            c.rect = QRectF(at.x() + k * w, at.y(), w, o.geom.height());
            c.text = k < s.size() ? QString(s[k]) : QString();
            c.halign = HAlign::Center;
            c.valign = VAlign::Center;
            out.push_back(std::move(c));
        }
        return;
    }
    out.push_back(std::move(it));
}

void LayoutEngine::renderTable(const Object& o, std::vector<Item>& out, double& bottom)
{
    std::vector<double> rows = o.rows;
    std::vector<double> colX(o.columns.size() + 1, 0);
    for (size_t c = 0; c < o.columns.size(); ++c)
        colX[c + 1] = colX[c] + o.columns[c];
    struct Cell { const Object* o; QString text; Value v; };
    std::vector<Cell> cells;
    cells.reserve(o.cells.size());
    for (const Object& c : o.cells) {
        if (in.events)
            fire(in.events->before, c.name);
        if (!c.visible)
            continue;
        Value v;
        QString s = evalText(c, &v);
        printed[&c] = s;
        // A row grows to its tallest stretching cell.
        if (c.stretch && c.rowSpan == 1) {
            const double need = textHeight(s, c.font, colX[size_t(c.col + c.colSpan)] - colX[size_t(c.col)], c.wordWrap);
            rows[size_t(c.row)] = std::max(rows[size_t(c.row)], need);
        }
        cells.push_back({ &c, s, v });
    }
    std::vector<double> rowY(rows.size() + 1, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        rowY[r + 1] = rowY[r] + rows[r];
    const QPointF at = o.geom.topLeft();
    for (Cell& cell : cells) {
        const Object& c = *cell.o;
        Item it;
        it.kind = Item::Text;
        it.name = c.name;
        it.rect = QRectF(at.x() + colX[size_t(c.col)], at.y() + rowY[size_t(c.row)],
                         colX[size_t(c.col + c.colSpan)] - colX[size_t(c.col)], rowY[size_t(c.row + c.rowSpan)] - rowY[size_t(c.row)]);
        it.text = cell.text;
        if (c.suppressRepeated) {
            const bool same = shown.contains(&c) && shown.value(&c) == cell.text;
            shown[&c] = cell.text;
            if (same)
                it.text.clear();
        }
        it.font = c.font;
        it.halign = c.halign;
        it.valign = c.valign;
        it.wrap = c.wordWrap;
        it.rtl = c.rtl;
        it.rotation = c.rotation;
        it.fill = c.fill;
        it.gradientEnd = c.gradientEnd;
        it.frame = c.frame;
        applyHighlights(c, cell.v, it);
        out.push_back(std::move(it));
        if (in.events)
            fire(in.events->after, c.name);
    }
    bottom = std::max(bottom, at.y() + rowY.back());
}

void LayoutEngine::renderChart(const Object& o, std::vector<Item>& out)
{
    // Bars of up to two series, one group per row, at most maxRows rows (never repeating the last).
    Item frame;
    frame.kind = Item::Box;
    frame.name = o.name;
    frame.rect = o.geom;
    frame.fill = o.fill;
    frame.frame = o.frame;
    out.push_back(frame);
    if (o.dataSet.isEmpty() || o.seriesFields.isEmpty())
        return;
    DataSet* ds = dataSet(o.dataSet);
    struct Row { QString label; std::vector<double> v; };
    std::vector<Row> rows;
    const int cap = o.maxRows > 0 ? o.maxRows : 20;
    for (ds->first(); !ds->eof() && int(rows.size()) < cap; ds->next()) {
        Row r;
        r.label = formatValue(normalise(ds->value(o.labelField)), {}, false);
        for (const QString& f : o.seriesFields)
            r.v.push_back(toNumber(normalise(ds->value(f))));
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        return;
    double maxV = 0;
    for (const Row& r : rows)
        for (double v : r.v)
            maxV = std::max(maxV, v);
    if (maxV <= 0)
        maxV = 1;
    const double labelH = 20, legendH = o.seriesTitles.isEmpty() ? 0 : 18;
    const QRectF plot = o.geom.adjusted(8, 8 + legendH, -8, -labelH);
    static const QColor colors[] = { QColor(0x2e, 0x6f, 0xb5), QColor(0xd9, 0x53, 0x4f) };
    const double group = plot.width() / double(rows.size());
    const double bar = group * 0.8 / double(o.seriesFields.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t s = 0; s < rows[i].v.size(); ++s) {
            const double h = std::max(0.0, rows[i].v[s]) / maxV * plot.height();
            Item b;
            b.kind = Item::Box;
            b.name = o.name + u".bar"_s;
            b.rect = QRectF(plot.left() + i * group + group * 0.1 + s * bar, plot.bottom() - h, bar, h);
            b.fill = colors[s % 2];
            out.push_back(b);
        }
        Item l;
        l.kind = Item::Text;
        l.name = o.name + u".label"_s;
        l.rect = QRectF(plot.left() + i * group, plot.bottom(), group, labelH);
        l.text = rows[i].label;
        l.font = o.font;
        l.halign = HAlign::Center;
        l.wrap = false;
        out.push_back(l);
    }
    for (int s = 0; s < o.seriesTitles.size(); ++s) {
        Item l;
        l.kind = Item::Text;
        l.name = o.name + u".legend"_s;
        l.rect = QRectF(o.geom.right() - 8 - (s + 1) * 140, o.geom.top() + 4, 136, legendH);
        l.text = o.seriesTitles[s];
        l.font = o.font;
        l.font.color = colors[s % 2];
        out.push_back(l);
    }
}

void LayoutEngine::renderSubReport(const Object& o, std::vector<Item>& out, double& bottom)
{
    const Page* p = t.pageByName.value(o.page.toLower());
    if (!p)
        throw text::Error(u"صفحة التقرير الفرعي %1 غير موجودة"_s.arg(o.page));
    std::vector<Item>* savedTarget = target;
    const double savedY = y, savedX = subX;
    std::vector<Item> items;
    target = &items;
    subX = o.geom.x();
    y = o.geom.y();
    for (const Band& b : p->bands)
        if (b.kind == BandKind::ReportTitle)
            printBand(b, false);
    for (const Band& b : p->bands)
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            runData(b);
    for (const Band& b : p->bands)
        if (b.kind == BandKind::ReportSummary)
            printBand(b, false);
    bottom = std::max(bottom, y);
    target = savedTarget;
    y = savedY;
    subX = savedX;
    // Items sit relative to the enclosing band; its placement moves them onto the sheet.
    for (Item& it : items)
        out.push_back(std::move(it));
}

} // namespace report
