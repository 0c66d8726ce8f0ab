/*
 * Builds formulas from nested boxes in two stages. Each builder first computes the width, ascent
 * and descent of its result from its parts, then stores a Paint closure that places those parts
 * relative to a baseline point. Nothing is drawn until the outermost Paint runs and calls the
 * inner ones with shifted coordinates. Closures keep copies of their parts, so a box outlives the
 * style and the boxes it was made from. The painter's pen colour is shared by the whole tree:
 * text, bars, parentheses and braces all take it.
 */
#include "tools/assetgen/Formula.h"

#include "tools/assetgen/Fonts.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>

TMathBox TMathStyle::Text(const QString& text, bool italic) const {
    const QFont font = PixelFont(Family, Size, false, italic);
    const QFontMetricsF metrics(font);
    TMathBox box;
    // Italic letters lean out of their advance; a little extra room keeps the next
    // upright symbol from touching them.
    box.Width = metrics.horizontalAdvance(text) + (italic ? Size * 0.04 : 0);
    // Uniform heights for all letters keep fraction bars and scripts at steady places.
    box.Ascent = Size * 0.70;
    // These heights come from Size and not from the glyphs, so "x" and "y" give equal boxes; with
    // Size 100 both reach 70 up and 22 down.
    box.Descent = Size * 0.22;
    box.Paint = [font, text](QPainter& p, double x, double y) {
        // Sets its font on every call, since the box painted before may have left another one in
        // the painter.
        p.setFont(font);
        p.drawText(QPointF(x, y), text);
    };
    return box;
}

TMathBox TMathStyle::Var(const QString& text) const {
    return Text(text, true);
}
TMathBox TMathStyle::Rm(const QString& text) const {
    return Text(text, false);
}

TMathBox TMathStyle::Space(double em) const {
    TMathBox box;
    // Ascent and Descent stay 0 and Paint stays the default that draws nothing, so a space widens
    // a row without affecting its height.
    box.Width = em * Size;
    return box;
}

TMathBox TMathStyle::Bin(const QString& op) const {
    return Row({Space(0.22), Rm(op), Space(0.22)});
}
TMathBox TMathStyle::Rel(const QString& rel) const {
    return Row({Space(0.3), Rm(rel), Space(0.3)});
}

// Sets the items side by side on one baseline; the tallest and the deepest item decide the height.
// An empty list gives a box of zero size.
TMathBox TMathStyle::Row(const std::vector<TMathBox>& items) const {
    TMathBox box;
    for (const TMathBox& item : items) {
        box.Width += item.Width;
        box.Ascent = std::max(box.Ascent, item.Ascent);
        box.Descent = std::max(box.Descent, item.Descent);
    }
    box.Paint = [items](QPainter& p, double x, double y) {
        for (const TMathBox& item : items) {
            item.Paint(p, x, y);
            // x is the closure's own parameter, so moving it along the row does not disturb the
            // caller's position.
            x += item.Width;
        }
    };
    return box;
}

TMathBox TMathStyle::Sub(const TMathBox& base, const TMathBox& sub) const {
    const double drop = Size * 0.24;
    TMathBox box;
    // A little room after the script keeps x_i y_i from running together.
    box.Width = base.Width + sub.Width + Size * 0.05;
    box.Ascent = base.Ascent;
    // The script's depth counts from its lowered baseline. With Size 100 a script box 14.5 deep
    // reaches 38.5 below the line, past the 22 of a plain letter.
    box.Descent = std::max(base.Descent, sub.Descent + drop);
    box.Paint = [base, sub, drop](QPainter& p, double x, double y) {
        base.Paint(p, x, y);
        sub.Paint(p, x + base.Width, y + drop);
    };
    return box;
}

TMathBox TMathStyle::Sup(const TMathBox& base, const TMathBox& sup) const {
    // A plain letter gets the fixed rise, a tall base lifts the script to its top. With Size 100
    // and a script ascent of 46.2, a letter of ascent 70 gives max(40, 33.04) = 40, while a
    // parenthesis of ascent 120 gives 83.04.
    const double rise = std::max(Size * 0.40, base.Ascent - sup.Ascent * 0.8);
    TMathBox box;
    box.Width = base.Width + sup.Width;
    box.Ascent = std::max(base.Ascent, sup.Ascent + rise);
    box.Descent = base.Descent;
    box.Paint = [base, sup, rise](QPainter& p, double x, double y) {
        base.Paint(p, x, y);
        sup.Paint(p, x + base.Width, y - rise);
    };
    return box;
}

TMathBox TMathStyle::SubSup(const TMathBox& base, const TMathBox& sub, const TMathBox& sup) const {
    const double drop = Size * 0.26;
    const double rise = Size * 0.42;
    TMathBox box;
    // Both scripts start at the same x, one above the other, so the wider one alone sets the
    // width; chaining Sub and Sup would put them one after the other.
    box.Width = base.Width + std::max(sub.Width, sup.Width);
    box.Ascent = std::max(base.Ascent, sup.Ascent + rise);
    box.Descent = std::max(base.Descent, sub.Descent + drop);
    box.Paint = [base, sub, sup, drop, rise](QPainter& p, double x, double y) {
        base.Paint(p, x, y);
        sub.Paint(p, x + base.Width, y + drop);
        sup.Paint(p, x + base.Width, y - rise);
    };
    return box;
}

TMathBox TMathStyle::Frac(const TMathBox& num, const TMathBox& den) const {
    // The lower limit of 2 pixels keeps the bar visible in small styles; Size * 0.05 takes over
    // above Size 40.
    const double rule = std::max(2.0, Size * 0.05);
    const double gap = Size * 0.16;
    const double overhang = Size * 0.12;
    const double axis = Axis();
    TMathBox box;
    box.Width = std::max(num.Width, den.Width) + 2 * overhang;
    // Stacks outward from the bar's centre, which lies on the axis. With Size 100 and plain text
    // above and below, the ascent is 26 + 2.5 + 16 + 22 + 70 = 136.5 and the descent 70 + 16 + 2.5
    // - 26 + 22 = 84.5. Paint has to use the same distances, or the parts leave the box.
    box.Ascent = axis + rule / 2 + gap + num.Descent + num.Ascent;
    box.Descent = den.Ascent + gap + rule / 2 - axis + den.Descent;
    const double width = box.Width;
    box.Paint = [num, den, rule, gap, overhang, axis, width](QPainter& p, double x, double y) {
        const double bar = y - axis;
        // The bar is inset by 0.4 of the overhang at each end, which leaves a small gap between
        // neighbouring fractions.
        p.fillRect(QRectF(x + overhang * 0.4, bar - rule / 2, width - overhang * 0.8, rule), p.pen().color());
        num.Paint(p, x + (width - num.Width) / 2, bar - rule / 2 - gap - num.Descent);
        den.Paint(p, x + (width - den.Width) / 2, bar + rule / 2 + gap + den.Ascent);
    };
    return box;
}

TMathBox TMathStyle::Sum(const TMathBox& lower, const TMathBox& upper) const {
    // The sign is the font's Sigma, enlarged and centred on the axis like a display operator.
    const QFont font = PixelFont(Family, Size * 1.55);
    // Measures the inked shape and not the advance, because centring has to follow what is
    // visible.
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("Σ"));
    // Qt's y grows downwards, so ink.top() is negative for a glyph above its baseline. With ink
    // from -70 to 0 and an axis of 16 the shift is -16 + 35 = 19: the glyph moves down until its
    // middle lies 16 above the formula's baseline.
    const double shift = -Axis() - (ink.top() + ink.bottom()) / 2; // baseline offset of the glyph
    const double signTop = Axis() + ink.height() / 2;
    const double signBottom = ink.height() / 2 - Axis();
    const double gap = Size * 0.10;
    const double side = Size * 0.08;
    TMathBox box;
    box.Width = std::max({ink.width(), lower.Width, upper.Width}) + 2 * side;
    box.Ascent = signTop + gap + upper.Descent + upper.Ascent;
    box.Descent = signBottom + gap + lower.Ascent + lower.Descent;
    const double width = box.Width;
    box.Paint = [=](QPainter& p, double x, double y) {
        p.setFont(font);
        // Subtracting ink.left() cancels the glyph's side bearing, so the ink itself is centred
        // between the limits.
        p.drawText(QPointF(x + (width - ink.width()) / 2 - ink.left(), y + shift), QStringLiteral("Σ"));
        upper.Paint(p, x + (width - upper.Width) / 2, y - signTop - gap - upper.Descent);
        lower.Paint(p, x + (width - lower.Width) / 2, y + signBottom + gap + lower.Ascent);
    };
    return box;
}

namespace {

// A parenthesis as a filled crescent from Top to Bottom, bulging towards Left or right.
void PaintParen(QPainter& p, double x, double top, double bottom, double width, double thickness, bool left) {
    const double mid = (top + bottom) / 2;
    const double tip = left ? x + width : x;
    // A quadratic curve passes halfway between its ends and its control point, so the control
    // points lie outside the box while the curve stays inside: for a left parenthesis the outer
    // edge reaches x + 0.225 * width.
    const double belly = left ? x - width * 0.55 : x + width * 1.55;
    // Moving the control point by twice the thickness moves the middle of the curve by exactly one
    // thickness; the crescent narrows to nothing at both tips.
    const double inner = left ? belly + 2 * thickness : belly - 2 * thickness;
    QPainterPath path;
    path.moveTo(tip, top);
    path.quadTo(belly, mid, tip, bottom);
    path.quadTo(inner, mid, tip, top);
    p.fillPath(path, p.pen().color());
}

} // namespace

TMathBox TMathStyle::Parens(const TMathBox& inner) const {
    const double pad = Size * 0.06;
    const double height = inner.Ascent + inner.Descent + 2 * pad;
    // Tall parentheses also get a little wider, so they keep some curvature around sums and
    // fractions.
    const double width = Size * 0.16 + height * 0.04;
    const double thickness = Size * 0.06;
    const double gap = Size * 0.08;
    TMathBox box;
    box.Width = 2 * (width + gap) + inner.Width;
    box.Ascent = inner.Ascent + pad;
    box.Descent = inner.Descent + pad;
    box.Paint = [=](QPainter& p, double x, double y) {
        const double top = y - inner.Ascent - pad;
        const double bottom = y + inner.Descent + pad;
        // The crescent fills the inner 70 percent of its slot and the outer 30 percent stays
        // blank; the right one mirrors this.
        PaintParen(p, x + width * 0.3, top, bottom, width * 0.7, thickness, true);
        inner.Paint(p, x + width + gap, y);
        PaintParen(p, x + width + 2 * gap + inner.Width, top, bottom, width * 0.7, thickness, false);
    };
    return box;
}

TMathBox TMathStyle::System(const std::vector<TMathBox>& lines) const {
    const double lead = Size * 0.35;
    double total = 0;
    double widest = 0;
    for (const TMathBox& line : lines) {
        total += line.Ascent + line.Descent;
        widest = std::max(widest, line.Width);
    }
    // One lead goes between neighbouring lines and none after the last, so two lines get one.
    total += lead * double(lines.size() - 1);
    const double braceWidth = Size * 0.45;
    TMathBox box;
    box.Width = braceWidth + Size * 0.25 + widest;
    // Centres the stack on the axis, so the brace's point lines up with fraction bars and
    // operators beside it.
    box.Ascent = total / 2 + Axis();
    box.Descent = total / 2 - Axis();
    const double ascent = box.Ascent;
    const double descent = box.Descent;
    // Copied into a local because naming Size inside the lambda would capture the style's this
    // pointer, and the box may be painted after that style is gone.
    const double size = Size;
    box.Paint = [=](QPainter& p, double x, double y) {
        const double top = y - ascent;
        const double bottom = y + descent;
        const double mid = (top + bottom) / 2;
        const double a = x + braceWidth * 0.15;
        const double c = x + braceWidth * 0.55;
        const double e = x + braceWidth;
        QPainterPath brace;
        brace.moveTo(e, top);
        brace.cubicTo(c - size * 0.05, top, c, top + size * 0.15, c, top + size * 0.4);
        // The straight stretches run forwards only when the box is taller than 1.5 Size; two plain
        // text lines give 2 * 0.92 + 0.35 = 2.19.
        brace.lineTo(c, mid - size * 0.35);
        brace.cubicTo(c, mid - size * 0.1, a + size * 0.1, mid, a, mid);
        brace.cubicTo(a + size * 0.1, mid, c, mid + size * 0.1, c, mid + size * 0.35);
        brace.lineTo(c, bottom - size * 0.4);
        brace.cubicTo(c, bottom - size * 0.15, c - size * 0.05, bottom, e, bottom);
        QPen pen(p.pen().color(), size * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // The brace changes pen and brush; restoring them hands the lines the caller's pen again.
        p.save();
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(brace);
        p.restore();
        double lineTop = top;
        for (const TMathBox& line : lines) {
            // Paint expects a baseline, so the line's own ascent is added to its top edge.
            line.Paint(p, x + braceWidth + size * 0.25, lineTop + line.Ascent);
            lineTop += line.Ascent + line.Descent + lead;
        }
    };
    return box;
}
