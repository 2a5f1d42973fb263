#pragma once
// A report as a window holds it for the whole run: its template, the texts and switches
// code gave it, its callbacks and report variables. A document is a template file plus a
// fill function that sets named objects, then showPreview():
//
//   report::Report slip(u":/payroll/PaySlip.xml"_s);
//   slip.resetCodeFilled();
//   slip.setText(u"Memo12"_s, title);            // printed as given, never evaluated
//   slip.setVariable(u"Date_Pic"_s, date);
//   slip.onBeforePrint(u"MasterData1"_s, [&] { ... });
//   slip.showPreview();                           // modal; returns when it closes
#include "platform/report/Layout.h"
#include "platform/report/Registry.h"

#include <QSet>
#include <functional>

namespace report {

class Report
{
public:
    // A template (a Qt resource path or a file): throws text::Error when it cannot be opened;
    // it is read on first use, so that a window holding several documents is made at once
    // (a template that cannot be read throws then).
    explicit Report(const QString& templatePath);
    explicit Report(Template t);
    Report(const Report&) = delete;              // the template's name index points into itself
    Report& operator=(const Report&) = delete;

    const QString& name() const { return loaded().name; }
    Template& model() { return loaded(); }

    // ---- named objects, looked up without regard to case; a missing name throws ----
    Object& object(const QString& name);
    bool hasObject(const QString& name) const;
    void setText(const QString& object, const QString& text);      // literal
    void clearText(const QString& object);
    void addLine(const QString& object, const QString& line);      // literal, a new line after the text
    QString text(const QString& object) const;
    void setVisible(const QString& object, bool visible);
    void setFontColor(const QString& object, const QColor& color);
    void setTop(const QString& object, double top);                // 1/96 inch
    void setPicture(const QString& object, const QImage& image);
    void setBandHeight(const QString& band, double height);
    void setBandVisible(const QString& band, bool visible);
    void setPageVisible(const QString& page, bool visible);
    // Puts every object, band and page code changed back to its template state.
    void resetCodeFilled();

    // ---- report variables: typed values, never evaluated ----
    void setVariable(const QString& name, const Value& value);

    // ---- data sets ----
    // Binds a user name directly (tests, the command-line renderer); otherwise names resolve
    // through the registry (the shared one unless set) among the wrappers the template lists.
    void setDataSet(const QString& userName, DataSet* dataSet);
    void setRegistry(const DataSetRegistry* registry);
    // Current value of a data set's field (during preparation: the row being printed).
    Value value(const QString& dataSet, const QString& field);

    // ---- events ----
    void onStart(Events::Handler h);
    void onBeforePrint(const QString& bandOrObject, Events::Handler h);
    void onAfterPrint(const QString& bandOrObject, Events::Handler h);
    void onAfterRow(const QString& band, Events::Handler h);
    void onPreviewClosed(Events::Handler h);
    // The chart object of that name draws through `drawer` (its window's drawing).
    void onDrawChart(const QString& chart, Events::ChartDrawer drawer);

    // The clock of [Date]; the system clock unless a test sets it.
    void setNow(const QDateTime& now);

    // Prepares the page model (callbacks run again on every preparation).
    Document prepare();
    // Prepares, then shows the modal preview (or records it when a test capture is on),
    // then runs the preview-closed callbacks.
    void showPreview();
    void exportPdf(const QString& path);

    // The preview window, installed by the preview layer; `reprepare` prepares again
    // (after a page set-up).
    using PreviewHandler = std::function<void(const Document& doc, const std::function<Document()>& reprepare)>;
    static void setPreviewHandler(PreviewHandler h);

private:
    DataSet* resolve(const QString& userName);
    Object& changed(const QString& name);
    // The template, read from `pending` the first time it is needed.
    Template& loaded() const;

    mutable QString pending;
    mutable Template tpl;
    mutable Template original;
    QSet<QString> changedObjects, changedBands, changedPages;
    QHash<QString, Value> variables;
    QHash<QString, DataSet*> bound;
    const DataSetRegistry* registry = nullptr;
    Events events;
    std::vector<Events::Handler> closed;
    QDateTime fixedNow;
};

} // namespace report
