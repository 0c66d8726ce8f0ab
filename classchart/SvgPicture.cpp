/*
 * Turns what a QPainter draws into the text of one SVG document. The paint engine appends an
 * element to a string for each shape, text or image, inside groups that carry the clip, transform,
 * opacity and paint. A change of state only closes the open group or marks the clip as stale; the
 * next element opens what it needs, so a run of elements with the same state shares one group. The
 * paint device owns the engine, tells Qt its size and resolution, and hands out the document,
 * which is there only once the painter has ended.
 */
#include "classchart/SvgPicture.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A coordinate or length to a thousandth of a pixel, the shortest way: "12.5", "-3", "0.001".
void AppendNumber(std::string& Out, double Value) {
    char text[64];
    // to_chars ignores the locale, so the decimal sign is a point even where the user's language
    // writes a comma.
    const auto written = std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, 3);
    std::string_view number(text, static_cast<std::size_t>(written.ptr - text));
    // The three decimals put a point before the last zeros, which stops the loop in time: 100 is
    // written "100.000", cut to "100." and then to "100".
    while (number.ends_with('0'))
        number.remove_suffix(1);
    if (number.ends_with('.'))
        number.remove_suffix(1);
    // A small negative value rounds to a signed zero: -0.0004 is written "-0.000" and cut to "-0".
    if (number == "-0")
        number = "0";
    Out += number;
}

std::string Number(double Value) {
    std::string out;
    AppendNumber(out, Value);
    return out;
}

// The face, and where a reader lacks it what comes nearest: Arial has Liberation Sans's metrics.
std::string FontFamilies(const QString& Family) {
    // The name stands in single quotes inside a double-quoted attribute. XmlText leaves
    // apostrophes alone, so they are removed first; otherwise one would end the name early.
    std::string families = "'" + XmlText(QString(Family).remove(u'\'')).toStdString() + "'";
    if (Family == QStringLiteral("Liberation Sans"))
        families += ", Arial";
    return families + ", sans-serif";
}

bool Finite(QPointF Point) {
    return std::isfinite(Point.x()) && std::isfinite(Point.y());
}

std::string Colour(const QColor& Colour) {
    char text[8];
    // The mask keeps the low four bits, so the second digit needs no masking of its own: 0xa3
    // gives 'a' from the shifted value and '3' from the value as it is.
    const auto hex = [](int V) { return "0123456789abcdef"[V & 15]; };
    const QRgb rgb = Colour.rgb();
    const int parts[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
    text[0] = '#';
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = hex(parts[i] >> 4);
        text[2 + 2 * i] = hex(parts[i]);
    }
    // The length is given because the text has no terminating zero.
    return std::string(text, 7);
}

// ` NAME="#rrggbb"`, and ` NAME-opacity="…"` when the colour is translucent.
std::string Paint(const char* Name, const QColor& Of) {
    // The hex colour carries no alpha, so that goes into an attribute of its own: alpha 128 of 255
    // is written 0.502. Without the attribute SVG takes the paint as opaque.
    std::string out = std::string(" ") + Name + "=\"" + Colour(Of) + "\"";
    if (Of.alpha() != 255)
        out += std::string(" ") + Name + "-opacity=\"" + Number(Of.alphaF()) + "\"";
    return out;
}

// The path's outline as SVG path data; false when a point is not finite, which no reader can draw.
bool AppendPathData(std::string& Out, const QPainterPath& Path) {
    // On false, Out may already hold the elements before the bad point, so callers collect into a
    // string of their own and drop it.
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
        // Qt stores a cubic curve as one CurveToElement and two data elements. Only the first gets
        // the letter, the others a space, which gives SVG's three points after one C: "C1 2 3 4 5
        // 6".
        if (e.type == QPainterPath::MoveToElement)
            Out += 'M';
        else if (e.type == QPainterPath::LineToElement)
            Out += 'L';
        else if (e.type == QPainterPath::CurveToElement)
            Out += 'C';
        else
            Out += ' ';
        AppendNumber(Out, e.x);
        Out += ' ';
        AppendNumber(Out, e.y);
    }
    return true;
}

} // namespace

// The paint, the transform and the clipping, which change far less often than the shapes, are
// groups around them. A clip is kept in the device's coordinates, in a group of
// its own outside the transform's, so that it stays where it was set whatever the transform does.
class TSvgEngine final : public QPaintEngine {
public:
    TSvgEngine(QSize PictureSize, QString PictureTitle)
        : QPaintEngine(AllFeatures), Size(PictureSize), Title(std::move(PictureTitle)) {}

    // Resets everything, so that the same device can be painted again. The remembered state starts
    // at QPainter's defaults, and ClipDirty makes the first element ask for the clip.
    bool begin(QPaintDevice*) override {
        Out.clear();
        Finished.clear();
        Out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        Out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "version=\"1.1\" width=\"" +
               std::to_string(Size.width()) + "\" height=\"" + std::to_string(Size.height()) +
               "\" viewBox=\"0 0 " + std::to_string(Size.width()) + " " + std::to_string(Size.height()) +
               "\">\n";
        Out += "<title>" + XmlText(Title).toStdString() + "</title>\n";
        Pen = QPen();
        Brush = QBrush();
        Transform = QTransform();
        Opacity = 1.0;
        Clip = QPainterPath();
        Clipped = false;
        ClipDirty = true;
        GroupOpen = ClipOpen = false;
        Clips = 0;
        return true;
    }

    bool end() override {
        // The paint group lies inside the clip's group, so it has to be closed first.
        CloseGroup();
        CloseClip();
        Out += "</svg>\n";
        Finished = QByteArray::fromStdString(Out);
        Out.clear();
        return true;
    }

    Type type() const override { return QPaintEngine::SVG; }

    void updateState(const QPaintEngineState& State) override {
        // A flag says that a value was set, not that it differs, so each is compared before the
        // group is closed. Nothing is opened here: several changes in a row with no shape between
        // them leave no empty groups.
        const DirtyFlags flags = State.state();
        if (flags & DirtyPen && State.pen() != Pen) {
            Pen = State.pen();
            CloseGroup();
        }
        if (flags & DirtyBrush && State.brush() != Brush) {
            Brush = State.brush();
            CloseGroup();
        }
        if (flags & DirtyTransform && State.transform() != Transform) {
            Transform = State.transform();
            CloseGroup();
        }
        if (flags & DirtyOpacity && State.opacity() != Opacity) {
            Opacity = State.opacity();
            CloseGroup();
        }
        // The clip is only marked here; Begin fetches it from the painter and compares it.
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            ClipDirty = true;
    }

    void drawPath(const QPainterPath& Path) override {
        std::string data;
        if (Path.isEmpty() || !AppendPathData(data, Path))
            return;
        // Called only once the data is known to be good, so that a path left out opens no group.
        // The other draw functions keep the same order.
        Begin();
        Out += "<path d=\"" + data + "\"" + FillRule(Path.fillRule() == Qt::OddEvenFill) + "/>\n";
    }

    // Markers and squares come by the thousand: as SVG's own shapes they take a tenth of a path's room.
    void drawEllipse(const QRectF& Box) override {
        if (!Finite(Box.topLeft()) || !Finite(Box.bottomRight()))
            return;
        Begin();
        Out += "<ellipse cx=\"" + Number(Box.center().x()) + "\" cy=\"" + Number(Box.center().y()) +
               "\" rx=\"" + Number(Box.width() / 2.0) + "\" ry=\"" + Number(Box.height() / 2.0) + "\"/>\n";
    }

    void drawRects(const QRectF* Rects, int Count) override {
        for (int i = 0; i < Count; ++i) {
            // SVG allows no negative width or height. A rectangle at x 10 with width -4 becomes
            // one at x 6 with width 4.
            const QRectF r = Rects[i].normalized();
            if (!Finite(r.topLeft()) || !Finite(r.bottomRight()))
                continue;
            Begin();
            Out += "<rect x=\"" + Number(r.x()) + "\" y=\"" + Number(r.y()) + "\" width=\"" +
                   Number(r.width()) + "\" height=\"" + Number(r.height()) + "\"/>\n";
        }
    }

    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
        std::string points;
        for (int i = 0; i < Count; ++i) {
            // One point that is not finite drops the whole shape, since leaving out just that
            // point would change its outline.
            if (!Finite(Points[i]))
                return;
            if (i > 0)
                points += ' ';
            AppendNumber(points, Points[i].x());
            points += ',';
            AppendNumber(points, Points[i].y());
        }
        if (Count < 2)
            return;
        Begin();
        // SVG fills an open polyline too unless told otherwise, so a line overrides the group's
        // fill. For polygons the winding rule is SVG's default and only the even-odd rule is
        // written.
        const bool line = Mode == PolylineMode;
        Out += std::string(line ? "<polyline" : "<polygon") + " points=\"" + points + "\"" +
               (line ? std::string(" fill=\"none\"") : FillRule(Mode == OddEvenMode)) + "/>\n";
    }

    void drawTextItem(const QPointF& At, const QTextItem& Item) override {
        const QString text = Item.text();
        if (text.isEmpty() || !Finite(At))
            return;
        Begin();
        const QFont font = Item.font();
        // pixelSize is -1 for a font sized in points. Points are then converted at the 96 dots per
        // inch that metric reports: 9 points are 12 pixels.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        Out += "<text x=\"" + Number(At.x()) + "\" y=\"" + Number(At.y()) + "\" font-family=\"" +
               FontFamilies(font.family()) + "\" font-size=\"" + Number(size) + "\"";
        if (font.weight() != QFont::Normal)
            Out += " font-weight=\"" + std::to_string(font.weight()) + "\"";
        if (font.italic())
            Out += " font-style=\"italic\"";
        // QPainter draws text in the pen's colour, while the group's fill is the brush's, so a
        // text names its own fill.
        Out += Paint("fill", Pen.color());
        // The group's fill-opacity, a translucent brush's, would carry over to an opaque text.
        if (Brush.style() != Qt::NoBrush && Brush.color().alpha() < 255 && Pen.color().alpha() == 255)
            Out += " fill-opacity=\"1\"";
        // Without xml:space a reader would merge runs of spaces and drop those at the ends.
        Out += std::string(" stroke=\"none\" xml:space=\"preserve\">") + XmlText(text).toStdString() +
               "</text>\n";
    }

    void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source,
                   Qt::ImageConversionFlags) override {
        QByteArray png;
        QBuffer buffer(&png);
        // The source is widened to whole pixels, cropped and encoded before Begin, so an image
        // that cannot be saved leaves nothing in the document. The crop is then stretched to
        // Target whatever its proportions.
        if (!Finite(Target.topLeft()) || !Finite(Target.bottomRight()) ||
            !buffer.open(QIODevice::WriteOnly) || !Image.copy(Source.toAlignedRect()).save(&buffer, "PNG"))
            return;
        Begin();
        Out += "<image x=\"" + Number(Target.x()) + "\" y=\"" + Number(Target.y()) + "\" width=\"" +
               Number(Target.width()) + "\" height=\"" + Number(Target.height()) +
               "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
               png.toBase64().toStdString() + "\"/>\n";
    }

    void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override {
        drawImage(Target, Pixmap.toImage(), Source, Qt::AutoColor);
    }

    // The whole document, set by end and emptied by begin; TSvgPicture::Document reads it.
    QByteArray Finished;

private:
    static std::string FillRule(bool EvenOdd) { return EvenOdd ? " fill-rule=\"evenodd\"" : ""; }

    // The fill and stroke of the shapes in a group: the brush's colour, the pen's outline. A line
    // says fill="none" itself, a text its own fill and no stroke.
    std::string ShapePaint() const {
        std::string out;
        if (Brush.style() != Qt::NoBrush)
            out += Paint("fill", Brush.color());
        else
            out += " fill=\"none\"";
        if (Pen.style() == Qt::NoPen || Pen.brush().style() == Qt::NoBrush)
            return out + " stroke=\"none\"";
        // A pen of width 0 is a cosmetic hairline, one device pixel whatever the transform.
        const double width = Pen.widthF() > 0.0 ? Pen.widthF() : 1.0;
        out += Paint("stroke", Pen.color()) + " stroke-width=\"" + Number(width) + "\"";
        // isCosmetic is also true for width 0, so the 1 put in its place above is not scaled by
        // the group's transform.
        if (Pen.isCosmetic())
            out += " vector-effect=\"non-scaling-stroke\"";
        switch (Pen.capStyle()) {
        case Qt::FlatCap:
            // A flat cap is SVG's default, butt, and needs no attribute.
            break;
        case Qt::RoundCap:
            out += " stroke-linecap=\"round\"";
            break;
        default:
            out += " stroke-linecap=\"square\"";
            break;
        }
        switch (Pen.joinStyle()) {
        case Qt::RoundJoin:
            out += " stroke-linejoin=\"round\"";
            break;
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            // A mitre is SVG's default join, so only its limit is written.
            out += " stroke-miterlimit=\"" + Number(Pen.miterLimit()) + "\"";
            break;
        default:
            out += " stroke-linejoin=\"bevel\"";
            break;
        }
        if (Pen.style() != Qt::SolidLine) {
            // Qt's dashes are in widths of the pen.
            std::string dashes;
            for (double d : Pen.dashPattern()) {
                if (!dashes.empty())
                    dashes += ',';
                // With a pen 1.5 wide, a pattern of 4 and 2 becomes "6,3". The offset below is
                // scaled in the same way.
                AppendNumber(dashes, d * width);
            }
            if (!dashes.empty())
                out += " stroke-dasharray=\"" + dashes + "\" stroke-dashoffset=\"" +
                       Number(Pen.dashOffset() * width) + "\"";
        }
        return out;
    }

    // Opens the clip's and the transform's groups that the next element needs.
    void Begin() {
        if (ClipDirty) {
            ClipDirty = false;
            const QPainter* painter = this->painter();
            const bool clipped = painter && painter->hasClipping();
            // clipPath comes in the painter's current logical coordinates; the combined transform
            // takes it to the device's. A clip that stayed in place while the transform changed
            // therefore compares equal, up to rounding.
            const QPainterPath clip =
                clipped ? painter->clipPath() * painter->combinedTransform() : QPainterPath();
            if (clipped != Clipped || clip != Clip) {
                // The clip's group encloses the paint group, so replacing it means closing both,
                // the inner one first.
                CloseGroup();
                CloseClip();
                Clipped = clipped;
                Clip = clip;
                std::string data;
                if (Clipped && AppendPathData(data, Clip)) {
                    // The counter runs through the whole document, so each clip gets an id of its
                    // own.
                    const std::string id = "clip" + std::to_string(++Clips);
                    Out += "<clipPath id=\"" + id + "\"><path d=\"" + data + "\"/></clipPath>\n";
                    Out += "<g clip-path=\"url(#" + id + ")\">\n";
                    ClipOpen = true;
                }
            }
        }
        // An open group still fits the current state, because updateState closes it at any change
        // of pen, brush, transform or opacity.
        if (GroupOpen)
            return;
        Out += "<g";
        if (!Transform.isIdentity())
            Out += " transform=\"matrix(" + Number(Transform.m11()) + " " + Number(Transform.m12()) + " " +
                   Number(Transform.m21()) + " " + Number(Transform.m22()) + " " + Number(Transform.dx()) +
                   " " + Number(Transform.dy()) + ")\"";
        if (Opacity != 1.0)
            Out += " opacity=\"" + Number(Opacity) + "\"";
        Out += ShapePaint() + ">\n";
        GroupOpen = true;
    }

    void CloseGroup() {
        if (GroupOpen)
            Out += "</g>\n";
        // Closing twice is harmless: without an open group nothing is written.
        GroupOpen = false;
    }

    // Call CloseGroup first, or the end tag written here would close the inner group instead.
    void CloseClip() {
        if (ClipOpen)
            Out += "</g>\n";
        ClipOpen = false;
    }

    QSize Size;
    QString Title;
    // The document as written so far; end moves its text into Finished.
    std::string Out;
    // Pen, Brush, Transform and Opacity are the state last reported by updateState, which the next
    // group to be opened will carry.
    QPen Pen;
    QBrush Brush;
    QTransform Transform;
    double Opacity = 1.0;
    QPainterPath Clip;
    // Clipped and Clip describe the clip last taken from the painter; ClipOpen says whether a
    // group for it is open in Out.
    bool Clipped = false, ClipDirty = true, GroupOpen = false, ClipOpen = false;
    int Clips = 0;
};

TSvgPicture::TSvgPicture(QSize PictureSize, const QString& Title)
    : Size(PictureSize), Engine(std::make_unique<TSvgEngine>(PictureSize, Title)) {}

// Defined here because deleting the engine needs the complete TSvgEngine, which only this file
// has.
TSvgPicture::~TSvgPicture() = default;

QPaintEngine* TSvgPicture::paintEngine() const {
    return Engine.get();
}

QByteArray TSvgPicture::Document() const {
    // Empty until the painter has ended, and again while a new painting is under way.
    return Engine->Finished;
}

int TSvgPicture::metric(PaintDeviceMetric Metric) const {
    switch (Metric) {
    case PdmWidth:
        return Size.width();
    case PdmHeight:
        return Size.height();
    case PdmWidthMM:
        // A pixel is 1/96 of an inch here, so 960 pixels are 254 millimetres.
        return static_cast<int>(std::lround(Size.width() * 25.4 / 96.0));
    case PdmHeightMM:
        return static_cast<int>(std::lround(Size.height() * 25.4 / 96.0));
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // drawTextItem converts points with the same 96; change both together, or text will not
        // have the size Qt laid it out for.
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this metric as a fixed-point number, in which the scale itself stands for a
        // ratio of 1.
        return static_cast<int>(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(Metric);
}

QByteArray XmlText(const QString& Text) {
    QString clean;
    clean.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A surrogate pair is one character beyond U+FFFF, which XML allows, and is copied whole.
        // A lone half falls through to the test below and is replaced.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += Text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        // The characters XML 1.0 permits: tab, line feed, carriage return, and from U+0020 up
        // without surrogates, U+FFFE and U+FFFF. Even escaped, the others would make the document
        // malformed, so each becomes U+FFFD.
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        if (!allowed)
            clean += QChar(0xFFFD);
        else if (u == u'&')
            clean += QStringLiteral("&amp;");
        else if (u == u'<')
            clean += QStringLiteral("&lt;");
        else if (u == u'>')
            clean += QStringLiteral("&gt;");
        else if (u == u'"')
            clean += QStringLiteral("&quot;");
        else
            clean += c;
    }
    return clean.toUtf8();
}
