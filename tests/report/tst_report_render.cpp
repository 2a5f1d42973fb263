// Drawing texts from their shaped glyph runs gives the same picture as Qt's own drawText in
// the same box, for the kinds of text the documents print when they fit their box; texts that
// do not are never cut; the checks of texts that do not fit their box, of low boxes and of
// items in the margins.
#include "tst_report.h"

#include "platform/report/Capture.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/TextShaper.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextOption>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// A text item from "halign valign wrap rtl font size [rotation] [u|b]".
Item textItem(const QString& text, const QString& attrs, const QRectF& rect)
{
    const QStringList a = attrs.split(u' ');
    Item it;
    it.kind = Item::Text;
    it.name = u"Memo1"_s;
    it.rect = rect;
    it.text = text;
    it.halign = a[0] == u"Left" ? HAlign::Left : a[0] == u"Center" ? HAlign::Center : HAlign::Right;
    it.valign = a[1] == u"Top" ? VAlign::Top : a[1] == u"Center" ? VAlign::Center : VAlign::Bottom;
    it.wrap = a[2] == u"1";
    it.rtl = a[3] == u"1";
    it.font.family = a[4];
    it.font.size = a[5].toDouble();
    it.rotation = a.size() > 6 ? a[6].toInt() : 0;
    it.font.underline = a.size() > 7 && a[7] == u"u";
    it.font.bold = a.size() > 7 && a[7] == u"b";
    return it;
}

// What the renderer drew before it shaped texts once: every text, its values isolated as the
// renderer draws them, clipped to its box and laid out by drawText in the box less 2 units left
// and right and 1 at top and bottom.
void drawTextsPlainly(QPainter& p, const Sheet& s, double dpi)
{
    for (const Item& it : s.items) {
        if (it.kind != Item::Text)
            continue;
        p.setFont(makeFont(it.font, dpi));
        p.setPen(it.font.color);
        int flags = Qt::AlignAbsolute;
        flags |= it.halign == HAlign::Left ? Qt::AlignLeft : it.halign == HAlign::Center ? Qt::AlignHCenter
                 : it.halign == HAlign::Justify                                        ? Qt::AlignJustify
                                                                                       : Qt::AlignRight;
        flags |= it.valign == VAlign::Top ? Qt::AlignTop : it.valign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom;
        QTextOption opt{ Qt::Alignment(flags) };
        opt.setTextDirection(it.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        opt.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        QRectF r = it.rect.adjusted(2, 1, -2, -1);
        p.save();
        if (it.rotation) {
            const QPointF c = it.rect.center();
            p.translate(c);
            p.rotate(-it.rotation);
            r = QRectF(-it.rect.height() / 2, -it.rect.width() / 2, it.rect.height(), it.rect.width()).adjusted(2, 1, -2, -1);
        }
        p.setClipRect(r.adjusted(-2, -1, 2, 1));
        p.drawText(r, drawnText(it), opt);
        p.restore();
    }
}

QImage picture(const Sheet& s, bool plainly = false)
{
    // 192 dpi: two pixels per unit, so that a glyph moved by half a unit shows.
    QImage img(1600, 1000, QImage::Format_RGB32);
    img.setDotsPerMeterX(7559);
    img.setDotsPerMeterY(7559);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(img.logicalDpiX() / 96.0, img.logicalDpiY() / 96.0);
    if (plainly)
        drawTextsPlainly(p, s, img.logicalDpiX());
    else
        paintSheet(p, s, img.logicalDpiX());
    return img;
}

} // namespace

void TstReport::shapedTextsDrawLikeDrawText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attrs");   // halign valign wrap rtl font size [rotation] [underline]
    QTest::addColumn<QSizeF>("box");
    const QString amount = u"12,345.60"_s;
    const QString label = u"المنحة العائلية الإضافية "_s;            // trailing blank
    const QString heading = u"  مديرية التربية لولاية تلمسان"_s;     // leading blanks
    const QString mixed = u"الموظف رقم 17 Durand"_s;
    const QString longText = u"نص طويل يمتد على عدة أسطر لأن الخانة ضيقة ويجب أن يظهر النص كله دون قص"_s;
    QTest::newRow("rtl right") << label << u"Right Top 1 1 Naskh 10"_s << QSizeF(260, 26);
    QTest::newRow("rtl right centred") << label << u"Right Center 1 1 Naskh 10"_s << QSizeF(260, 26);
    QTest::newRow("rtl leading blanks") << heading << u"Right Top 1 1 Naskh 11"_s << QSizeF(420, 28);
    QTest::newRow("rtl left") << label << u"Left Top 1 1 Naskh 10"_s << QSizeF(260, 26);
    QTest::newRow("rtl centre bottom") << label << u"Center Bottom 1 1 Naskh 12"_s << QSizeF(300, 40);
    QTest::newRow("ltr amount centre") << amount << u"Center Center 1 0 Sans 10"_s << QSizeF(129, 22);
    QTest::newRow("ltr amount right") << amount << u"Right Center 1 0 Sans 10"_s << QSizeF(129, 22);
    QTest::newRow("mixed") << mixed << u"Right Top 1 1 Naskh 10"_s << QSizeF(300, 26);
    QTest::newRow("wrapped rtl right") << longText << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 120);
    QTest::newRow("wrapped rtl centre") << longText << u"Center Center 1 1 Naskh 10"_s << QSizeF(200, 120);
    QTest::newRow("wrapped ltr left") << u"A long line of French words: Arrêté la présente facture à la somme de"_s
                                      << u"Left Top 1 0 Serif 10"_s << QSizeF(160, 120);
    QTest::newRow("line breaks rtl right") << u"السطر الأول \nالسطر الثاني"_s << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 60);
    QTest::newRow("line breaks ltr") << u"first line \nsecond line\r\nthird"_s << u"Left Top 1 0 Sans 9"_s << QSizeF(200, 60);
    QTest::newRow("tab") << u"a\tb"_s << u"Left Top 1 0 Sans 9"_s << QSizeF(200, 20);
    QTest::newRow("turned") << u"نسخة للعرض"_s << u"Center Center 1 1 Naskh 10 90"_s << QSizeF(26, 200);
    QTest::newRow("underlined") << u"1- وضعية الموظف(ة)"_s << u"Right Top 1 1 Naskh 12 0 u"_s << QSizeF(500, 30);
    QTest::newRow("bold") << u"المجمــــــوع الخــــــام"_s << u"Right Center 1 1 Naskh 10 0 b"_s << QSizeF(260, 26);
    QTest::newRow("blanks only") << u"   "_s << u"Right Top 1 1 Naskh 10"_s << QSizeF(100, 26);
}

void TstReport::shapedTextsDrawLikeDrawText()
{
    QFETCH(QString, text);
    QFETCH(QString, attrs);
    QFETCH(QSizeF, box);
    Sheet s;
    // The same text three times at different places of a sheet: shaped once, drawn thrice.
    for (const QPointF at : { QPointF(40.3, 30), QPointF(300, 200.5), QPointF(520, 350) })
        s.items.push_back(textItem(text, attrs, QRectF(at, box)));
    const QImage want = picture(s, true);
    const QImage got = picture(s, false);
    QVERIFY2(got == want, qPrintable(u"the shaped drawing differs from drawText (%1)"_s.arg(QString::fromUtf8(QTest::currentDataTag()))));
    QVERIFY(want != picture(Sheet{}, true) || text.trimmed().isEmpty());   // something was drawn
}

void TstReport::clippedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attrs");   // as above
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QString>("why");     // empty: the text fits
    const QString label = u"المنحة العائلية الإضافية"_s;
    const QString longText = u"نص طويل يمتد على عدة أسطر لأن الخانة ضيقة ويجب أن يظهر النص كله دون قص"_s;
    QTest::newRow("fits") << label << u"Right Top 1 1 Naskh 10"_s << QSizeF(260, 26) << QString();
    QTest::newRow("fits centred in its font's height") << label << u"Center Center 1 1 Naskh 10"_s << QSizeF(260, 24.2) << QString();
    QTest::newRow("empty") << QString() << u"Right Top 1 1 Naskh 14"_s << QSizeF(100, 5) << QString();
    QTest::newRow("box lower than its font") << label << u"Right Top 1 1 Naskh 11"_s << QSizeF(420, 20)
                                             << u"box lower than its font's 25"_s;
    QTest::newRow("digits in a low box") << u"12"_s << u"Right Top 1 0 Sans 10"_s << QSizeF(60, 14)
                                         << u"box lower than its font's 15.1"_s;
    QTest::newRow("a line left out below the box") << longText << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 30)
                                                   << u"past the bottom, 1 of 2 lines left out"_s;
    // A French line under an Arabic one needs far less than the Arabic font's height.
    QTest::newRow("lines that fit by their glyphs")
        << u"الاجر الخاضع للاشتراك\nSalaire soumis à cotisations (1)"_s << u"Center Center 1 1 Naskh 10 0 b"_s
        << QSizeF(180, 68) << QString();
    QTest::newRow("too wide, not wrapped") << longText << u"Right Top 0 1 Naskh 10"_s << QSizeF(200, 26)
                                           << u"past the left"_s;
    QTest::newRow("too wide, left to right") << u"Arrêté la présente facture à la somme de"_s << u"Left Top 0 0 Sans 10"_s
                                             << QSizeF(100, 20) << u"past the right"_s;
    QTest::newRow("turned, too narrow") << u"نسخة للعرض"_s << u"Center Center 1 1 Naskh 10 90"_s << QSizeF(14, 200)
                                        << u"box lower than its font's 22.1"_s;
}

void TstReport::clippedTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, attrs);
    QFETCH(QSizeF, box);
    QFETCH(QString, why);
    const Item it = textItem(text, attrs, QRectF(QPointF(100, 50), box));
    CapturedDocument c;
    c.document.sheets.resize(2);
    c.document.sheets[1].items.push_back(it);
    const std::vector<ClippedText> found = report::clippedTexts(c.document);
    QCOMPARE(c.clippedTexts().size(), qsizetype(found.size()));
    if (why.isEmpty()) {
        QVERIFY2(found.empty(), qPrintable(c.clippedTexts().join(u'\n')));
        return;
    }
    QCOMPARE(found.size(), size_t(1));
    const QString line = found[0].describe();
    QVERIFY2(line.startsWith(u"sheet 2 Memo1 @100.0,50.0 "_s) && line.contains(why) && line.endsWith(u'"' + text + u'"'),
             qPrintable(line));
    QVERIFY(found[0].glyphs.isValid());
}

void TstReport::textsAreNeverCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QString>("shown");   // what the box shows
    const QString label = u"المنحة العائلية الإضافية"_s;
    // Lower than the font's height plus the text's inner margin, not lower than the font's.
    QTest::newRow("tight box, top") << label << u"Right Top 1 1 Naskh 10"_s << QSizeF(260, 23) << label;
    QTest::newRow("tight box, centre") << label << u"Right Center 1 1 Naskh 10"_s << QSizeF(260, 22.2) << label;
    QTest::newRow("tight box, bottom") << label << u"Right Bottom 1 1 Naskh 11"_s << QSizeF(260, 26) << label;
    QTest::newRow("whole lines only") << u"first line\nsecond line\nthird line"_s << u"Left Top 1 0 Sans 10"_s
                                      << QSizeF(200, 40) << u"first line\nsecond line"_s;
    QTest::newRow("lines fit by their glyphs")
        << u"الاجر الخاضع للاشتراك\nSalaire soumis à cotisations (1)"_s << u"Center Center 1 1 Naskh 10 0 b"_s
        << QSizeF(180, 68) << u"الاجر الخاضع للاشتراك\nSalaire soumis à cotisations (1)"_s;
    QTest::newRow("whole lines only, drawn by Qt")
        << u"السطر الأول\nالسطر الثاني\nالسطر الثالث"_s << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 50)
        << u"السطر الأول\nالسطر الثاني"_s;
}

void TstReport::textsAreNeverCut()
{
    QFETCH(QString, text);
    QFETCH(QString, attrs);
    QFETCH(QSizeF, box);
    QFETCH(QString, shown);
    const QRectF at(QPointF(100.5, 40), box);
    Sheet s, roomy;
    s.items.push_back(textItem(text, attrs, at));
    roomy.items.push_back(textItem(shown, attrs, QRectF(at.topLeft(), QSizeF(box.width(), 300))));
    // Ink: how dark the picture is, and where.
    auto ink = [](const QImage& img, const QRectF& inside, bool* outside) {
        double sum = 0;
        const QRect px(inside.left() * 2, inside.top() * 2, inside.width() * 2, inside.height() * 2);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int dark = 255 - qGray(img.pixel(x, y));
                sum += dark;
                if (dark && outside && !px.adjusted(-1, -1, 1, 1).contains(x, y))
                    *outside = true;
            }
        return sum;
    };
    bool outside = false;
    const double drawn = ink(picture(s), at, &outside);
    const double whole = ink(picture(roomy), at, nullptr);
    QVERIFY2(!outside, "ink outside the box");
    // The same glyphs, whole: the same ink up to the antialiasing of other subpixel places.
    QVERIFY2(qAbs(drawn - whole) < whole * 0.02, qPrintable(u"%1 drawn, %2 whole"_s.arg(drawn).arg(whole)));
    // Lines left out are reported; a tight box that shows the whole text is not.
    // (Every line is drawn when the glyphs fit, however tall their font's lines.)
    Document d;
    d.sheets = { s };
    const std::vector<ClippedText> clipped = report::clippedTexts(d);
    if (shown == text)
        QVERIFY(clipped.empty());
    else
        QVERIFY(clipped.size() == 1 && clipped[0].describe().contains(u"past the bottom"_s));
}

void TstReport::lowTextBoxesGrowInTheirBand()
{
    const Template t = parseTemplate(uR"(<report version="1" name="Grow">
  <page name="Page1" margins="10">
    <band kind="ReportTitle" name="ReportTitle1" height="60">
      <text name="Memo1" left="0" top="0" width="300" height="20" size="11">مديرية التربية لولاية تلمسان</text>
      <text name="Memo2" left="0" top="45" width="300" height="15" size="11">السنة الدراسية</text>
      <text name="Memo3" left="300" top="0" width="100" height="20" font="Sans" size="10">12</text>
      <text name="Memo4" left="400" top="0" width="100" height="20" size="11"></text>
    </band>
  </page>
</report>)"_s.toUtf8(), u"grow.xml"_s);
    Report r{ Template(t) };
    const Document d = r.prepare();
    auto height = [&](const QString& name) {
        for (const Item& it : d.sheets.at(0).items)
            if (it.name == name)
                return it.rect.height();
        return -1.0;
    };
    Font naskh11;
    naskh11.size = 11;
    QCOMPARE(height(u"Memo1"_s), lineHeight(naskh11));   // grown down to its font's height
    QCOMPARE(height(u"Memo2"_s), 15.0);                  // the band ends there: its font shrinks instead
    QCOMPARE(height(u"Memo3"_s), 20.0);                  // high enough already
    QCOMPARE(height(u"Memo4"_s), lineHeight(naskh11));   // empty or not, the same box
    for (const Item& it : d.sheets.at(0).items)
        if (it.name == u"Memo2"_s)
            QVERIFY(it.font.size < 11 && lineHeight(it.font) <= 15);
    QVERIFY(report::clippedTexts(d).empty());
    QVERIFY(d.cut.isEmpty());
}

void TstReport::textsShrinkWhereTheirBoxCannotGrow_data()
{
    QTest::addColumn<QString>("object");     // a text object's attributes, in a band 60 high
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");        // its font's size on the sheet; 0: smaller than 10, -1:
                                             // smaller than the least size of a text
    QTest::addColumn<double>("height");      // its box's height on the sheet
    QTest::addColumn<bool>("whole");         // every word drawn
    const QString bank = u"رقم الحساب : 00799999001234567890 - Algérie Poste, centre de Berrouaghia - "
                         "Compte courant postal 0045781236 clé 58 (W. Médéa)"_s;
    QTest::newRow("fits: as designed") << u"width=\"718\" height=\"24\""_s << u"رقم الحساب : 00799999001234567890"_s
                                       << 10.0 << 24.0 << true;
    QTest::newRow("bank line in a box that cannot grow") << u"width=\"718\" height=\"24\""_s << bank << 0.0 << 24.0 << true;
    QTest::newRow("not wrapped") << u"width=\"718\" height=\"24\" wrap=\"false\""_s << bank << 0.0 << 24.0 << true;
    QTest::newRow("French, left to right") << u"width=\"500\" height=\"22\" font=\"Sans\" rtl=\"false\" halign=\"Left\""_s
                                           << u"Adresse agence bancaire :  Algérie Poste, centre de Berrouaghia - "
                                              "Compte courant postal 0045781236 clé 58 (W. Médéa)"_s
                                           << 0.0 << 22.0 << true;
    QTest::newRow("stretching: wraps and grows") << u"width=\"400\" height=\"24\" stretch=\"true\""_s << bank << 10.0 << -1.0
                                                 << true;
    QTest::newRow("too long even at the least size") << u"width=\"120\" height=\"24\""_s << bank << kLeastFontSize << 24.0
                                                     << false;
    // A figure is never cut: past the least size of a text it shrinks on, whatever its digits.
    QTest::newRow("the largest quantity in a narrow cell") << u"width=\"46\" height=\"30\""_s
                                                          << u"-999,999,999.9999 "_s << -1.0 << 30.0 << true;
    QTest::newRow("the largest total in a value's cell") << u"width=\"58\" height=\"30\""_s
                                                        << u"-99,999,999,999,999.99"_s << -1.0 << 30.0 << true;
    QTest::newRow("a month book's prices, one a line") << u"width=\"40\" height=\"30\""_s
                                                      << u"4,500,000.125\n4,650,000.00"_s << -1.0 << 30.0 << true;
}

// A text whose box cannot grow takes a smaller font rather than leave words out; one that
// still does not fit at the least size is drawn at it and noted as cut, never silently.
void TstReport::textsShrinkWhereTheirBoxCannotGrow()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    QFETCH(double, size);
    QFETCH(double, height);
    QFETCH(bool, whole);
    const QString xml = uR"(<report version="1" name="Fit">
  <page name="Page1" margins="10">
    <band kind="ReportTitle" name="ReportTitle1" height="60">
      <text name="Memo1" left="0" top="0" size="10" bold="true" %1></text>
    </band>
    <band kind="MasterData" name="MasterData1" rowCount="1" height="30">
      <table name="TableObject1" left="0" top="0" width="120" height="30">
        <column width="120"/><row height="30"/>
        <cell name="TableCell1" row="0" col="0" size="10"></cell>
      </table>
    </band>
  </page>
</report>)"_s.arg(object);
    Report r(parseTemplate(xml.toUtf8(), u"fit.xml"_s));
    r.setText(u"Memo1"_s, text);
    r.setText(u"TableCell1"_s, u"مسحوق الحليب كامل الدسم علبة 2.5 كلغ"_s);
    const Document d = r.prepare();
    const Item* memo = nullptr;
    const Item* cell = nullptr;
    for (const Item& it : d.sheets.at(0).items) {
        if (it.name == u"Memo1"_s)
            memo = &it;
        else if (it.name == u"TableCell1"_s)
            cell = &it;
    }
    QVERIFY(memo && cell);
    QCOMPARE(memo->text, text);   // the stored text, whole
    if (size > 0)
        QCOMPARE(memo->font.size, size);
    else if (size < 0)
        QVERIFY2(memo->font.size < kLeastFontSize && memo->font.size >= kLeastFigureSize,
                 qPrintable(QString::number(memo->font.size)));
    else
        QVERIFY2(memo->font.size < 10 && memo->font.size >= kLeastFontSize, qPrintable(QString::number(memo->font.size)));
    if (height > 0)
        QCOMPARE(memo->rect.height(), height);
    else
        QVERIFY(memo->rect.height() > 24);
    // A table cell that cannot grow shrinks the same way.
    QVERIFY(cell->font.size < 10);
    QStringList clipped;
    for (const ClippedText& c : report::clippedTexts(d))
        clipped << c.name;
    if (whole) {
        QCOMPARE(clipped, QStringList());
        QCOMPARE(d.cut, QStringList());
    } else {
        QCOMPARE(clipped, QStringList{ u"Memo1"_s });
        QCOMPARE(d.cut, QStringList{ u"Memo1: "_s + text });
    }
}

void TstReport::itemsOutsideMargins()
{
    CapturedDocument c;
    Sheet s;   // A4 portrait: 793.7 x 1122.5 units; 10 mm are 37.8
    auto add = [&](const QString& name, const QRectF& r, Item::Kind kind = Item::Text) {
        Item it;
        it.kind = kind;
        it.name = name;
        it.rect = r;
        it.line = QLineF(r.topLeft(), r.bottomRight());
        s.items.push_back(it);
    };
    add(u"Inside"_s, QRectF(37.8, 37.8, 718, 1046.9));
    add(u"Left"_s, QRectF(20, 100, 100, 20));                        // 5.3 mm from the edge
    add(u"Right"_s, QRectF(700, 100, 60, 20));
    add(u"Bottom"_s, QRectF(100, 1000, 10, 110), Item::Line);
    c.document.sheets = { s };
    const QStringList out = c.outsideMargins();
    QCOMPARE(out.size(), 3);
    QVERIFY(out[0].startsWith(u"sheet 1 Left @20.0,100.0 100.0x20.0"_s));
    QVERIFY(out[1].startsWith(u"sheet 1 Right "_s));
    QVERIFY(out[2].startsWith(u"sheet 1 Bottom "_s));
    QCOMPARE(c.outsideMargins(5), QStringList{ out[2] });
}
