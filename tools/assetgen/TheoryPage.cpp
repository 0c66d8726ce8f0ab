#include "tools/assetgen/TheoryPage.h"

#include "tools/assetgen/Formula.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int PageWidth = 2323;
constexpr int PageHeight = 1939;
constexpr double Margin = 120;
// The window squeezes the page 5.5 times in width and 3.8 times in height, so body
// text this large still comes out about 11 pixels tall and 5 wide per letter.
constexpr double BodySize = 60;
// Half-width in pixels of the sideways spread of the ink.
constexpr int InkSpread = 1;

// Writes the page from top to bottom: prose paragraphs and displayed formulas.
class TPageWriter {
public:
    TPageWriter(QPainter& Painter, const TAssetFonts& PageFonts)
        : P(Painter), Fonts(PageFonts), Y(Margin * 0.55) {}

    void Heading(const QString& Text) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(PixelFont(Fonts.Serif, BodySize * 1.25, true));
        doc.setTextWidth(PageWidth - 2 * Margin);
        doc.setHtml("<p align=\"center\">" + Text + "</p>");
        Draw(doc);
        Y += BodySize * 0.55;
    }

    void Paragraph(const QString& Html) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(PixelFont(Fonts.Serif, BodySize));
        doc.setTextWidth(PageWidth - 2 * Margin);
        doc.setHtml("<p style=\"line-height: 112%;\">" + Html + "</p>");
        Draw(doc);
        Y += BodySize * 0.2;
    }

    // A formula centred on the page, or starting at Indent from the left margin.
    void Display(const TMathBox& Formula, double Indent = -1) {
        Y += BodySize * 0.05;
        const double x = Indent < 0 ? (PageWidth - Formula.Width) / 2 : Margin + Indent;
        Formula.Paint(P, x, Y + Formula.Ascent);
        Y += Formula.Ascent + Formula.Descent + BodySize * 0.25;
    }

    double Bottom() const { return Y; }

private:
    void Draw(QTextDocument& Doc) {
        P.save();
        P.translate(Margin, Y);
        Doc.drawContents(&P);
        P.restore();
        Y += Doc.documentLayout()->documentSize().height();
    }

    QPainter& P;
    const TAssetFonts& Fonts;
    double Y;
};

// Builders for the recurring pieces of the formulas.
class TPieces {
public:
    explicit TPieces(const TMathStyle& Style) : M(Style), S(Style.Script()) {}

    TMathBox X() const { return M.Sub(M.Var("x"), S.Var("i")); }
    TMathBox Y() const { return M.Sub(M.Var("y"), S.Var("i")); }
    TMathBox Sum() const { return M.Sum(S.Row({S.Var("i"), S.Rm("="), S.Rm("1")}), S.Var("n")); }
    // x_i squared, the script pair set one over the other.
    TMathBox XSquared() const { return M.SubSup(M.Var("x"), S.Var("i"), S.Rm("2")); }
    // x_i y_i with a hair of room between the two letters.
    TMathBox XY() const { return M.Row({X(), M.Space(0.06), Y()}); }
    TMathBox SumOf(std::vector<TMathBox> Terms) const {
        Terms.insert(Terms.begin(), {Sum(), M.Space(0.06)});
        return M.Row(Terms);
    }
    // a·x_i + b − y_i, the deviation of one point from the line.
    TMathBox Residual() const {
        return M.Row({M.Var("a"), M.Rm("·"), X(), M.Bin("+"), M.Var("b"), M.Bin("−"), Y()});
    }
    TMathBox Partial(const QString& Of) const {
        return M.Frac(M.Row({M.Var("∂"), M.Var("S")}), M.Row({M.Var("∂"), M.Var(Of)}));
    }

    const TMathStyle& M;
    const TMathStyle S;
};

void WriteContent(QPainter& P, const TAssetFonts& Fonts) {
    TPageWriter page(P, Fonts);
    const TMathStyle m(Fonts.Serif, BodySize * 1.05);
    const TPieces k(m);

    page.Heading("Lineární regrese metodou nejmenších čtverců");
    page.Paragraph("Je dáno <i>n</i> bodů [<i>x</i><sub><i>i</i></sub>, <i>y</i><sub><i>i</i></sub>], "
                   "<i>i</i> = 1, 2, …, <i>n</i>. Hledáme přímku <i>y</i> = <i>ax</i> + <i>b</i>, "
                   "která body prokládá co nejlépe: součet druhých mocnin (čtverců) svislých "
                   "odchylek bodů od přímky má být co nejmenší.");
    page.Display(m.Row({m.Var("S"), m.Parens(m.Row({m.Var("a"), m.Rm(", "), m.Var("b")})), m.Rel("="),
                        k.SumOf({m.Sup(m.Parens(k.Residual()), k.S.Rm("2"))}), m.Rel("→"), m.Rm("min")}));

    page.Paragraph("V minimu jsou obě parciální derivace funkce <i>S</i> rovny nule:");
    const TMathBox partialA =
        m.Row({k.Partial("a"), m.Rel("="), m.Rm("2"), m.Space(0.1),
               k.SumOf({m.Parens(k.Residual()), m.Rm("·"), k.X()}), m.Rel("="), m.Rm("0")});
    const TMathBox partialB = m.Row({k.Partial("b"), m.Rel("="), m.Rm("2"), m.Space(0.1),
                                     k.SumOf({m.Parens(k.Residual())}), m.Rel("="), m.Rm("0")});
    page.Display(m.Row({partialA, m.Rm(","), m.Space(1.6), partialB}));

    page.Paragraph("Odtud plyne soustava dvou lineárních rovnic pro <i>a</i>, <i>b</i> (normální rovnice):");
    page.Display(m.System({
        m.Row({m.Var("a"), m.Space(0.12), k.SumOf({k.XSquared()}), m.Bin("+"), m.Var("b"), m.Space(0.12),
               k.SumOf({k.X()}), m.Rel("="), k.SumOf({k.XY()})}),
        m.Row({m.Var("a"), m.Space(0.12), k.SumOf({k.X()}), m.Bin("+"), m.Var("b"), m.Rm("·"), m.Var("n"),
               m.Rel("="), k.SumOf({k.Y()})}),
    }));

    page.Paragraph("Jejím řešením jsou parametry hledané přímky:");
    const TMathBox d = m.Var("D");
    const TMathBox a = m.Row({m.Var("a"), m.Rel("="),
                              m.Frac(m.Row({m.Var("n"), m.Space(0.1), k.SumOf({k.XY()}), m.Bin("−"),
                                            k.SumOf({k.X()}), m.Space(0.1), k.SumOf({k.Y()})}),
                                     d)});
    const TMathBox b = m.Row({m.Var("b"), m.Rel("="),
                              m.Frac(m.Row({k.SumOf({k.XSquared()}), m.Space(0.1), k.SumOf({k.Y()}),
                                            m.Bin("−"), k.SumOf({k.X()}), m.Space(0.1), k.SumOf({k.XY()})}),
                                     d)});
    page.Display(m.Row({a, m.Rm(","), m.Space(1.2), b}));
    page.Display(
        m.Row({m.Rm("kde "), m.Space(0.2), d, m.Rel("="), m.Var("n"), m.Space(0.1), k.SumOf({k.XSquared()}),
               m.Bin("−"), m.Sup(m.Parens(k.SumOf({k.X()})), k.S.Rm("2"))}));
    page.Paragraph("Přímka procházející počátkem (<i>b</i> = 0): &nbsp;<i>a</i> = "
                   "Σ<i>x</i><sub><i>i</i></sub><i>y</i><sub><i>i</i></sub> / "
                   "Σ<i>x</i><sub><i>i</i></sub><sup>2</sup>.");
}

// Turns the black-on-white drawing into a clean scan: slightly uneven off-white
// paper, ink a little lighter than black, and a faint grain, all from fixed numbers.
QImage AgeLikeScan(const QImage& Drawn) {
    // Ink spreads a little sideways, as on a copy of a copy. It thickens the vertical
    // strokes, which are what the window's 5.5-fold narrowing would otherwise wash out.
    std::vector<uchar> coverage(std::size_t(Drawn.width()) * std::size_t(Drawn.height()));
    for (int y = 0; y < Drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(Drawn.constScanLine(y));
        uchar* row = coverage.data() + std::size_t(y) * std::size_t(Drawn.width());
        for (int x = 0; x < Drawn.width(); ++x) {
            int darkest = 0;
            for (int dx = -InkSpread; dx <= InkSpread; ++dx) {
                const int sx = std::clamp(x + dx, 0, Drawn.width() - 1);
                darkest = std::max(darkest, 255 - qGray(in[sx]));
            }
            row[x] = uchar(darkest);
        }
    }
    QImage page(Drawn.size(), QImage::Format_Grayscale8);
    std::uint32_t grain = 12345;
    for (int y = 0; y < Drawn.height(); ++y) {
        const uchar* in = coverage.data() + std::size_t(y) * std::size_t(Drawn.width());
        uchar* out = page.scanLine(y);
        for (int x = 0; x < Drawn.width(); ++x) {
            const double fx = double(x) / Drawn.width();
            const double fy = double(y) / Drawn.height();
            // Paper a touch darker towards the binding on the left and towards the bottom.
            const double paper = 244 - 7 * std::exp(-fx * 14) - 3 * fy;
            const double ink = 20;
            const double cover = in[x] / 255.0;
            grain = grain * 1664525u + 1013904223u;
            const double noise = (double(grain >> 24) / 255.0 - 0.5) * 1.5;
            const double v = paper + (ink - paper) * cover + noise;
            out[x] = uchar(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return page;
}

} // namespace

QImage MakeTheoryPage(const TAssetFonts& Fonts) {
    QImage drawn(PageWidth, PageHeight, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        WriteContent(p, Fonts);
    }
    return AgeLikeScan(drawn);
}
