#include "app/Fonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

namespace {

class THeadingPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* label = qobject_cast<QLabel*>(Watched);
        if (!label || Event->type() != QEvent::Paint)
            return false;
        QPainter painter(label);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        for (int dx : {0, 1})
            painter.drawText(label->contentsRect().translated(dx, 0), Qt::AlignLeft | Qt::AlignTop,
                             label->text());
        return true;
    }
};

} // namespace

void LoadWindowFonts() {
    static const bool loaded = [] {
        for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    (void)loaded;
}

QFont WindowFont(int PixelSize, bool Bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    // The small sizes have bitmaps in the font; the larger bold outlines lose their weight when
    // rendered unantialiased, so the headings are smoothed.
    font.setStyleStrategy(PixelSize <= 11 ? QFont::NoAntialias : QFont::PreferAntialias);
    // Fully hinted advances of the large sizes grow by a pixel here and there, which would push the
    // headings past their labels; vertical hinting keeps the design widths.
    font.setHintingPreference(PixelSize <= 11 ? QFont::PreferFullHinting : QFont::PreferVerticalHinting);
    return font;
}

void EmboldenHeading(QLabel* Heading) {
    static auto* painter = new THeadingPainter(qApp);
    Heading->installEventFilter(painter);
}
