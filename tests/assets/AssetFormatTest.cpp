// The committed pictures and the introduction have the formats the window relies on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// Reads a file from the source tree by its path relative to the root. A file that cannot be opened
// gives an empty array, just as an empty file does, so a failure shows only in what the caller
// checks.
QByteArray ReadSource(const QString& Relative) {
    QFile file(QStringLiteral(REGRESE_SOURCE_DIR "/") + Relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Starts at the highest byte and shifts it up, so 36 04 00 00 gives 0x0436 = 1078. The cast to
// quint8 keeps bytes above 0x7F from being sign-extended. At + Bytes must lie within D, and Bytes
// must not exceed 4.
quint32 Le(const QByteArray& D, int At, int Bytes) {
    quint32 v = 0;
    for (int i = Bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(D[At + i]);
    return v;
}

// The counterpart for PNG and JPEG, which store the high byte first: 07 93 gives 0x0793 = 1939.
quint32 Be(const QByteArray& D, int At, int Bytes) {
    quint32 v = 0;
    for (int i = 0; i < Bytes; ++i)
        v = (v << 8) | quint8(D[At + i]);
    return v;
}

struct TBmpInfo {
    int Width, Height, BitCount, Compression, PaletteEntries, PixelOffset;
};

// The offsets are those of a 14-byte file header followed by a 40-byte info header, so D needs at
// least 54 bytes. The values are returned by position and must stay in the order of the struct's
// fields.
TBmpInfo ReadBmpInfo(const QByteArray& D) {
    // Zero here stands for a full palette, so 8 bits per pixel then count as 1 << 8 = 256 entries.
    // Above 8 bits the result is 0 whatever the header says.
    const quint32 used = Le(D, 46, 4);
    const int bits = int(Le(D, 28, 2));
    // Width and height are signed in the format. A negative height marks rows stored from the top;
    // it stays negative here and fails the tests' height checks.
    return {int(qint32(Le(D, 18, 4))),
            int(qint32(Le(D, 22, 4))),
            bits,
            int(Le(D, 30, 4)),
            bits <= 8 ? int(used ? used : 1u << bits) : 0,
            int(Le(D, 10, 4))};
}

// Colour of pixel (x, y), y counted from the top, of an uncompressed 8-bit BMP.
QRgb Bmp8Pixel(const QByteArray& D, const TBmpInfo& Info, int X, int Y) {
    // BMP rows are padded to a multiple of four bytes: a width of 16 stays 16, 17 would take 20.
    const int stride = (Info.Width + 3) & ~3;
    // Rows are stored from the bottom up, so in a picture 16 high y = 15 is the first row in the
    // file.
    const quint8 index = quint8(D[Info.PixelOffset + (Info.Height - 1 - Y) * stride + X]);
    // The palette follows the 54 header bytes, four bytes an entry in the order blue, green, red,
    // unused. Index 2 starts at byte 62.
    const int entry = 54 + 4 * index;
    return qRgb(quint8(D[entry + 2]), quint8(D[entry + 1]), quint8(D[entry]));
}

const QRgb Olive = qRgb(128, 128, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);

TEST(AssetFormat, ArrowGlyphsAre16x16PalettizedWithThreeColours) {
    struct Case {
        const char* Name;
        bool PointsUp;
    } cases[] = {{"arrow-up.bmp", true}, {"arrow-down.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray d = ReadSource(QStringLiteral("assets/") + c.Name);
        ASSERT_GT(d.size(), 54);
        EXPECT_EQ(d.left(2), "BM");
        EXPECT_EQ(Le(d, 2, 4), quint32(d.size()));
        const TBmpInfo info = ReadBmpInfo(d);
        EXPECT_EQ(info.Width, 16);
        EXPECT_EQ(info.Height, 16);
        EXPECT_EQ(info.BitCount, 8);
        EXPECT_EQ(info.Compression, 0);
        EXPECT_EQ(info.PaletteEntries, 256);
        // Sixteen is a multiple of four, so the rows have no padding and the pixels take exactly
        // 256 bytes. This has to be an ASSERT, as the pixel reads below index up to that end.
        ASSERT_EQ(d.size(), info.PixelOffset + 16 * 16);

        // Comparing whole sets also rejects a stray fourth colour, such as a blended edge pixel.
        QSet<QRgb> used;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                used.insert(Bmp8Pixel(d, info, x, y));
        EXPECT_EQ(used, (QSet<QRgb>{Olive, Red, Black}));
        // The bottom-left pixel is the transparent ground.
        EXPECT_EQ(Bmp8Pixel(d, info, 0, 15), Olive);

        // Row r counted from the tip: the tip on column 7, the head's base row spanning
        // columns 3..11, the outlined shaft on columns 6..8 down to the last row.
        auto row = [&](int R) { return c.PointsUp ? R : 15 - R; };
        // row() lets one description serve both glyphs: the tip is y = 0 in the up arrow and y =
        // 15 in the down arrow, and row(9) is 9 or 6.
        EXPECT_EQ(Bmp8Pixel(d, info, 7, row(0)), Black);
        EXPECT_EQ(Bmp8Pixel(d, info, 6, row(0)), Olive);
        EXPECT_EQ(Bmp8Pixel(d, info, 3, row(9)), Black);
        EXPECT_EQ(Bmp8Pixel(d, info, 11, row(9)), Black);
        EXPECT_EQ(Bmp8Pixel(d, info, 2, row(9)), Olive);
        EXPECT_EQ(Bmp8Pixel(d, info, 12, row(9)), Olive);
        for (int r = 10; r < 15; ++r) {
            EXPECT_EQ(Bmp8Pixel(d, info, 6, row(r)), Black) << r;
            EXPECT_EQ(Bmp8Pixel(d, info, 7, row(r)), Red) << r;
            EXPECT_EQ(Bmp8Pixel(d, info, 8, row(r)), Black) << r;
            EXPECT_EQ(Bmp8Pixel(d, info, 5, row(r)), Olive) << r;
            EXPECT_EQ(Bmp8Pixel(d, info, 9, row(r)), Olive) << r;
        }
        // The last row closes the shaft's outline, so column 7 is black here though it is red in
        // the five rows before.
        EXPECT_EQ(Bmp8Pixel(d, info, 7, row(15)), Black);
    }
}

TEST(AssetFormat, DownArrowIsTheUpArrowFlipped) {
    const QByteArray up = ReadSource("assets/arrow-up.bmp");
    const QByteArray down = ReadSource("assets/arrow-down.bmp");
    ASSERT_EQ(up.size(), down.size());
    // The up arrow's header is used to read both files, which therefore need the same layout as
    // well as the same size.
    const TBmpInfo info = ReadBmpInfo(up);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Bmp8Pixel(up, info, x, y), Bmp8Pixel(down, info, x, 15 - y)) << x << ',' << y;
}

TEST(AssetFormat, IllustrationIs140x140TrueColourWithBlankCutOffEdges) {
    const QByteArray d = ReadSource("assets/illustration.bmp");
    ASSERT_GT(d.size(), 54);
    EXPECT_EQ(d.left(2), "BM");
    const TBmpInfo info = ReadBmpInfo(d);
    EXPECT_EQ(info.Width, 140);
    EXPECT_EQ(info.Height, 140);
    EXPECT_EQ(info.BitCount, 24);
    EXPECT_EQ(info.Compression, 0);
    // A row takes 140 * 3 = 420 bytes, already a multiple of four, so no padding enters the sum.
    EXPECT_EQ(d.size(), info.PixelOffset + 140 * 140 * 3);

    const QImage image = QImage::fromData(d, "BMP");
    ASSERT_EQ(image.size(), QSize(140, 140));
    // The window shows 138 x 137 of it; what it cuts off is empty.
    const QRgb white = qRgb(255, 255, 255);
    // Checks the two right columns and the three bottom rows, 19600 - 18906 = 694 pixels in all.
    // The ASSERT stops at the first one that is not white instead of reporting each.
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x)
            if (x >= 138 || y >= 137) {
                ASSERT_EQ(image.pixel(x, y), white) << x << ',' << y;
            }
    // One strongly coloured pixel is enough for each flag. The limits on the other two channels
    // keep white, which is also above 200 in blue and red, from counting.
    bool blue = false;
    bool red = false;
    for (int y = 0; y < 137; ++y)
        for (int x = 0; x < 138; ++x) {
            const QRgb p = image.pixel(x, y);
            blue |= qBlue(p) > 200 && qRed(p) < 40 && qGreen(p) < 40;
            red |= qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40;
        }
    EXPECT_TRUE(blue) << "blue points";
    EXPECT_TRUE(red) << "red line";
}

TEST(AssetFormat, IconsAreOpaque32BitPngsOnYellowAndBlue) {
    struct Case {
        const char* Name;
        int Size;
    } cases[] = {{"icon-16.png", 16}, {"icon-32.png", 32}, {"icon-128.png", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray d = ReadSource(QStringLiteral("assets/") + c.Name);
        // The signature takes 8 bytes and the IHDR chunk 25: length, type, 13 bytes of data and a
        // checksum. The fixed offsets below all fall within these 33.
        ASSERT_GT(d.size(), 33);
        EXPECT_EQ(d.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(d.mid(12, 4), "IHDR");
        EXPECT_EQ(Be(d, 16, 4), quint32(c.Size));
        EXPECT_EQ(Be(d, 20, 4), quint32(c.Size));
        EXPECT_EQ(quint8(d[24]), 8) << "bits per channel";
        EXPECT_EQ(quint8(d[25]), 6) << "colour type RGBA";

        const QImage image = QImage::fromData(d, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(c.Size, c.Size));
        QSet<QRgb> colours;
        for (int y = 0; y < c.Size; ++y)
            for (int x = 0; x < c.Size; ++x) {
                // The files have an alpha channel, but it must not be used. Full alpha also makes
                // the pixels comparable with qRgb values, which are opaque.
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << ',' << y;
                colours.insert(image.pixel(x, y));
            }
        // Only the presence of the exact colours is asked for, so blended pixels at the edges of
        // the letters are allowed.
        EXPECT_TRUE(colours.contains(qRgb(255, 255, 0))) << "yellow banner";
        EXPECT_TRUE(colours.contains(qRgb(0, 128, 192))) << "blue ground";
        EXPECT_TRUE(colours.contains(qRgb(0, 0, 0))) << "black letters";
    }
}

struct TJpegSegment {
    int Marker;
    QByteArray Payload;
};

// The marker segments from SOI up to the start of the scan.
std::vector<TJpegSegment> JpegHeaderSegments(const QByteArray& D) {
    std::vector<TJpegSegment> segments;
    // Skips the two bytes of SOI, which has no length field.
    int at = 2;
    // Four bytes must remain for a marker and its length. A byte other than 0xFF where a marker is
    // due ends the walk with the segments found so far.
    while (at + 4 <= D.size() && quint8(D[at]) == 0xFF) {
        const int marker = quint8(D[at + 1]);
        const int length = int(Be(D, at + 2, 2));
        // The length counts its own two bytes but not the marker, so a length of 16 leaves a
        // payload of 14. On a truncated file mid() returns what there is.
        segments.push_back({marker, D.mid(at + 4, length - 2)});
        // Compressed data without length fields follows the scan header, so the walk cannot go on
        // past it. The scan header itself is kept as the last segment.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

TEST(AssetFormat, TheoryPictureIsBaselineGrayJfifWithIccProfile) {
    const QByteArray d = ReadSource("assets/theory.jpg");
    ASSERT_GT(d.size(), 1000);
    EXPECT_EQ(Be(d, 0, 2), 0xFFD8u) << "SOI";
    EXPECT_EQ(Be(d, static_cast<int>(d.size()) - 2, 2), 0xFFD9u) << "EOI";

    const std::vector<TJpegSegment> segments = JpegHeaderSegments(d);
    ASSERT_GE(segments.size(), 3u);
    // APP0 first: JFIF 1.01, densities in dots per inch, 360 both ways.
    const QByteArray& jfif = segments[0].Payload;
    EXPECT_EQ(segments[0].Marker, 0xE0);
    ASSERT_GE(jfif.size(), 14);
    // The explicit length makes the closing zero byte part of the comparison.
    EXPECT_EQ(jfif.left(5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(quint8(jfif[5]), 1);
    EXPECT_EQ(quint8(jfif[6]), 1);
    EXPECT_EQ(quint8(jfif[7]), 1) << "units: dots per inch";
    EXPECT_EQ(Be(jfif, 8, 2), 360u);
    EXPECT_EQ(Be(jfif, 10, 2), 360u);

    int iccSegments = 0;
    int frames = 0;
    for (const TJpegSegment& s : segments) {
        // After the 12 bytes of the identifier come a chunk number and a chunk count, so the
        // profile itself begins at 14. APP2 segments with another identifier are passed over.
        if (s.Marker == 0xE2 && s.Payload.startsWith(QByteArray("ICC_PROFILE\0", 12))) {
            ++iccSegments;
            // Profile header: device class, colour space.
            EXPECT_EQ(s.Payload.mid(14 + 12, 4), "mntr");
            EXPECT_EQ(s.Payload.mid(14 + 16, 4), "GRAY");
        }
        // C0 to CF are frame headers except C4, C8 and CC, which are Huffman tables, a reserved
        // marker and arithmetic coding conditions. A progressive frame, C2, is thus counted and
        // then fails the baseline check.
        const bool startOfFrame =
            s.Marker >= 0xC0 && s.Marker <= 0xCF && s.Marker != 0xC4 && s.Marker != 0xC8 && s.Marker != 0xCC;
        if (startOfFrame) {
            ++frames;
            EXPECT_EQ(s.Marker, 0xC0) << "baseline";
            ASSERT_GE(s.Payload.size(), 6);
            EXPECT_EQ(quint8(s.Payload[0]), 8) << "bits per sample";
            // Height comes before width in a frame header, after the one byte of sample precision.
            EXPECT_EQ(Be(s.Payload, 1, 2), 1939u) << "height";
            EXPECT_EQ(Be(s.Payload, 3, 2), 2323u) << "width";
            EXPECT_EQ(quint8(s.Payload[5]), 1) << "components";
        }
    }
    EXPECT_EQ(iccSegments, 1);
    EXPECT_EQ(frames, 1);
}

TEST(AssetFormat, TheoryPictureDecodesAsAPaleGrayPage) {
    const QByteArray d = ReadSource("assets/theory.jpg");
    ASSERT_FALSE(d.isEmpty());
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler has to be in place before the decompressor is created, since creation
    // already reports through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    // Must come before the header is read: libjpeg drops APP2 markers unless told to keep them,
    // and no profile would be found below.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(d.constData()),
                 static_cast<unsigned long>(d.size()));
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(cinfo.jpeg_color_space, JCS_GRAYSCALE);
    EXPECT_TRUE(cinfo.saw_JFIF_marker);
    EXPECT_FALSE(cinfo.progressive_mode);
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    EXPECT_TRUE(jpeg_read_icc_profile(&cinfo, &profile, &profileSize));
    // The library allocates the profile with malloc and leaves it to the caller. If none was found
    // the pointer is null, which free accepts.
    std::free(profile);

    // The output dimensions checked next are settled by this call.
    jpeg_start_decompress(&cinfo);
    ASSERT_EQ(cinfo.output_width, 2323u);
    ASSERT_EQ(cinfo.output_height, 1939u);
    ASSERT_EQ(cinfo.output_components, 1);
    // One component means one byte a pixel, so the width is the whole row. The loop reuses this
    // buffer for each scanline.
    std::vector<unsigned char> row(cinfo.output_width);
    long long sum = 0;
    long long dark = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (unsigned char v : row) {
            sum += v;
            dark += v < 100;
        }
    }
    // Needs every scanline to have been read, which the loop above sees to.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    const double pixels = 2323.0 * 1939.0;
    // An off-white page with dark type on it.
    EXPECT_GT(static_cast<double>(sum) / pixels, 200.0);
    EXPECT_LT(static_cast<double>(sum) / pixels, 250.0);
    // Two per cent of 4504297 pixels: over 90000 must be darker than 100, so a blank page of the
    // right mean gray fails.
    EXPECT_GT(static_cast<double>(dark) / pixels, 0.02);
}

TEST(AssetFormat, EveryResourceListedExists) {
    const QByteArray qrc = ReadSource("assets/assets.qrc");
    ASSERT_FALSE(qrc.isEmpty());
    const char* names[] = {"theory.jpg",  "illustration.bmp", "arrow-up.bmp", "arrow-down.bmp",
                           "icon-16.png", "icon-32.png",      "icon-128.png", "icon.svg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Matches the bare element, so an entry with an attribute, such as an alias, would not be
        // found. The names are kept by hand: a file added only to the list in assets.qrc is not
        // checked here.
        EXPECT_TRUE(qrc.contains(QByteArray("<file>") + name + "</file>"));
        EXPECT_FALSE(ReadSource(QStringLiteral("assets/") + name).isEmpty());
    }
}

TEST(AssetFormat, IntroductionIsUtf8WithTheWorkedExample) {
    const QByteArray bytes = ReadSource("texts/uvod.txt");
    ASSERT_FALSE(bytes.isEmpty());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works lazily, and the conversion to QString is what runs it. With auto here,
    // hasError() would be asked before anything was decoded.
    const QString text = decoder(bytes);
    EXPECT_FALSE(decoder.hasError());
    // The numbers are matched digit for digit with a decimal comma; 0,964285714285714 is 27 / 28
    // to fifteen digits.
    const char* expected[] = {"Uložit položku",    "Průchod nulou",     "a = (3·23 − 6·10) / 6 = 9 / 6 = 1,5",
                              "0,333333333333333", "0,964285714285714", "1,64285714285714",
                              "0,954081632653061"};
    for (const char* piece : expected) {
        SCOPED_TRACE(piece);
        EXPECT_TRUE(text.contains(QString::fromUtf8(piece)));
    }
}

// The guide names the side windows with their menu captions and keys, and says what closing does
// now that unsaved items are asked about and kept for recovery.
TEST(AssetFormat, IntroductionGuidesThroughEveryWindow) {
    // This conversion replaces bad bytes without reporting them; the test above covers the
    // encoding. A missing file gives an empty text, and each expected piece then fails.
    const QString text = QString::fromUtf8(ReadSource("texts/uvod.txt"));
    const char* expected[] = {"„Zvětšit graf…“ (Ctrl+G)",
                              "„Tabulka položek…“ (Ctrl+L)",
                              "„Statistika regrese…“ (Ctrl+T)",
                              "„Zpět“ (Ctrl+Z)",
                              "„Odebrat všechny položky“",
                              "„Uložit položky jako…“ (Ctrl+Shift+S)",
                              "„Příklady dat…“",
                              "Ctrl+plus",
                              "reziduum, tj. svislou odchylku"};
    for (const char* piece : expected) {
        SCOPED_TRACE(piece);
        EXPECT_TRUE(text.contains(QString::fromUtf8(piece)));
    }
    EXPECT_FALSE(text.contains(QString::fromUtf8("se po zavření okna ztratí")));
}

} // namespace
