#include "fonts/WindowFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int FaceCount = 2;
const char* const FaceFiles[FaceCount] = {"/usr/share/wine/fonts/tahoma.ttf",
                                          "/usr/share/wine/fonts/tahomabd.ttf"};

struct TTable {
    QByteArray Tag;
    QByteArray Data;
};

quint32 Read32(const QByteArray& Data, qsizetype At) {
    return At >= 0 && At + 4 <= Data.size() ? qFromBigEndian<quint32>(Data.constData() + At) : 0;
}
quint16 Read16(const QByteArray& Data, qsizetype At) {
    return At >= 0 && At + 2 <= Data.size() ? qFromBigEndian<quint16>(Data.constData() + At) : 0;
}
quint8 Read8(const QByteArray& Data, qsizetype At) {
    return At >= 0 && At < Data.size() ? static_cast<quint8>(Data[At]) : 0;
}

// A signed byte of the font's metrics (bearings, ascent), two's complement.
int ReadSigned8(const QByteArray& Data, qsizetype At) {
    const int byte = Read8(Data, At);
    return byte < 128 ? byte : byte - 256;
}

// The sum of a table as big-endian 32-bit words, the last one padded with zeros.
quint32 CheckSum(const QByteArray& Data) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < Data.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < Data.size() ? static_cast<quint8>(Data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The tables in directory order; empty when the data is not a TrueType font.
std::vector<TTable> ReadTables(const QByteArray& Sfnt) {
    std::vector<TTable> tables;
    if (Read32(Sfnt, 0) != 0x00010000u)
        return tables;
    const int count = Read16(Sfnt, 4);
    if (12 + 16 * qsizetype{count} > Sfnt.size())
        return tables;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype{i};
        // 64 bits, so that two 32-bit fields neither wrap nor turn negative where qsizetype is 32 bits.
        const qint64 offset = Read32(Sfnt, entry + 8), length = Read32(Sfnt, entry + 12);
        if (offset + length > Sfnt.size())
            return {};
        tables.push_back(
            {Sfnt.mid(entry, 4), Sfnt.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length))});
    }
    return tables;
}

TTable* Find(std::vector<TTable>& Tables, const char* Tag) {
    for (TTable& t : Tables)
        if (t.Tag == Tag)
            return &t;
    return nullptr;
}

QByteArray WriteFont(std::vector<TTable> Tables) {
    const auto count = static_cast<quint16>(Tables.size());
    quint16 selector = 0;
    while ((2u << selector) <= count)
        ++selector;
    const auto searchRange = static_cast<quint16>(16u << selector);
    QByteArray font(12 + 16 * qsizetype{count}, '\0');
    qToBigEndian<quint32>(0x00010000u, font.data());
    qToBigEndian<quint16>(count, font.data() + 4);
    qToBigEndian<quint16>(searchRange, font.data() + 6);
    qToBigEndian<quint16>(selector, font.data() + 8);
    qToBigEndian<quint16>(static_cast<quint16>(16u * count - searchRange), font.data() + 10);
    TTable* head = Find(Tables, "head");
    if (head && head->Data.size() >= 12)
        qToBigEndian<quint32>(0u, head->Data.data() + 8);
    qsizetype headOffset = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const TTable& t = Tables[static_cast<std::size_t>(i)];
        char* entry = font.data() + 12 + 16 * i;
        std::memcpy(entry, t.Tag.constData(), 4);
        if (&t == head)
            headOffset = font.size();
        qToBigEndian<quint32>(CheckSum(t.Data), entry + 4);
        qToBigEndian<quint32>(static_cast<quint32>(font.size()), entry + 8);
        qToBigEndian<quint32>(static_cast<quint32>(t.Data.size()), entry + 12);
        font += t.Data;
        font.append((4 - font.size() % 4) % 4, '\0');
    }
    if (headOffset >= 0 && head->Data.size() >= 12)
        qToBigEndian<quint32>(0xB1B0AFBAu - CheckSum(font), font.data() + headOffset + 8);
    return font;
}

// Gives every bitmap strike the ascent and descent a Windows toolkit takes from the font's own line
// metrics; the strikes' own make the line of the 11-pixel face 10 pixels high instead of 13.
void RepairStrikes(std::vector<TTable>& Tables) {
    TTable* location = Find(Tables, "EBLC");
    TTable* head = Find(Tables, "head");
    TTable* os2 = Find(Tables, "OS/2");
    if (!location || !head || !os2 || os2->Data.size() < 78)
        return;
    QByteArray& eblc = location->Data;
    const int unitsPerEm = Read16(head->Data, 18);
    const int winAscent = Read16(os2->Data, 74), winDescent = Read16(os2->Data, 76);
    if (unitsPerEm == 0)
        return;
    const quint32 strikes = Read32(eblc, 4);
    for (quint32 s = 0; s < strikes && 8 + 48 * qint64{s} + 48 <= eblc.size(); ++s) {
        const auto strike = static_cast<qsizetype>(8 + 48 * qint64{s});
        const int ppem = Read8(eblc, strike + 45);
        // Rounded to the nearest pixel: an 11-pixel face gets 11 + 2.
        eblc[strike + 16] = static_cast<char>((2 * winAscent * ppem + unitsPerEm) / (2 * unitsPerEm));
        eblc[strike + 17] = static_cast<char>(-((2 * winDescent * ppem + unitsPerEm) / (2 * unitsPerEm)));
    }
}

// The glyph of a character in the font's Unicode map (format 4); 0 when it has none.
int GlyphOf(const QByteArray& Cmap, char16_t Char) {
    const int count = Read16(Cmap, 2);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 4 + 8 * qsizetype{i};
        if (Read16(Cmap, record) != 3 || Read16(Cmap, record + 2) != 1)
            continue;
        const qsizetype map = Read32(Cmap, record + 4);
        if (Read16(Cmap, map) != 4)
            return 0;
        const int segments = Read16(Cmap, map + 6) / 2;
        const qsizetype ends = map + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                        ranges = deltas + 2 * segments;
        for (int k = 0; k < segments; ++k) {
            const int end = Read16(Cmap, ends + 2 * k), start = Read16(Cmap, starts + 2 * k);
            if (Char > end || Char < start)
                continue;
            const int delta = Read16(Cmap, deltas + 2 * k), range = Read16(Cmap, ranges + 2 * k);
            if (range == 0)
                return (Char + delta) & 0xFFFF;
            const int glyph = Read16(Cmap, ranges + 2 * k + range + 2 * (Char - start));
            return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
        }
        return 0;
    }
    return 0;
}

// One bitmap of a strike, in the only layout this face uses: offsets of 32 bits in the index and bits
// packed without row padding after small metrics in the data.
struct TSbit {
    qsizetype At = -1; // start of the glyph's data in EBDT
    qsizetype Bytes = 0;
    int Height = 0, Width = 0, BearingX = 0, BearingY = 0, Advance = 0;
    std::vector<std::vector<bool>> Rows;

    // Whether the pixel at X right of the origin and Y above the baseline is inked.
    bool Ink(int X, int Y) const {
        const int row = BearingY - Y, col = X - BearingX;
        return row >= 0 && row < Height && col >= 0 && col < Width &&
               Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
};

TSbit ReadSbit(const QByteArray& Eblc, const QByteArray& Ebdt, qsizetype Strike, int Glyph) {
    const qsizetype array = Read32(Eblc, Strike);
    const quint32 subtables = Read32(Eblc, Strike + 8);
    for (quint32 k = 0; k < subtables && k < 1000; ++k) {
        const qsizetype entry = array + 8 * qsizetype{k};
        const int first = Read16(Eblc, entry), last = Read16(Eblc, entry + 2);
        if (Glyph < first || Glyph > last)
            continue;
        const qsizetype header = array + Read32(Eblc, entry + 4);
        if (Read16(Eblc, header) != 1 || Read16(Eblc, header + 2) != 2)
            return {};
        const qsizetype offsets = header + 8 + 4 * qsizetype{Glyph - first};
        TSbit sbit;
        sbit.At = Read32(Eblc, header + 4) + Read32(Eblc, offsets);
        sbit.Bytes = Read32(Eblc, header + 4) + Read32(Eblc, offsets + 4) - sbit.At;
        if (sbit.Bytes < 5 || sbit.At + sbit.Bytes > Ebdt.size())
            return {};
        sbit.Height = Read8(Ebdt, sbit.At);
        sbit.Width = Read8(Ebdt, sbit.At + 1);
        sbit.BearingX = ReadSigned8(Ebdt, sbit.At + 2);
        sbit.BearingY = ReadSigned8(Ebdt, sbit.At + 3);
        sbit.Advance = Read8(Ebdt, sbit.At + 4);
        if (qsizetype{sbit.Height} * sbit.Width > 8 * (sbit.Bytes - 5))
            return {};
        for (int r = 0, bit = 0; r < sbit.Height; ++r) {
            sbit.Rows.emplace_back();
            for (int c = 0; c < sbit.Width; ++c, ++bit)
                sbit.Rows.back().push_back((Read8(Ebdt, sbit.At + 5 + bit / 8) >> (7 - bit % 8) & 1) != 0);
        }
        return sbit;
    }
    return {};
}

void WriteSbit(QByteArray& Ebdt, const TSbit& Sbit) {
    char* data = Ebdt.data() + Sbit.At;
    data[0] = static_cast<char>(Sbit.Height);
    data[1] = static_cast<char>(Sbit.Width);
    data[2] = static_cast<char>(Sbit.BearingX);
    data[3] = static_cast<char>(Sbit.BearingY);
    std::memset(data + 5, 0, static_cast<std::size_t>(Sbit.Bytes - 5));
    int bit = 0;
    for (const auto& row : Sbit.Rows)
        for (const bool ink : row) {
            if (ink)
                data[5 + bit / 8] = static_cast<char>(data[5 + bit / 8] | 0x80 >> (bit % 8));
            ++bit;
        }
}

// Mends an accented letter's bitmap by its base letter's of the same strike: the bitmap ends as far
// left of the advance as the base letter's, so that it keeps its blank column before the next letter
// ("ři" read as "ňi"); and an accent standing on the letter's top row is lifted by one row, so that
// "ů" does not fuse into a box, where the data has room for the row and the line's ascent allows it.
bool RepairAccent(TSbit& Accented, const TSbit& Base, int Ascent) {
    if (Accented.At < 0 || Base.At < 0 || Accented.Advance != Base.Advance)
        return false;
    bool changed = false;
    const int top = Base.BearingY;
    int topInk = 0, baseTopInk = 0;
    for (int x = Accented.BearingX; x < Accented.BearingX + Accented.Width; ++x)
        topInk += Accented.Ink(x, top) ? 1 : 0;
    for (int x = Base.BearingX; x < Base.BearingX + Base.Width; ++x)
        baseTopInk += Base.Ink(x, top) ? 1 : 0;
    // An accent grown into the letter's top row ("Ů"): the letter is drawn from the base letter's rows,
    // and the accent's ink in that row closes its own lowest row.
    bool standing = false;
    for (int x = Accented.BearingX; x < Accented.BearingX + Accented.Width; ++x)
        standing = standing || Accented.Ink(x, top + 1);
    if (standing && topInk > baseTopInk && Accented.Width == Base.Width && Accented.BearingY - top >= 3) {
        const auto fits = [&](int Dx) {
            for (int x = Base.BearingX; x < Base.BearingX + Base.Width; ++x)
                if (Base.Ink(x, top) && !Accented.Ink(x + Dx, top))
                    return false;
            return true;
        };
        for (const int dx : {0, 1, -1}) {
            const int bottom = Base.BearingY - Base.Height + 1;
            if (!fits(dx) || Accented.BearingY - bottom + 1 > Accented.Height)
                continue;
            TSbit mended = Accented;
            mended.BearingX = Base.BearingX + dx;
            for (int y = Accented.BearingY; y >= bottom; --y) {
                auto& row = mended.Rows[static_cast<std::size_t>(Accented.BearingY - y)];
                for (int c = 0; c < mended.Width; ++c) {
                    const int x = mended.BearingX + c;
                    const bool merged = Accented.Ink(x, top) && !Base.Ink(x - dx, top);
                    row[static_cast<std::size_t>(c)] = y > top + 1    ? Accented.Ink(x, y)
                                                       : y == top + 1 ? Accented.Ink(x, y) || merged
                                                                      : Base.Ink(x - dx, y);
                }
            }
            mended.Height = Accented.BearingY - bottom + 1;
            mended.Rows.resize(static_cast<std::size_t>(mended.Height));
            Accented = mended;
            topInk = baseTopInk;
            changed = true;
            break;
        }
    }
    bool touches = false;
    for (int x = Accented.BearingX - 1; topInk <= baseTopInk && x <= Accented.BearingX + Accented.Width; ++x)
        touches = touches || (Accented.Ink(x, top + 1) &&
                              (Accented.Ink(x - 1, top) || Accented.Ink(x, top) || Accented.Ink(x + 1, top)));
    const int rowsAbove = Accented.BearingY - top;
    if (touches && rowsAbove > 0 && rowsAbove < Accented.Height && Accented.BearingY < Ascent &&
        qsizetype{Accented.Height + 1} * Accented.Width <= 8 * (Accented.Bytes - 5)) {
        Accented.Rows.insert(Accented.Rows.begin() + rowsAbove,
                             std::vector<bool>(static_cast<std::size_t>(Accented.Width), false));
        ++Accented.Height;
        ++Accented.BearingY;
        changed = true;
    }
    const int right = Accented.Advance - Accented.BearingX - Accented.Width;
    const int baseRight = Base.Advance - Base.BearingX - Base.Width;
    if (right < baseRight && Accented.BearingX > Base.BearingX) {
        Accented.BearingX -= std::min(baseRight - right, Accented.BearingX - Base.BearingX);
        changed = true;
    }
    return changed;
}

// The Czech letters with caron and ring, whose bitmaps in this face are drawn apart from their base
// letters, paired with those.
constexpr std::array<std::pair<char16_t, char16_t>, 12> Accented{{{u'ř', u'r'},
                                                                  {u'Ř', u'R'},
                                                                  {u'ů', u'u'},
                                                                  {u'Ů', u'U'},
                                                                  {u'ě', u'e'},
                                                                  {u'Ě', u'E'},
                                                                  {u'ň', u'n'},
                                                                  {u'Ň', u'N'},
                                                                  {u'č', u'c'},
                                                                  {u'Č', u'C'},
                                                                  {u'Ď', u'D'},
                                                                  {u'Ť', u'T'}}};

void RepairCzechBitmaps(std::vector<TTable>& Tables) {
    TTable* location = Find(Tables, "EBLC");
    TTable* data = Find(Tables, "EBDT");
    TTable* cmap = Find(Tables, "cmap");
    if (!location || !data || !cmap)
        return;
    const QByteArray& eblc = location->Data;
    const quint32 strikes = Read32(eblc, 4);
    for (quint32 s = 0; s < strikes && 8 + 48 * qint64{s} + 48 <= eblc.size(); ++s) {
        const auto strike = static_cast<qsizetype>(8 + 48 * qint64{s});
        const int ascent = ReadSigned8(eblc, strike + 16);
        for (const auto& [accented, base] : Accented) {
            if (GlyphOf(cmap->Data, accented) == 0 || GlyphOf(cmap->Data, base) == 0)
                continue;
            TSbit sbit = ReadSbit(eblc, data->Data, strike, GlyphOf(cmap->Data, accented));
            if (RepairAccent(sbit, ReadSbit(eblc, data->Data, strike, GlyphOf(cmap->Data, base)), ascent))
                WriteSbit(data->Data, sbit);
        }
    }
}

} // namespace

QByteArray RepairedFace(const QByteArray& Sfnt) {
    std::vector<TTable> tables = ReadTables(Sfnt);
    if (tables.empty())
        return Sfnt;
    RepairStrikes(tables);
    RepairCzechBitmaps(tables);
    // Qt takes the leading from the horizontal header's line gap, measured against its own rounding
    // of ascent and descent, which makes it −1 or −2 pixels with this face's gap of 0. A gap of 200
    // units (a tenth of the em) brings it to 0 at 8, 11 and 16 pixels (measured), so that a line is
    // ascent + descent high, as on Windows.
    if (TTable* hhea = Find(tables, "hhea"); hhea && hhea->Data.size() >= 10)
        qToBigEndian<quint16>(200, hhea->Data.data() + 8);
    // The face asks for its typographic metrics, which give an 11-pixel face a line of 10 pixels; a
    // Windows toolkit takes the ascent and descent that the horizontal header repeats, 11 + 2.
    if (TTable* os2 = Find(tables, "OS/2"); os2 && os2->Data.size() >= 64)
        qToBigEndian<quint16>(static_cast<quint16>(Read16(os2->Data, 62) & ~0x80u), os2->Data.data() + 62);
    return WriteFont(std::move(tables));
}

QFont WindowFont(int PixelSize, bool Bold) {
    // Registered again after the application object has been rebuilt, which forgets its fonts.
    static std::array<int, FaceCount> ids{-1, -1};
    if (QGuiApplication::instance())
        for (int i = 0; i < FaceCount; ++i) {
            auto& id = ids[static_cast<std::size_t>(i)];
            if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
                continue;
            QFile file(QString::fromLatin1(FaceFiles[i]));
            if (file.open(QIODevice::ReadOnly))
                id = QFontDatabase::addApplicationFontFromData(RepairedFace(file.readAll()));
        }
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    // The small sizes are drawn crisp from the face's bitmaps. The bold outlines of the larger ones
    // lose their weight when rendered unantialiased, so the headings are smoothed, and vertical
    // hinting keeps their design widths, which full hinting widens past their labels.
    font.setStyleStrategy(PixelSize <= 11 ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setHintingPreference(PixelSize <= 11 ? QFont::PreferFullHinting : QFont::PreferVerticalHinting);
    return font;
}
