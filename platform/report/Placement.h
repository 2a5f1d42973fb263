#pragma once
// Placing an object's text in its box, shared by the preparation of a document and the checks
// of whole templates (TemplateTexts.h): what a text object prints and where.
#include "platform/report/PageModel.h"
#include "platform/report/TextShaper.h"

#include <QStringList>
#include <vector>

namespace report {

// The text of an object under its display format: its field, or its literal runs and
// expressions evaluated in `ctx`; code-set texts as they are. `single` receives the value when
// the text is one expression alone (for highlights), else the text.
QString evaluateText(const Object& o, EvalContext& ctx, Value* single = nullptr);

// The item of an object's text in `rect`, with the object's font, alignment, frame and fill.
Item textItem(const Object& o, const QString& text, const QRectF& rect);

// The height the text's lines need in a box of that width, its margins included.
double textHeight(const Object& o, const QString& text, double width, TextShaper& shaper);

// A text object's item at `at` (band units), grown as a preparation grows it: a stretching text
// to the height its lines need, a box lower than its font down to the font's height as far as
// the band's `bottom` reaches; `bottom` follows a stretched item. A text that its box still
// does not hold whole takes a smaller font (fitText); `whole` tells whether it is drawn whole.
Item placeText(const Object& o, const QString& text, const QPointF& at, double& bottom, TextShaper& shaper,
               bool* whole = nullptr);

// Character boxes: the item of the whole text cut into one item per box.
void placeCharBoxes(const Object& o, const Item& whole, std::vector<Item>& out);

// The rectangles of a table's visible `cells` (band units), their `texts` given: rows grow to
// their tallest stretching cell; `bottom` follows the table's.
std::vector<QRectF> placeTableCells(const Object& table, const std::vector<const Object*>& cells, const QStringList& texts,
                                    double& bottom, TextShaper& shaper);

} // namespace report
