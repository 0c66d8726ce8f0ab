#include "fonts/WindowFonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

constexpr std::array<const char*, 2> FaceFiles{"RegreseTahoma.ttf", "RegreseTahoma-Bold.ttf"};

using TFontconfigInit = int (*)();

// The FcInit of the fontconfig Qt has loaded, so that nothing is linked for it; none where Qt
// draws without fontconfig (Windows).
TFontconfigInit LoadedFontconfigInit() {
#ifdef _WIN32
    return nullptr;
#else
    void* library = ::dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    auto init = reinterpret_cast<TFontconfigInit>(::dlsym(library, "FcInit"));
    // Qt's own reference keeps the library loaded.
    ::dlclose(library);
    return init;
#endif
}

// fontconfig reads its configuration and caches when it is first asked for a font, which Qt does on
// the thread that draws, after it has connected to the display: a fifth of the window's start.
// Read on a thread of its own meanwhile, the configuration is ready when Qt asks.
class TConfigurationReader {
public:
    void Start() {
        if (const TFontconfigInit init = LoadedFontconfigInit(); init && !Thread.joinable()) {
            try {
                Thread = std::thread(init);
            } catch (const std::system_error&) {
                // No thread to spare: Qt reads the configuration itself, as it always could.
            }
        }
    }
    // Two threads reading at once would each read the whole configuration.
    void Wait() {
        if (Thread.joinable())
            Thread.join();
    }
    ~TConfigurationReader() { Wait(); }

private:
    std::thread Thread;
};

TConfigurationReader ConfigurationReader;

// Whether the screens draw the window larger than its own pixels.
bool Scaled() {
    return QGuiApplication::instance() && !qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0);
}

} // namespace

QString WindowFontFolder() {
#ifdef _WIN32
    // The fonts travel in a folder beside the program.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
#else
    // The program lives in <prefix>/bin, its data in <prefix>/share/regrese.
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/regrese/fonts");
#endif
    if (QFileInfo::exists(installed + u'/' + QLatin1String(FaceFiles[0])))
        return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(REGRESE_FONT_BUILD_DIR);
}

QFont WindowFont(int PixelSize, bool Bold) {
    // Registered again after the application object has been rebuilt, which forgets its fonts.
    static std::array<int, FaceFiles.size()> ids{-1, -1};
    if (QGuiApplication::instance()) {
        ConfigurationReader.Wait();
        QString folder;
        for (std::size_t i = 0; i < FaceFiles.size(); ++i) {
            int& id = ids[i];
            if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
                continue;
            if (folder.isEmpty())
                folder = WindowFontFolder();
            id = QFontDatabase::addApplicationFont(folder + u'/' + QLatin1String(FaceFiles[i]));
        }
    }
    QFont font(QString::fromLatin1(WindowFontFamily));
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    // At the window's own scale the small sizes are drawn crisp from the face's bitmaps, fully hinted
    // as a Windows toolkit draws them. The headings are drawn from the outlines, smoothed, with
    // vertical hinting only, which keeps their design widths. Scaled (a HiDPI screen, QT_SCALE_FACTOR)
    // no size has bitmaps of its own, and unsmoothed outlines hinted to whole pixels at fractional
    // sizes space their letters unevenly: every size is drawn as the headings are.
    const bool crisp = PixelSize <= 11 && !Scaled();
    font.setStyleStrategy(crisp ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setHintingPreference(crisp ? QFont::PreferFullHinting : QFont::PreferVerticalHinting);
    return font;
}

void PrepareWindowFonts() {
    ConfigurationReader.Start();
}

QString ChartFontFolder() {
#ifdef _WIN32
    return WindowFontFolder();
#else
    return QStringLiteral("/usr/share/fonts/truetype/liberation");
#endif
}
