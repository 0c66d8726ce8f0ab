#pragma once
// The class chart window's pictures and protocol: what the chart shows, as the user asks for it,
// written through the file dialogs or copied.

#include "classchart/ClassChart.h"

#include <QSize>

class IDialogs;
class TDocument;

// The picture formats, picked beforehand: PNG at scale 1, 2 or 4; SVG; PDF.
enum class TPictureKind { Png1, Png2, Png4, Svg, Pdf };

class TChartExporter {
public:
    TChartExporter(const TDocument& Data, IDialogs& DialogSink) : Document(Data), Dialogs(DialogSink) {}

    // View as drawn at Size, the chart area's size.
    void SavePicture(TPictureKind Kind, const TChartView& View, QSize Size);
    void CopyPicture(const TChartView& View, QSize Size);
    // The worksheet of the items in View, or (Key) the same page filled in at Digits significant
    // digits, the columns headed by the file's names.
    void SaveProtocol(const TChartView& View, bool Key, int Digits);

private:
    const TDocument& Document;
    IDialogs& Dialogs;
};
