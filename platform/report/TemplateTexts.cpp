/*
 * Lays out every text of a template's page designs without preparing data. Placer walks a page's
 * bands depth first. For each text, character-box or table object it evaluates the text with the
 * shared `values` and places it with the shared shaper. It then shifts the results down by the
 * running `y` and appends them to whatever item list `out` points at. placeEveryText makes one
 * sheet per page and must point `out` at that sheet and reset `y` before walking the page's bands.
 */
#include "platform/report/TemplateTexts.h"

#include "platform/report/Placement.h"
#include "platform/report/Render.h"

namespace report {

namespace {

struct Placer
{
    EvalContext& values;
    TextShaper shaper;
    std::vector<Item>* out = nullptr;
    // Top of the current band on the sheet. Bands of height 20 then 30 put the second band's items
    // 20 lower.
    double y = 0;

    void band(const Band& b)
    {
        // Handed to placeText and placeTableCells. Whatever value it holds afterwards is how far
        // `y` advances past this band.
        double bottom = b.height;
        std::vector<Item> items;
        for (const Object& o : b.objects) {
            if (o.kind == ObjectKind::Text || o.kind == ObjectKind::CharBoxes) {
                Item it = placeText(o, evaluateText(o, values), o.geom.topLeft(), bottom, shaper);
                // Character boxes with a box count are split by placeCharBoxes. With no count they
                // go in as one text item.
                if (o.kind == ObjectKind::CharBoxes && o.boxes > 0)
                    placeCharBoxes(o, it, items);
                else
                    items.push_back(std::move(it));
            } else if (o.kind == ObjectKind::Table) {
                // `cells` and `texts` stay index-aligned, so rects[i] and texts[i] both belong to
                // cells[i].
                std::vector<const Object*> cells;
                QStringList texts;
                for (const Object& c : o.cells) {
                    cells.push_back(&c);
                    texts << evaluateText(c, values);
                }
                const std::vector<QRectF> rects = placeTableCells(o, cells, texts, bottom, shaper);
                for (size_t i = 0; i < cells.size(); ++i) {
                    Item it = textItem(*cells[i], texts[qsizetype(i)], rects[i]);
                    // The result of fitText is not used. Only the font size it settles on is kept.
                    fitText(it, shaper);
                    items.push_back(std::move(it));
                }
            }
        }
        // Items are placed in band-local coordinates and moved onto the sheet only after the whole
        // band is placed.
        for (Item& it : items) {
            it.rect.translate(0, y);
            out->push_back(std::move(it));
        }
        y += bottom;
        // Child bands start below their parent, since `y` has already advanced.
        for (const Band& c : b.children)
            band(c);
    }
};

} // namespace

Document placeEveryText(const Template& t, EvalContext& values)
{
    Document doc;
    doc.name = t.name;
    doc.title = t.title;
    // One placer serves every page, so its shaper's caches carry over from page to page.
    Placer placer{ values, TextShaper(), nullptr, 0 };
    for (const Page& p : t.pages) {
        Sheet s;
        s.design = p.name;
        s.widthMm = p.width;
        s.heightMm = p.height;
        s.landscape = p.landscape;
        doc.sheets.push_back(std::move(s));
        // Set after each push_back, because growing `doc.sheets` can move the earlier sheets.
        placer.out = &doc.sheets.back().items;
        placer.y = 0;
        for (const Band& b : p.bands)
            placer.band(b);
    }
    return doc;
}

} // namespace report
