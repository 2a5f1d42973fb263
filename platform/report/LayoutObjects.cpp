// Placing a band's objects: texts, character boxes, pictures, lines, boxes, tables,
// charts and sub-reports, relative to the band's top-left corner.
#include "platform/report/LayoutEngine.h"
#include "platform/report/Placement.h"

#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Reads the bytes of a data-set field as an image, with the format taken from the bytes. An empty
// value, or bytes no reader can decode, yields a null QImage.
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

// Places each visible object of the band into `out` and returns the lowest bottom reached, never
// less than the band's own height. The before event fires for every object, even a hidden one,
// while the after event fires only for objects that were placed. A stretching text or table raises
// `bottom`, and texts marked growToBand are lengthened to it at the end.
double LayoutEngine::renderObjects(const Band& b, std::vector<Item>& out)
{
    double bottom = b.height;
    std::vector<size_t> growing;   // texts that take the band's final height
    for (const Object& o : b.objects) {
        if (in.events)
            fire(in.events->before, o.name);
        if (!o.visible)
            continue;
        switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::CharBoxes:
            renderText(o, o.geom.topLeft(), out, bottom);
            // A Text object adds exactly one item, so its index is the last one. Character boxes
            // add several items and are left out.
            if (o.growToBand && o.kind == ObjectKind::Text)
                growing.push_back(out.size() - 1);
            break;
        case ObjectKind::Picture: {
            Item it;
            it.kind = Item::Image;
            it.name = o.name;
            it.rect = o.geom;
            it.frame = o.frame;
            it.keepAspect = o.keepAspect;
            // With no data set, the object's own image is drawn. Otherwise the image is decoded
            // from the current row's field.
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
            // A line is drawn with its frame's pen whatever sides the object's frame names.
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
            renderSubReport(b, o, out, bottom);
            break;
        }
        if (in.events)
            fire(in.events->after, o.name);
    }
    // Neighbours of a stretched text keep the row's frames even.
    for (size_t i : growing)
        out[i].rect.setBottom(std::max(out[i].rect.bottom(), bottom));
    return bottom;
}

// A plain field binding (no code, no text, a data set and a field) is formatted straight from the
// field. Anything else joins its compiled segments, with literals as written and expressions
// evaluated and formatted. `single` gets the raw value only when the text is one lone expression.
// For example, "[Price]" hands back the number, while "Total: [Price]" hands back the whole
// string.
QString evaluateText(const Object& o, EvalContext& ctx, Value* single)
{
    if (!o.codeSet && o.text.isEmpty() && !o.dataSet.isEmpty() && !o.field.isEmpty()) {
        const Value v = normalise(ctx.field(o.dataSet, o.field));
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
        last = seg.expr.evaluate(ctx);
        ++exprs;
        s += formatValue(last, o.format, o.hideZeros);
    }
    if (single)
        *single = exprs == 1 && o.compiled.segments().size() == 1 ? last : Value(s);
    return s;
}

// Each distinct "name: text" entry is kept once, however often the same cut text is drawn.
void LayoutEngine::noteCut(const Item& it)
{
    const QString line = it.name + u": "_s + it.text;
    if (!doc.cut.contains(line))
        doc.cut << line;
}

QString LayoutEngine::evalText(const Object& o, Value* single)
{
    return evaluateText(o, *this, single);
}

// Copies the object's text style onto an item at the given rectangle. The caller decides the
// rectangle.
Item textItem(const Object& o, const QString& text, const QRectF& rect)
{
    Item it;
    it.kind = Item::Text;
    it.name = o.name;
    it.rect = rect;
    it.text = text;
    it.font = o.font;
    it.halign = o.halign;
    it.valign = o.valign;
    it.wrap = o.wordWrap;
    it.rtl = o.rtl;
    it.rotation = o.rotation;
    it.fill = o.fill;
    it.gradientEnd = o.gradientEnd;
    it.frame = o.frame;
    return it;
}

// Shapes the text in the given width inside a box tall enough never to limit it. Two units are
// added to the shaped height, and an empty text needs no height.
double textHeight(const Object& o, const QString& text, double width, TextShaper& shaper)
{
    if (text.isEmpty())
        return 0;
    Item it = textItem(o, text, QRectF(0, 0, width, 1e6));
    it.halign = HAlign::Left;   // the height does not depend on the alignment: one shaping serves all
    it.valign = VAlign::Top;
    return shaper.shape(it).height + 2;
}

// The item starts at `at` with the object's designed size. Only a non-rotated Text object
// stretches to its text. `bottom` is raised to the item's final bottom.
Item placeText(const Object& o, const QString& text, const QPointF& at, double& bottom, TextShaper& shaper, bool* whole)
{
    Item it = textItem(o, text, QRectF(at, o.geom.size()));
    if (o.stretch && !o.rotation && o.kind == ObjectKind::Text) {
        const double need = textHeight(o, text, o.geom.width(), shaper);
        if (need > it.rect.height())
            it.rect.setHeight(need);
    }
    // A box lower than its font's ascent plus descent would cut the letters: it grows down to
    // that height as far as its band reaches.
    if (!o.rotation) {
        const double line = shaper.lineHeight(o.font);
        if (it.rect.height() < line)
            it.rect.setHeight(std::max(it.rect.height(), std::min(line, bottom - at.y())));
    }
    bottom = std::max(bottom, it.rect.bottom());
    // Character boxes hold one character each: their text is cut into boxes, not fitted.
    const bool drawn = o.kind != ObjectKind::Text || fitText(it, shaper);
    // False where fitText reports that a Text item does not fit. Character boxes always count as
    // whole.
    if (whole)
        *whole = drawn;
    return it;
}

// Each box is the object's width divided by `boxes`. For example, a width of 100 and 5 boxes gives
// boxes 20 wide. For "AB", boxes 2 to 4 stay empty, and characters beyond the last box are
// dropped. The caller ensures `boxes` is positive.
void placeCharBoxes(const Object& o, const Item& whole, std::vector<Item>& out)
{
    // One character per box, left to right, as on a bank form.
    const double w = o.geom.width() / o.boxes;
    for (int k = 0; k < o.boxes; ++k) {
        Item c = whole;
        c.name = o.name + u'[' + QString::number(k) + u']';
        c.rect = QRectF(whole.rect.x() + k * w, whole.rect.y(), w, whole.rect.height());
        c.text = k < whole.text.size() ? QString(whole.text[k]) : QString();
        c.halign = HAlign::Center;
        c.valign = VAlign::Center;
        out.push_back(std::move(c));
    }
}

// `cells` and `texts` run in parallel by index. Column edges are running sums, so widths 50 and 30
// give edges 0, 50 and 80. Each cell's rectangle spans from its first edge to the edge after its
// last column or row.
std::vector<QRectF> placeTableCells(const Object& table, const std::vector<const Object*>& cells, const QStringList& texts,
                                    double& bottom, TextShaper& shaper)
{
    std::vector<double> rows = table.rows;
    std::vector<double> colX(table.columns.size() + 1, 0);
    for (size_t c = 0; c < table.columns.size(); ++c)
        colX[c + 1] = colX[c] + table.columns[c];
    // A row grows to its tallest stretching cell.
    for (size_t i = 0; i < cells.size(); ++i) {
        const Object& c = *cells[i];
        // Only cells in a single row stretch that row. A cell spanning rows never makes them
        // taller.
        if (c.stretch && c.rowSpan == 1) {
            const double need = textHeight(c, texts[qsizetype(i)], colX[size_t(c.col + c.colSpan)] - colX[size_t(c.col)], shaper);
            rows[size_t(c.row)] = std::max(rows[size_t(c.row)], need);
        }
    }
    std::vector<double> rowY(rows.size() + 1, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        rowY[r + 1] = rowY[r] + rows[r];
    const QPointF at = table.geom.topLeft();
    std::vector<QRectF> rects;
    rects.reserve(cells.size());
    for (const Object* c : cells)
        rects.emplace_back(at.x() + colX[size_t(c->col)], at.y() + rowY[size_t(c->row)],
                           colX[size_t(c->col + c->colSpan)] - colX[size_t(c->col)],
                           rowY[size_t(c->row + c->rowSpan)] - rowY[size_t(c->row)]);
    // The table's bottom, after any rows grew, raises the band's bottom.
    bottom = std::max(bottom, at.y() + rowY.back());
    return rects;
}

// The value is held in highlightValue while the conditions are evaluated and is cleared
// afterwards. Conditions apply in order, so for each colour the last one that holds wins.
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
    // The full text is recorded even when it ends up suppressed, so a reference to this object
    // still sees the value.
    printed[&o] = s;
    if (o.suppressRepeated) {
        const auto it = shown.constFind(&o);
        const bool same = it != shown.constEnd() && *it == s;
        // The last shown text is updated on every pass, so only a run of identical values is
        // blanked, not each value after a change.
        shown[&o] = s;
        if (recording && o.kind == ObjectKind::Text)
            recording->push_back({ out.size(), &o, s });
        if (same)
            s.clear();
    }
    bool whole = true;
    Item it = placeText(o, s, at, bottom, shaper, &whole);
    if (!whole)
        noteCut(it);
    // Highlights test the evaluated value even when the displayed text was blanked.
    applyHighlights(o, v, it);
    if (o.kind == ObjectKind::CharBoxes && o.boxes > 0) {
        placeCharBoxes(o, it, out);
        return;
    }
    out.push_back(std::move(it));
}

// Works in two passes. The first evaluates every visible cell so that row heights can be known.
// The second places each cell in its rectangle. Each before event therefore fires before any cell
// is placed, and each after event fires once its cell is placed.
void LayoutEngine::renderTable(const Object& o, std::vector<Item>& out, double& bottom)
{
    std::vector<const Object*> cells;
    QStringList texts;
    std::vector<Value> values;
    cells.reserve(o.cells.size());
    for (const Object& c : o.cells) {
        if (in.events)
            fire(in.events->before, c.name);
        if (!c.visible)
            continue;
        Value v;
        const QString s = evalText(c, &v);
        printed[&c] = s;
        cells.push_back(&c);
        texts << s;
        values.push_back(v);
    }
    const std::vector<QRectF> rects = placeTableCells(o, cells, texts, bottom, shaper);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Object& c = *cells[i];
        Item it = textItem(c, texts[qsizetype(i)], rects[i]);
        if (c.suppressRepeated) {
            const bool same = shown.contains(&c) && shown.value(&c) == it.text;
            shown[&c] = it.text;
            if (recording)
                recording->push_back({ out.size(), &c, it.text });
            if (same)
                it.text.clear();
        }
        if (!fitText(it, shaper))
            noteCut(it);
        applyHighlights(c, values[i], it);
        out.push_back(std::move(it));
        if (in.events)
            fire(in.events->after, c.name);
    }
}

// The frame box is always drawn. Without a data set or series fields, it is all the chart shows.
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
    // The walk moves the data set's cursor from its first row onward and leaves it wherever it
    // stopped. At most 20 rows are read when maxRows is not set.
    for (ds->first(); !ds->eof() && int(rows.size()) < cap; ds->next()) {
        Row r;
        r.label = formatValue(normalise(ds->value(o.labelField)), {}, false);
        for (const QString& f : o.seriesFields)
            r.v.push_back(toNumber(normalise(ds->value(f))));
        rows.push_back(std::move(r));
    }
    if (in.events) {
        const auto drawer = in.events->charts.constFind(o.name.toLower());
        // A chart drawer registered under the lower-cased object name takes over drawing. It gets
        // the rows, possibly none, split into labels and one value list per series.
        if (drawer != in.events->charts.constEnd()) {
            Events::ChartRows data;
            data.values.resize(size_t(o.seriesFields.size()));
            for (const Row& r : rows) {
                data.labels << r.label;
                for (size_t s = 0; s < r.v.size(); ++s)
                    data.values[s].push_back(r.v[s]);
            }
            (*drawer)(o, data, out);
            return;
        }
    }
    if (rows.empty())
        return;
    double maxV = 0;
    for (const Row& r : rows)
        for (double v : r.v)
            maxV = std::max(maxV, v);
    // When every value is zero or negative, the scale falls back to 1 to avoid dividing by zero.
    // Negative values draw bars of no height.
    if (maxV <= 0)
        maxV = 1;
    const double labelH = 20, legendH = o.seriesTitles.isEmpty() ? 0 : 18;
    const QRectF plot = o.geom.adjusted(8, 8 + legendH, -8, -labelH);
    static const QColor colors[] = { QColor(0x2e, 0x6f, 0xb5), QColor(0xd9, 0x53, 0x4f) };
    const double group = plot.width() / double(rows.size());
    // Bars fill 80% of each group and leave 10% at each side. For example, a plot 400 wide with 4
    // rows gives groups 100 wide. With two series, each bar is 40 wide, the first starting at
    // group left + 10 and the second at + 50.
    const double bar = group * 0.8 / double(o.seriesFields.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t s = 0; s < rows[i].v.size(); ++s) {
            const double h = std::max(0.0, rows[i].v[s]) / maxV * plot.height();
            Item b;
            b.kind = Item::Box;
            b.name = o.name + u".bar"_s;
            b.rect = QRectF(plot.left() + i * group + group * 0.1 + s * bar, plot.bottom() - h, bar, h);
            // Only two colours exist, so a third series takes the first colour again.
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
        // Legend titles line up leftward from the right edge, each in a slot 140 wide holding a
        // box 136 wide.
        l.rect = QRectF(o.geom.right() - 8 - (s + 1) * 140, o.geom.top() + 4, 136, legendH);
        l.text = o.seriesTitles[s];
        l.font = o.font;
        l.font.color = colors[s % 2];
        out.push_back(l);
    }
}

// Draws the named page inside the object's rectangle. Items are collected in a local list through
// `target`, and y, subX, subPage and subBottom are redirected to that rectangle. The saved values
// are restored afterwards, so sub-reports nest. A missing page throws an error that names it.
void LayoutEngine::renderSubReport(const Band& holder, const Object& o, std::vector<Item>& out, double& bottom)
{
    const Page* p = t.pageByName.value(o.page.toLower());
    if (!p)
        throw text::Error(u"صفحة التقرير الفرعي %1 غير موجودة"_s.arg(o.page));
    std::vector<Item>* savedTarget = target;
    const double savedY = y, savedX = subX, savedBottom = subBottom;
    const Page* savedPage = subPage;
    // Drawn again (a band placed on the next sheet): what it left over is found again.
    std::erase_if(leftOvers, [&](const LeftOver& l) { return l.subReport == &o; });
    std::vector<Item> items;
    target = &items;
    subX = o.geom.x();
    y = o.geom.y();
    subPage = o.continueRows ? p : nullptr;
    subBottom = o.continueRows ? o.geom.bottom() : 0;
    // Once a data band of this sub-report has left rows over, later data bands and the summary are
    // skipped. They belong to the continuation in the flow.
    const auto leftOver = [&] {
        return std::any_of(leftOvers.begin(), leftOvers.end(), [&](const LeftOver& l) { return l.subReport == &o; });
    };
    for (const Band& b : p->bands)
        if (b.kind == BandKind::ReportTitle)
            printBand(b, false);
    for (const Band& b : p->bands)
        if ((b.kind == BandKind::MasterData || b.kind == BandKind::DetailData) && !leftOver()) {
            runData(b);
            // A leftover entry with no owner yet was just added by this walk. It is tied to this
            // sub-report and its holding band so that the continuation can find them.
            if (o.continueRows && !leftOvers.empty() && leftOvers.back().subReport == nullptr) {
                leftOvers.back().subReport = &o;
                leftOvers.back().holder = &holder;
            }
        }
    // The totals of a list that continues print under its last row.
    for (const Band& b : p->bands)
        if (b.kind == BandKind::ReportSummary && !leftOver())
            printBand(b, false);
    // `y` now stands at the lowest point the sub-report reached, which stretches the holding band.
    bottom = std::max(bottom, y);
    target = savedTarget;
    y = savedY;
    subX = savedX;
    subBottom = savedBottom;
    subPage = savedPage;
    // Items sit relative to the enclosing band; its placement moves them onto the sheet.
    for (Item& it : items)
        out.push_back(std::move(it));
}

} // namespace report
