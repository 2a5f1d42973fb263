// Drawing texts from their shaped glyph runs gives the same picture as Qt's own drawText in
// the same box with the same clip, for the kinds of text the documents print; the check of
// texts that do not fit their box.
#include "tst_report.h"

#include "platform/report/Capture.h"
#include "platform/report/Render.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextOption>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// What the renderer drew before it shaped texts once: every text clipped to its box and laid
// out by drawText in the box less 2 units left and right and 1 at top and bottom.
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
        p.drawText(r, it.text, opt);
        p.restore();
    }
}

QImage picture(const Sheet& s, bool plainly)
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
    QTest::newRow("rtl right") << label << u"Right Top 1 1 Naskh 10"_s << QSizeF(260, 22);
    QTest::newRow("rtl right centred") << label << u"Right Center 1 1 Naskh 10"_s << QSizeF(260, 22);
    QTest::newRow("rtl leading blanks") << heading << u"Right Top 1 1 Naskh 11"_s << QSizeF(420, 20);
    QTest::newRow("rtl left") << label << u"Left Top 1 1 Naskh 10"_s << QSizeF(260, 26);
    QTest::newRow("rtl centre bottom") << label << u"Center Bottom 1 1 Naskh 12"_s << QSizeF(300, 40);
    QTest::newRow("ltr amount centre") << amount << u"Center Center 1 0 Sans 10"_s << QSizeF(129, 22);
    QTest::newRow("ltr amount right") << amount << u"Right Center 1 0 Sans 10"_s << QSizeF(129, 22);
    QTest::newRow("mixed") << mixed << u"Right Top 1 1 Naskh 10"_s << QSizeF(300, 20);
    QTest::newRow("wrapped rtl right") << longText << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 120);
    QTest::newRow("wrapped rtl centre") << longText << u"Center Center 1 1 Naskh 10"_s << QSizeF(200, 120);
    QTest::newRow("wrapped ltr left") << u"A long line of French words: Arrêté la présente facture à la somme de"_s
                                      << u"Left Top 1 0 Serif 10"_s << QSizeF(160, 120);
    QTest::newRow("lines cut at the bottom") << longText << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 30);
    QTest::newRow("too wide, not wrapped") << longText << u"Right Top 0 1 Naskh 10"_s << QSizeF(200, 26);
    QTest::newRow("too short a box") << label << u"Right Top 1 1 Naskh 14"_s << QSizeF(300, 16);
    QTest::newRow("line breaks rtl right") << u"السطر الأول \nالسطر الثاني"_s << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 60);
    QTest::newRow("line breaks ltr") << u"first line \nsecond line\r\nthird"_s << u"Left Top 1 0 Sans 9"_s << QSizeF(200, 60);
    QTest::newRow("tab") << u"a\tb"_s << u"Left Top 1 0 Sans 9"_s << QSizeF(200, 20);
    QTest::newRow("turned") << u"نسخة للعرض"_s << u"Center Center 1 1 Naskh 10 90"_s << QSizeF(20, 200);
    QTest::newRow("underlined") << u"1- وضعية الموظف(ة)"_s << u"Right Top 1 1 Naskh 12 0 u"_s << QSizeF(500, 24);
    QTest::newRow("bold") << u"المجمــــــوع الخــــــام"_s << u"Right Center 1 1 Naskh 10 0 b"_s << QSizeF(260, 22);
    QTest::newRow("blanks only") << u"   "_s << u"Right Top 1 1 Naskh 10"_s << QSizeF(100, 20);
}

void TstReport::shapedTextsDrawLikeDrawText()
{
    QFETCH(QString, text);
    QFETCH(QString, attrs);
    QFETCH(QSizeF, box);
    const QStringList a = attrs.split(u' ');
    Sheet s;
    // The same text three times at different places of a sheet: shaped once, drawn thrice.
    for (const QPointF at : { QPointF(40.3, 30), QPointF(300, 200.5), QPointF(520, 350) }) {
        Item it;
        it.kind = Item::Text;
        it.rect = QRectF(at, box);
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
        s.items.push_back(it);
    }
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
    QTest::newRow("lines below the box") << longText << u"Right Top 1 1 Naskh 10"_s << QSizeF(200, 30)
                                         << u"past the bottom"_s;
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
    const QStringList a = attrs.split(u' ');
    Item it;
    it.kind = Item::Text;
    it.name = u"Memo1"_s;
    it.rect = QRectF(QPointF(100, 50), box);
    it.text = text;
    it.halign = a[0] == u"Left" ? HAlign::Left : a[0] == u"Center" ? HAlign::Center : HAlign::Right;
    it.valign = a[1] == u"Top" ? VAlign::Top : a[1] == u"Center" ? VAlign::Center : VAlign::Bottom;
    it.wrap = a[2] == u"1";
    it.rtl = a[3] == u"1";
    it.font.family = a[4];
    it.font.size = a[5].toDouble();
    it.rotation = a.size() > 6 ? a[6].toInt() : 0;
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
