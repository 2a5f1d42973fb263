#pragma once
// The prepared document: sheets of positioned primitives in 1/96 inch from the sheet's
// top-left corner. The preview, the printer and the PDF writer all draw this model,
// and tests read its text dump.
#include "platform/report/Template.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

constexpr double kUnitsPerMm = 96.0 / 25.4;

struct Item
{
    enum Kind { Text, Box, Line, Image };
    Kind kind = Text;
    QString name;               // object name, for dumps and tests
    QString band;               // the band that placed it, for tests
    QRectF rect;
    // Text
    QString text;
    Font font;
    HAlign halign = HAlign::Right;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool rtl = true;
    int rotation = 0;
    // Box (and frame of a text)
    QColor fill, gradientEnd;
    Frame frame;
    // Line
    QLineF line;
    // Image
    QImage image;
    bool keepAspect = true;
};

struct Sheet
{
    QString design;             // name of the page design
    int number = 1;             // printed page number ([Page])
    double widthMm = 210, heightMm = 297;
    bool landscape = false;
    std::vector<Item> items;
};

struct Document
{
    QString name;
    QString title;              // the template's title, empty when it has none
    std::vector<Sheet> sheets;
    // The texts drawn cut all the same (their box cannot grow, and even their least font does
    // not fit them), "name: text" once each: the preview says so above the sheets.
    QStringList cut;
    // A stable text form of every sheet and item, for golden tests.
    QString dump() const;
};

} // namespace report
