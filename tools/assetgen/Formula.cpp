#include "tools/assetgen/Formula.h"

#include "tools/assetgen/Fonts.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>

TMathBox TMathStyle::Text(const QString& Text, bool Italic) const {
    const QFont font = PixelFont(Family, Size, false, Italic);
    const QFontMetricsF metrics(font);
    TMathBox box;
    // Italic letters lean out of their advance; a little extra room keeps the next
    // upright symbol from touching them.
    box.Width = metrics.horizontalAdvance(Text) + (Italic ? Size * 0.04 : 0);
    // Uniform heights for all letters keep fraction bars and scripts at steady places.
    box.Ascent = Size * 0.70;
    box.Descent = Size * 0.22;
    box.Paint = [font, Text](QPainter& P, double X, double Y) {
        P.setFont(font);
        P.drawText(QPointF(X, Y), Text);
    };
    return box;
}

TMathBox TMathStyle::Var(const QString& Letters) const {
    return Text(Letters, true);
}
TMathBox TMathStyle::Rm(const QString& Letters) const {
    return Text(Letters, false);
}

TMathBox TMathStyle::Space(double Em) const {
    TMathBox box;
    box.Width = Em * Size;
    return box;
}

TMathBox TMathStyle::Bin(const QString& Op) const {
    return Row({Space(0.22), Rm(Op), Space(0.22)});
}
TMathBox TMathStyle::Rel(const QString& Rel) const {
    return Row({Space(0.3), Rm(Rel), Space(0.3)});
}

TMathBox TMathStyle::Row(const std::vector<TMathBox>& Items) const {
    TMathBox box;
    for (const TMathBox& item : Items) {
        box.Width += item.Width;
        box.Ascent = std::max(box.Ascent, item.Ascent);
        box.Descent = std::max(box.Descent, item.Descent);
    }
    box.Paint = [Items](QPainter& P, double X, double Y) {
        for (const TMathBox& item : Items) {
            item.Paint(P, X, Y);
            X += item.Width;
        }
    };
    return box;
}

TMathBox TMathStyle::Sub(const TMathBox& Base, const TMathBox& Sub) const {
    const double drop = Size * 0.24;
    TMathBox box;
    // A little room after the script keeps x_i y_i from running together.
    box.Width = Base.Width + Sub.Width + Size * 0.05;
    box.Ascent = Base.Ascent;
    box.Descent = std::max(Base.Descent, Sub.Descent + drop);
    box.Paint = [Base, Sub, drop](QPainter& P, double X, double Y) {
        Base.Paint(P, X, Y);
        Sub.Paint(P, X + Base.Width, Y + drop);
    };
    return box;
}

TMathBox TMathStyle::Sup(const TMathBox& Base, const TMathBox& Sup) const {
    const double rise = std::max(Size * 0.40, Base.Ascent - Sup.Ascent * 0.8);
    TMathBox box;
    box.Width = Base.Width + Sup.Width;
    box.Ascent = std::max(Base.Ascent, Sup.Ascent + rise);
    box.Descent = Base.Descent;
    box.Paint = [Base, Sup, rise](QPainter& P, double X, double Y) {
        Base.Paint(P, X, Y);
        Sup.Paint(P, X + Base.Width, Y - rise);
    };
    return box;
}

TMathBox TMathStyle::SubSup(const TMathBox& Base, const TMathBox& Sub, const TMathBox& Sup) const {
    const double drop = Size * 0.26;
    const double rise = Size * 0.42;
    TMathBox box;
    box.Width = Base.Width + std::max(Sub.Width, Sup.Width);
    box.Ascent = std::max(Base.Ascent, Sup.Ascent + rise);
    box.Descent = std::max(Base.Descent, Sub.Descent + drop);
    box.Paint = [Base, Sub, Sup, drop, rise](QPainter& P, double X, double Y) {
        Base.Paint(P, X, Y);
        Sub.Paint(P, X + Base.Width, Y + drop);
        Sup.Paint(P, X + Base.Width, Y - rise);
    };
    return box;
}

TMathBox TMathStyle::Frac(const TMathBox& Num, const TMathBox& Den) const {
    const double rule = std::max(2.0, Size * 0.05);
    const double gap = Size * 0.16;
    const double overhang = Size * 0.12;
    const double axis = Axis();
    TMathBox box;
    box.Width = std::max(Num.Width, Den.Width) + 2 * overhang;
    box.Ascent = axis + rule / 2 + gap + Num.Descent + Num.Ascent;
    box.Descent = Den.Ascent + gap + rule / 2 - axis + Den.Descent;
    const double width = box.Width;
    box.Paint = [Num, Den, rule, gap, overhang, axis, width](QPainter& P, double X, double Y) {
        const double bar = Y - axis;
        P.fillRect(QRectF(X + overhang * 0.4, bar - rule / 2, width - overhang * 0.8, rule), P.pen().color());
        Num.Paint(P, X + (width - Num.Width) / 2, bar - rule / 2 - gap - Num.Descent);
        Den.Paint(P, X + (width - Den.Width) / 2, bar + rule / 2 + gap + Den.Ascent);
    };
    return box;
}

TMathBox TMathStyle::Sum(const TMathBox& Lower, const TMathBox& Upper) const {
    // The sign is the font's Sigma, enlarged and centred on the axis like a display operator.
    const QFont font = PixelFont(Family, Size * 1.55);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("Σ"));
    const double shift = -Axis() - (ink.top() + ink.bottom()) / 2; // baseline offset of the glyph
    const double signTop = Axis() + ink.height() / 2;
    const double signBottom = ink.height() / 2 - Axis();
    const double gap = Size * 0.10;
    const double side = Size * 0.08;
    TMathBox box;
    box.Width = std::max({ink.width(), Lower.Width, Upper.Width}) + 2 * side;
    box.Ascent = signTop + gap + Upper.Descent + Upper.Ascent;
    box.Descent = signBottom + gap + Lower.Ascent + Lower.Descent;
    const double width = box.Width;
    box.Paint = [=](QPainter& P, double X, double Y) {
        P.setFont(font);
        P.drawText(QPointF(X + (width - ink.width()) / 2 - ink.left(), Y + shift), QStringLiteral("Σ"));
        Upper.Paint(P, X + (width - Upper.Width) / 2, Y - signTop - gap - Upper.Descent);
        Lower.Paint(P, X + (width - Lower.Width) / 2, Y + signBottom + gap + Lower.Ascent);
    };
    return box;
}

namespace {

// A parenthesis as a filled crescent from Top to Bottom, bulging towards Left or right.
void PaintParen(QPainter& P, double X, double Top, double Bottom, double Width, double Thickness, bool Left) {
    const double mid = (Top + Bottom) / 2;
    const double tip = Left ? X + Width : X;
    const double belly = Left ? X - Width * 0.55 : X + Width * 1.55;
    const double inner = Left ? belly + 2 * Thickness : belly - 2 * Thickness;
    QPainterPath path;
    path.moveTo(tip, Top);
    path.quadTo(belly, mid, tip, Bottom);
    path.quadTo(inner, mid, tip, Top);
    P.fillPath(path, P.pen().color());
}

} // namespace

TMathBox TMathStyle::Parens(const TMathBox& Inner) const {
    const double pad = Size * 0.06;
    const double height = Inner.Ascent + Inner.Descent + 2 * pad;
    const double width = Size * 0.16 + height * 0.04;
    const double thickness = Size * 0.06;
    const double gap = Size * 0.08;
    TMathBox box;
    box.Width = 2 * (width + gap) + Inner.Width;
    box.Ascent = Inner.Ascent + pad;
    box.Descent = Inner.Descent + pad;
    box.Paint = [=](QPainter& P, double X, double Y) {
        const double top = Y - Inner.Ascent - pad;
        const double bottom = Y + Inner.Descent + pad;
        PaintParen(P, X + width * 0.3, top, bottom, width * 0.7, thickness, true);
        Inner.Paint(P, X + width + gap, Y);
        PaintParen(P, X + width + 2 * gap + Inner.Width, top, bottom, width * 0.7, thickness, false);
    };
    return box;
}

TMathBox TMathStyle::System(const std::vector<TMathBox>& Lines) const {
    const double lead = Size * 0.35;
    double total = 0;
    double widest = 0;
    for (const TMathBox& line : Lines) {
        total += line.Ascent + line.Descent;
        widest = std::max(widest, line.Width);
    }
    total += lead * double(Lines.size() - 1);
    const double braceWidth = Size * 0.45;
    TMathBox box;
    box.Width = braceWidth + Size * 0.25 + widest;
    box.Ascent = total / 2 + Axis();
    box.Descent = total / 2 - Axis();
    const double ascent = box.Ascent;
    const double descent = box.Descent;
    const double size = Size;
    box.Paint = [=](QPainter& P, double X, double Y) {
        const double top = Y - ascent;
        const double bottom = Y + descent;
        const double mid = (top + bottom) / 2;
        const double a = X + braceWidth * 0.15;
        const double c = X + braceWidth * 0.55;
        const double e = X + braceWidth;
        QPainterPath brace;
        brace.moveTo(e, top);
        brace.cubicTo(c - size * 0.05, top, c, top + size * 0.15, c, top + size * 0.4);
        brace.lineTo(c, mid - size * 0.35);
        brace.cubicTo(c, mid - size * 0.1, a + size * 0.1, mid, a, mid);
        brace.cubicTo(a + size * 0.1, mid, c, mid + size * 0.1, c, mid + size * 0.35);
        brace.lineTo(c, bottom - size * 0.4);
        brace.cubicTo(c, bottom - size * 0.15, c - size * 0.05, bottom, e, bottom);
        QPen pen(P.pen().color(), size * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        P.save();
        P.setPen(pen);
        P.setBrush(Qt::NoBrush);
        P.drawPath(brace);
        P.restore();
        double lineTop = top;
        for (const TMathBox& line : Lines) {
            line.Paint(P, X + braceWidth + size * 0.25, lineTop + line.Ascent);
            lineTop += line.Ascent + line.Descent + lead;
        }
    };
    return box;
}
