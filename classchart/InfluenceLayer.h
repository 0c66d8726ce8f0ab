#pragma once
// The class chart's "Vlivné body": a ring round each item that pulls the line or lies far from
// it, a short label at the strongest ones, and the line without one chosen item, dashed, with
// the item struck through. Painted by PaintClassChart; the texts serve the window's hints too.

#include "classchart/ClassChart.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QPainter;

// At most this many items get a label; every marked one gets its ring and its hint.
inline constexpr std::size_t MaxInfluenceLabels = 12;

// The rings and the item left out struck through: over the markers.
void PaintInfluential(QPainter& Painter, const TChartView& View, const TChartGeometry& Geometry);
// The labels of the strongest marked items: after the legend, beside their rings where they
// stay inside the plot and off the legend (Legend), or not at all.
void PaintInfluenceLabels(QPainter& Painter, const TChartView& View, const TChartGeometry& Geometry,
                          const QRectF& Legend);
// The line without the item: under the full line.
void PaintLeftOut(QPainter& Painter, const TChartView& View, const TChartGeometry& Geometry);

// The label beside a ring: "D = 1,39", "r = 3,00" or both.
QString InfluenceLabel(const TInfluentialItem& Item, char16_t Separator);
// Why an item is marked, in a sentence or two of Czech, for its hint; N is the number of items.
QString InfluenceHint(const TInfluentialItem& Item, std::size_t N, char16_t Separator);
// The legend's lines of the line without the item: "bez bodu 3 (čárkovaně):", "y = …, R² = …",
// and their colour, the line's.
QColor LeftOutLegendColour();
QStringList LeftOutText(const TLeftOutLine& Line, bool ThroughOrigin, char16_t Separator);
