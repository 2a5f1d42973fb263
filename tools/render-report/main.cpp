// Renders a report template with data from files to a text dump and a PDF, for golden
// tests and for looking at a document without the program; lists on standard error every text
// that does not fit its box ("clipped: ..."):
//   render-report template.xml [--json data.json] [--csv frxDBDataset1=rows.csv ...]
//                 [--dump out.txt] [--pdf out.pdf]
#include "platform/report/DataFile.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/text/Error.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Reads the whole file; an open failure becomes a File error, which main reports with exit code 1.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw text::Error(u"cannot read %1"_s.arg(path), text::Error::Kind::File);
    return f.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(u"Renders a report template to a text dump and a PDF."_s);
    cli.addHelpOption();
    cli.addPositionalArgument(u"template"_s, u"template XML file"_s);
    cli.addOption({ u"json"_s, u"data sets, variables and code texts"_s, u"file"_s });
    cli.addOption({ u"csv"_s, u"one data set: userName=file.csv (repeatable)"_s, u"name=file"_s });
    cli.addOption({ u"dump"_s, u"write the page dump here (- for standard output)"_s, u"file"_s });
    cli.addOption({ u"pdf"_s, u"write the PDF here"_s, u"file"_s });
    cli.process(app);
    // showHelp prints the usage and exits the process with code 2.
    if (cli.positionalArguments().size() != 1)
        cli.showHelp(2);
    try {
        report::Report r(cli.positionalArguments().front());
        report::DataFile data;
        if (cli.isSet(u"json"_s))
            data.applyJson(r, readFile(cli.value(u"json"_s)));
        for (const QString& binding : cli.values(u"csv"_s)) {
            // Splits at the first '=', so the file path may itself contain '='; -1 (no '=') and 0
            // (empty name) are both rejected.
            const qsizetype eq = binding.indexOf(u'=');
            if (eq <= 0)
                throw text::Error(u"--csv takes userName=file.csv"_s);
            // Data sets are applied in command-line order, after the JSON.
            data.applyCsv(r, binding.left(eq), readFile(binding.mid(eq + 1)));
        }
        const report::Document doc = r.prepare();
        // Clipped texts are only reported and do not change the exit status.
        for (const report::ClippedText& c : report::clippedTexts(doc))
            QTextStream(stderr) << "clipped: " << c.describe() << '\n';
        const QString dump = cli.value(u"dump"_s);
        // With neither --dump nor --pdf the dump goes to standard output, the same as with --dump
        // -.
        if (dump == u"-" || (dump.isEmpty() && !cli.isSet(u"pdf"_s))) {
            QTextStream(stdout) << doc.dump();
        } else if (!dump.isEmpty()) {
            QFile f(dump);
            if (!f.open(QIODevice::WriteOnly))
                throw text::Error(u"cannot write %1"_s.arg(dump), text::Error::Kind::File);
            f.write(doc.dump().toUtf8());
        }
        if (cli.isSet(u"pdf"_s))
            report::writePdf(doc, cli.value(u"pdf"_s));
    } catch (const text::Error& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
