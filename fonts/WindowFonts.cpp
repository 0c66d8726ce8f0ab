#include "fonts/WindowFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtEndian>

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
        const qsizetype offset = Read32(Sfnt, entry + 8), length = Read32(Sfnt, entry + 12);
        if (offset + length > Sfnt.size())
            return {};
        tables.push_back({Sfnt.mid(entry, 4), Sfnt.mid(offset, length)});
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
    for (quint32 s = 0; s < strikes && 8 + 48 * qsizetype{s} + 48 <= eblc.size(); ++s) {
        const qsizetype strike = 8 + 48 * qsizetype{s};
        const int ppem = Read8(eblc, strike + 45);
        // Rounded to the nearest pixel: an 11-pixel face gets 11 + 2.
        eblc[strike + 16] = static_cast<char>((2 * winAscent * ppem + unitsPerEm) / (2 * unitsPerEm));
        eblc[strike + 17] = static_cast<char>(-((2 * winDescent * ppem + unitsPerEm) / (2 * unitsPerEm)));
    }
}

} // namespace

QByteArray RepairedFace(const QByteArray& Sfnt) {
    std::vector<TTable> tables = ReadTables(Sfnt);
    if (tables.empty())
        return Sfnt;
    RepairStrikes(tables);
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
