/*
 * Fronts a report template for the windows' code: it finds objects, bands and pages by
 * case-insensitive name, lets code change them, binds variables and data sets, registers event
 * handlers and lays the template out into a document for preview or PDF. A pristine copy,
 * original, is kept beside the working template, and every setter records what it changed so
 * resetCodeFilled can put just those fields back.
 */
#include "platform/report/Report.h"

#include "platform/report/Capture.h"
#include "platform/report/Render.h"

#include "platform/text/Error.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {
Report::PreviewHandler previewHandler;
}

Report::Report(const QString& templatePath) : pending(templatePath)
{
    // Only checks that the file opens; it is read on first use by loaded, so a malformed template
    // fails there, not here.
    if (!QFile(templatePath).open(QIODevice::ReadOnly))
        throw text::Error(u"تعذر فتح قالب التقرير %1"_s.arg(templatePath), text::Error::Kind::File);
}

Report::Report(Template t) : tpl(std::move(t)), original(tpl)
{
    // Each copy is indexed once it exists, so its lookups refer to its own objects, bands and
    // pages.
    tpl.index();
    original.index();
}

Template& Report::loaded() const
{
    // A non-empty pending path means the template is not yet read; clearing it makes the read
    // happen only once.
    if (!pending.isEmpty()) {
        Template read = readTemplate(pending);
        tpl = std::move(read);
        original = tpl;
        tpl.index();
        original.index();
        pending.clear();
    }
    return tpl;
}

Object& Report::object(const QString& name)
{
    Object* o = loaded().objects.value(name.toLower());
    if (!o)
        throw text::Error(u"العنصر %1 غير موجود في التقرير %2"_s.arg(name, loaded().name));
    return *o;
}

bool Report::hasObject(const QString& name) const { return loaded().objects.contains(name.toLower()); }

Object& Report::changed(const QString& name)
{
    Object& o = object(name);
    // Recorded in lower case, the same key the lookups use, so resetCodeFilled finds the object
    // again.
    changedObjects.insert(name.toLower());
    return o;
}

void Report::setText(const QString& name, const QString& text)
{
    Object& o = changed(name);
    o.text = text;
    // Marks the text as set by code, which evaluation takes as it is rather than as runs and
    // expressions.
    o.codeSet = true;
    compileText(o);
}

void Report::clearText(const QString& name) { setText(name, QString()); }

void Report::addLine(const QString& name, const QString& line)
{
    // Appends on a new line: text a plus line b gives a\nb, and an empty text gives just b.
    Object& o = object(name);
    setText(name, o.text.isEmpty() ? line : o.text + u'\n' + line);
}

QString Report::text(const QString& name) const
{
    const Object* o = loaded().objects.value(name.toLower());
    if (!o)
        throw text::Error(u"العنصر %1 غير موجود في التقرير %2"_s.arg(name, loaded().name));
    return o->text;
}

void Report::setVisible(const QString& name, bool visible) { changed(name).visible = visible; }
void Report::setFontColor(const QString& name, const QColor& color) { changed(name).font.color = color; }
void Report::setTop(const QString& name, double top) { changed(name).geom.moveTop(top); }
void Report::setPicture(const QString& name, const QImage& image) { changed(name).image = image; }

void Report::setBandHeight(const QString& band, double height)
{
    Band* b = loaded().bands.value(band.toLower());
    if (!b)
        throw text::Error(u"الشريط %1 غير موجود في التقرير %2"_s.arg(band, loaded().name));
    b->height = height;
    changedBands.insert(band.toLower());
}

void Report::setBandVisible(const QString& band, bool visible)
{
    Band* b = loaded().bands.value(band.toLower());
    if (!b)
        throw text::Error(u"الشريط %1 غير موجود في التقرير %2"_s.arg(band, loaded().name));
    b->visible = visible;
    changedBands.insert(band.toLower());
}

void Report::setPageVisible(const QString& page, bool visible)
{
    Page* p = loaded().pageByName.value(page.toLower());
    if (!p)
        throw text::Error(u"الصفحة %1 غير موجودة في التقرير %2"_s.arg(page, loaded().name));
    p->visible = visible;
    changedPages.insert(page.toLower());
}

void Report::resetCodeFilled()
{
    // Only the fields the setters change are put back, then the text is recompiled; the recorded
    // sets are emptied, so a second call does nothing. Variables and bound data sets stay as set.
    for (const QString& n : std::as_const(changedObjects)) {
        Object* o = loaded().objects.value(n);
        const Object* from = original.objects.value(n);
        // Cells and nested objects are copied field by field: a table keeps its cells.
        o->text = from->text;
        o->codeSet = from->codeSet;
        o->visible = from->visible;
        o->font.color = from->font.color;
        o->geom = from->geom;
        o->image = from->image;
        compileText(*o);
    }
    for (const QString& n : std::as_const(changedBands)) {
        loaded().bands.value(n)->height = original.bands.value(n)->height;
        loaded().bands.value(n)->visible = original.bands.value(n)->visible;
    }
    for (const QString& n : std::as_const(changedPages))
        loaded().pageByName.value(n)->visible = original.pageByName.value(n)->visible;
    changedObjects.clear();
    changedBands.clear();
    changedPages.clear();
}

void Report::setVariable(const QString& name, const Value& value)
{
    // Only variables the template declares may be set, matched ignoring case; the value is kept
    // under the lower-case name.
    if (!loaded().variables.contains(name, Qt::CaseInsensitive))
        throw text::Error(u"المتغير %1 غير معرف في التقرير %2"_s.arg(name, loaded().name));
    variables.insert(name.toLower(), value);
}

void Report::setDataSet(const QString& userName, DataSet* dataSet) { bound.insert(userName.toLower(), dataSet); }
void Report::setRegistry(const DataSetRegistry* r) { registry = r; }

DataSet* Report::resolve(const QString& userName)
{
    // A data set bound with setDataSet wins; otherwise the report's registry, else the shared one,
    // resolves the name among the paths the template lists.
    if (DataSet* d = bound.value(userName.toLower()))
        return d;
    const DataSetRegistry* r = registry ? registry : DataSetRegistry::shared();
    if (!r)
        throw text::Error(u"مصدر البيانات %1 غير متاح"_s.arg(userName), text::Error::Kind::Data);
    return r->resolve(loaded().dataSetPaths, userName);
}

Value Report::value(const QString& dataSet, const QString& field) { return normalise(resolve(dataSet)->value(field)); }

void Report::onStart(Events::Handler h) { events.start.push_back(std::move(h)); }
// Handlers are kept per lower-case object name, and several handlers for one name all stay.
void Report::onBeforePrint(const QString& n, Events::Handler h) { events.before[n.toLower()].push_back(std::move(h)); }
void Report::onAfterPrint(const QString& n, Events::Handler h) { events.after[n.toLower()].push_back(std::move(h)); }
void Report::onAfterRow(const QString& n, Events::Handler h) { events.afterRow[n.toLower()].push_back(std::move(h)); }
void Report::onPreviewClosed(Events::Handler h) { closed.push_back(std::move(h)); }
void Report::onDrawChart(const QString& n, Events::ChartDrawer d) { events.charts.insert(n.toLower(), std::move(d)); }
void Report::setNow(const QDateTime& now) { fixedNow = now; }

Document Report::prepare()
{
    // Every data set the layout uses is told when the layout begins to use it and when it
    // ends, in the order they were first used (a master before its details).
    std::vector<DataSet*> used;
    // Runs on return and on a throw alike; each endReport failure is swallowed so the rest still
    // end and the layout's own error is not replaced.
    const auto endUse = qScopeGuard([&used] {
        for (DataSet* d : used) {
            try {
                d->endReport();
            } catch (...) {
                // A data set that cannot be put back stays where the layout left it.
            }
        }
    });
    LayoutInput in;
    in.dataSet = [this, &used](const QString& n) {
        DataSet* d = resolve(n);
        // beginReport is called once per data set, on its first use, and endReport follows the
        // order of first uses.
        if (d && std::find(used.begin(), used.end(), d) == used.end()) {
            d->beginReport();
            used.push_back(d);
        }
        return d;
    };
    in.variables = variables;
    // Each declared variable reaches the layout: one not set gets an empty Value under its
    // lower-case name.
    for (const QString& v : std::as_const(loaded().variables))   // declared but not set: empty
        if (!in.variables.contains(v.toLower()))
            in.variables.insert(v.toLower(), Value());
    in.events = &events;
    // setNow fixes the time for repeatable output; otherwise each preparation takes the current
    // time.
    in.now = fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
    in.documentName = loaded().name;
    return layoutReport(loaded(), in);
}

void Report::showPreview()
{
    const Document doc = prepare();
    // Capture records the document instead of showing it; the handler also gets a way to prepare
    // the report again.
    if (Capture::enabled())
        Capture::record(doc);
    else if (previewHandler)
        previewHandler(doc, [this] { return prepare(); });
    else
        throw text::Error(u"معاينة التقارير غير متاحة"_s);
    // The closed handlers run once the handler returns or the capture is recorded, not when
    // preparing or showing throws.
    for (const auto& h : closed)
        h();
}

void Report::exportPdf(const QString& path) { writePdf(prepare(), path); }

void Report::setPreviewHandler(PreviewHandler h) { previewHandler = std::move(h); }

} // namespace report
