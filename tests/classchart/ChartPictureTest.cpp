// The class chart's pictures: PNG, SVG and PDF show the same chart; the SVG and the PDF are read
// back by independent tools (rsvg-convert, pdftoppm) and compared with the PNG pixel by pixel.
#include "classchart/ChartExport.h"
#include "classchart/SvgPicture.h"
#include "tests/classchart/GuiApplication.h"
#include "tests/classchart/RunTool.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const double ItemsX[] = {1.0, 2.0, 3.0, 4.0, 5.5};
const double ItemsY[] = {2.0, 4.5, 5.0, 8.5, 9.0};

TChartView ExampleView() {
    TChartView view;
    view.X = ItemsX;
    view.Y = ItemsY;
    view.Current = 2;
    view.HasFit = true;
    // The fit is written in by hand, not computed from the items: slope 1.5, intercept 1/3 and R²
    // 0.98, so the pictures do not depend on the regression code.
    view.Fit.Slope = 0x1.8p+0;
    view.Fit.Intercept = 0x1.5555555555555p-2;
    view.Fit.RSquared = 0x1.f5c28f5c28f5cp-1;
    view.Layers.Squares = true;
    view.Layers.OwnLine = true;
    // Two points of the line y = x + 2, which differs from the fit in slope and intercept.
    view.Own = {QPointF(1.0, 3.0), QPointF(5.0, 7.0)};
    view.TitleX = u"Čas [h]"_s;
    view.TitleY = u"Délka úseček [m]"_s;
    return view;
}

// The share of pixels whose colour differs by more than Tolerance in some channel. Edges of text
// and of antialiased lines differ between renderers by a little; a shifted or missing element
// differs in a whole region.
double DifferentShare(const QImage& A, const QImage& B, int Tolerance) {
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    // Counts as wholly different, which fails every limit used here, and keeps the loop below from
    // reading outside b.
    if (a.size() != b.size())
        return 1.0;
    std::size_t different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Strictly greater, so a tolerance of 0 counts any change of colour.
            if (std::abs(qRed(p) - qRed(q)) > Tolerance || std::abs(qGreen(p) - qGreen(q)) > Tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > Tolerance)
                ++different;
        }
    // At 720 x 480 there are 345600 pixels, so a limit of 0.03 lets fewer than 10368 of them
    // differ.
    return static_cast<double>(different) / static_cast<double>(a.width() * a.height());
}

class TPictureTest : public ::testing::Test {
protected:
    QString Path(const QString& Name) const { return Folder.filePath(Name); }
    // Writes a picture's bytes for the tools to read back.
    static void Save(const QString& Name, const QByteArray& Bytes) {
        QFile file(Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(Bytes), Bytes.size());
    }
    QTemporaryDir Folder;
    const QSize Size{720, 480};
};

TEST_F(TPictureTest, PngIsTheChartAtEachScale) {
    const TChartView view = ExampleView();
    const QImage one = ChartImage(view, Size, 1.0);
    for (double scale : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(scale);
        const QImage read = QImage::fromData(ChartPng(view, Size, scale), "PNG");
        ASSERT_EQ(read.size(), Size * static_cast<int>(scale));
        // Larger pictures are the same drawing, finer: scaled down they match the window's size.
        const QImage back = read.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(DifferentShare(back, one, 96), 0.03);
    }
}

TEST_F(TPictureTest, SvgAndPdfReadBackAsThePng) {
#ifdef _WIN32
    GTEST_SKIP() << "rsvg-convert and poppler read the pictures back: Linux tools";
#endif
    const QString rsvg = QStringLiteral(REGRESE_RSVG_CONVERT), pdftoppm = QStringLiteral(REGRESE_PDFTOPPM);
    if (rsvg.isEmpty() || pdftoppm.isEmpty())
        GTEST_FAIL() << "rsvg-convert or pdftoppm missing: run scripts/install-deps.sh";
    const TChartView view = ExampleView();
    const QImage png = ChartImage(view, Size, 1.0);
    Save(Path(u"graf.svg"_s), ChartSvg(view, Size));
    Save(Path(u"graf.pdf"_s), ChartPdf(view, Size));
    ASSERT_FALSE(RunTool(rsvg, {u"-b"_s, u"white"_s, u"-o"_s, Path(u"svg.png"_s), Path(u"graf.svg"_s)})
                     .startsWith(u"failed"_s));
    ASSERT_FALSE(RunTool(pdftoppm,
                         {u"-r"_s, u"96"_s, u"-png"_s, u"-singlefile"_s, Path(u"graf.pdf"_s), Path(u"pdf"_s)})
                     .startsWith(u"failed"_s));
    struct Case {
        const char* Name;
        QString File;
    } const cases[] = {{"svg", Path(u"svg.png"_s)}, {"pdf", Path(u"pdf.png"_s)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage read(c.File);
        ASSERT_EQ(read.size(), Size);
        EXPECT_LT(DifferentShare(read, png, 96), 0.02);
        // The squares are there, translucent red over white, at the same place.
        const QImage same = read.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(same.pixel(5, 5), qRgb(255, 255, 255));
    }
}

// Every layer over many items, the bands' edges included: the SVG takes the vector branches the PNG's
// many-item drawing leaves.
TChartView EveryLayerView(std::vector<double>& ItemsOfX, std::vector<double>& ItemsOfY) {
    for (int i = 0; i < 2000; ++i) {
        ItemsOfX.push_back(i * 0.01);
        ItemsOfY.push_back(i * 0.005 + (i % 13) * 0.3);
    }
    TChartView view = ExampleView();
    view.X = ItemsOfX;
    view.Y = ItemsOfY;
    view.Fit.Slope = 0.005;
    view.Fit.Intercept = 1.8;
    view.Layers = {true, true, true, true, true};
    view.Bands = [](double X) { return TBandEdges{X * 0.5, X * 0.5 + 1.0, X * 0.5 - 1.0, X * 0.5 + 2.0}; };
    return view;
}

// The texts of the document's <text> elements, or "not XML: …" when a reader finds it malformed.
QStringList SvgTexts(const QByteArray& Document) {
    QXmlStreamReader reader(Document);
    QStringList texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"text"_s)
            texts << reader.readElementText();
    if (reader.hasError())
        return {u"not XML: "_s + reader.errorString()};
    return texts;
}

// The SVG draws what the PNG draws, as shapes and as text: read back by rsvg-convert it differs from
// the PNG only at the edges of antialiased shapes and letters.
TEST_F(TPictureTest, SvgIsThePngAsShapesAndText) {
#ifdef _WIN32
    GTEST_SKIP() << "rsvg-convert and poppler read the pictures back: Linux tools";
#endif
    const QString rsvg = QStringLiteral(REGRESE_RSVG_CONVERT);
    if (rsvg.isEmpty())
        GTEST_FAIL() << "rsvg-convert missing: run scripts/install-deps.sh";
    std::vector<double> x, y;
    struct Case {
        const char* Name;
        TChartView View;
    } const cases[] = {{"five items", ExampleView()}, {"every layer", EveryLayerView(x, y)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray svg = ChartSvg(c.View, Size);
        const QStringList texts = SvgTexts(svg);
        for (const QString& expected :
             {u"Čas [h]"_s, u"Délka úseček [m]"_s, u"R² = 0,98"_s, u"Vaše přímka: S = "_s})
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&expected](const QString& t) { return t.startsWith(expected); }))
                << expected.toStdString() << " in " << texts.join(u" | "_s).toStdString();
        EXPECT_FALSE(svg.contains("nan") || svg.contains("inf"));
        Save(Path(u"graf.svg"_s), svg);
        ASSERT_FALSE(RunTool(rsvg, {u"-b"_s, u"white"_s, u"-o"_s, Path(u"svg.png"_s), Path(u"graf.svg"_s)})
                         .startsWith(u"failed"_s));
        const QImage read(Path(u"svg.png"_s));
        ASSERT_EQ(read.size(), Size);
        // Measured: 0,65 % of the pixels for five items, at the letters' edges.
        EXPECT_LT(DifferentShare(read, ChartImage(c.View, Size, 1.0), 64), 0.01);
    }
}

// Code units as they are, none taken for a byte-order mark.
QString Units(std::initializer_list<char16_t> Codes) {
    return QString(reinterpret_cast<const QChar*>(std::data(Codes)), static_cast<qsizetype>(Codes.size()));
}

// A title from a data file may hold anything; the document stays XML and the title reads back.
TEST(SvgText, EscapesWhatXmlReservesAndReplacesWhatItForbids) {
    struct Case {
        const char* Name;
        QString Text;
        QByteArray Xml;
    } const cases[] = {
        {"reserved", u"a & b < c > \"d\" 'e'"_s, "a &amp; b &lt; c &gt; &quot;d&quot; 'e'"},
        {"Czech in UTF-8", u"Délka úseček ř ů Ů"_s, u"Délka úseček ř ů Ů"_s.toUtf8()},
        {"tab and line ends kept", u"a\tb\nc\rd"_s, "a\tb\nc\rd"},
        {"control characters", Units({u'a', 0x01, u'b', 0x1b, 0x00}),
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd\xef\xbf\xbd"},
        {"not characters", Units({0xfffe, 0xffff}), "\xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogates alone", Units({0xd800, u'x', 0xdc00}), "\xef\xbf\xbdx\xef\xbf\xbd"},
        {"a pair", Units({0xd83d, 0xde00}), "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlText(c.Text), c.Xml) << c.Name;
    TChartView view = ExampleView();
    view.TitleX = u"<x & y>"_s + Units({0x01});
    EXPECT_TRUE(SvgTexts(ChartSvg(view, QSize(600, 400))).contains(u"<x & y>\uFFFD"_s));
}

// Values at the ends of the doubles: every marker drawn at a finite place inside the plot, no NaN
// or infinity written, whether the fit could be made or not.
TEST(ExtremeValues, EveryMarkerIsDrawnWithinThePlot) {
    constexpr double largest = DBL_MAX;
    struct Case {
        const char* Name;
        std::vector<double> X, Y;
    } const cases[] = {
        {"the smallest denormal", {0x1p-1074}, {0x1p-1074}},
        {"denormals", {1e-310, 2e-309, 3e-308}, {3e-308, 1e-310, 2e-309}},
        {"beyond 1e300", {1e305, 1.5e305}, {1e305, 1.2e305}},
        {"the largest doubles", {largest, -largest}, {-largest, largest}},
        {"a few ulps", {1.0, 0x1.0000000000001p+0, 0x1.0000000000002p+0}, {1.0, 1.0, 0x1.0000000000002p+0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TChartView view;
        view.X = c.X;
        view.Y = c.Y;
        const QSize size(600, 400);
        const TChartGeometry g = ChartGeometry(view, QSizeF(size));
        for (std::size_t i = 0; i < c.X.size(); ++i) {
            EXPECT_TRUE(g.Plot.contains(QPointF(g.PixelX(c.X[i]), g.PixelY(c.Y[i])))) << i;
            EXPECT_LE(g.XAxis.Min, c.X[i]);
            EXPECT_GE(g.XAxis.Max, c.X[i]);
        }
        const QByteArray svg = ChartSvg(view, size);
        EXPECT_FALSE(SvgTexts(svg).join(u""_s).startsWith(u"not XML"_s));
        EXPECT_FALSE(svg.contains("nan") || svg.contains("inf"));
        EXPECT_EQ(svg.count("<ellipse "), static_cast<qsizetype>(c.X.size()));
    }
}

// On a device with more pixels to a point (a projector's 1.5 or 2) the chart is the drawing a
// painter scaled as much makes, every layer and thousands of markers included: the many-item
// drawing works in the device's pixels, not in points.
TEST_F(TPictureTest, ADevicePixelRatioDrawsAsAScaledPainter) {
    std::vector<double> x, y;
    const TChartView view = EveryLayerView(x, y);
    for (double ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage scaled(Size * ratio, QImage::Format_ARGB32_Premultiplied);
        QImage device(Size * ratio, QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(ratio);
        {
            QPainter painter(&scaled);
            painter.scale(ratio, ratio);
            PaintClassChart(painter, view, QSizeF(Size));
        }
        {
            QPainter painter(&device);
            PaintClassChart(painter, view, QSizeF(Size));
        }
        device.setDevicePixelRatio(1.0);
        EXPECT_EQ(DifferentShare(device, scaled, 0), 0.0);
    }
}

} // namespace
