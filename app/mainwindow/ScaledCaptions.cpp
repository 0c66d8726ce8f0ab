/*
 * Shrinks the font of labels and buttons whose captions are too wide or too high for them. For
 * each such control, FitCaptionsToControls asks Fits, which compares the caption measured in a
 * trial font with the space from CaptionRoom, and tries smaller sizes until one passes. It
 * measures texts and fonts as they stand at the call, so both have to be set before it.
 */
#include "app/mainwindow/ScaledCaptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

// The room a control's style leaves for its caption.
QSizeF CaptionRoom(const QWidget& Control) {
    if (auto* check = qobject_cast<const QCheckBox*>(&Control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).size();
    }
    if (auto* button = qobject_cast<const QPushButton*>(&Control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        QSizeF room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
        // The icon and a gap of 4 pixels share the contents rectangle with the text.
        if (!button->icon().isNull())
            room.rwidth() -= button->iconSize().width() + 4;
        return room;
    }
    return Control.size();
}

QString Caption(const QWidget& Control) {
    if (auto* label = qobject_cast<const QLabel*>(&Control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&Control))
        return button->text();
    return {};
}

bool Fits(const QWidget& Control, const QFont& Font) {
    const QSizeF room = CaptionRoom(Control);
    const auto* label = qobject_cast<const QLabel*>(&Control);
    const int flags = label && label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QFontMetricsF metrics(Font, &Control);
    // A line's bounding box takes in bearings that a one-line caption's advance leaves out.
    if (flags == Qt::TextSingleLine)
        return metrics.horizontalAdvance(Caption(Control)) <= room.width() &&
               (!label || metrics.height() <= room.height());
    // The width is bound to the room so that the text wraps there, while the huge height lets it
    // run on; the height it really takes is compared afterwards. A single word wider than the room
    // still fails on width.
    const QRectF text = metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), flags, Caption(Control));
    return text.width() <= room.width() && text.height() <= room.height();
}

} // namespace

void FitCaptionsToControls(QWidget& Window) {
    if (qFuzzyCompare(Window.devicePixelRatioF(), 1.0))
        return;
    for (QWidget* control : Window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control))
            continue;
        if (Caption(*control).isEmpty() || Fits(*control, control->font()))
            continue;
        QFont font = control->font();
        // pixelSize() is -1 for a font set in points, and QFontInfo then gives the size in pixels.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        const double dpi = control->logicalDpiY();
        // In quarter pixels down to four fifths of the size; a caption that fits at none keeps its font.
        for (double size = pixels - 0.25; size >= pixels * 0.8; size -= 0.25) {
            // Points are used because setPixelSize takes whole pixels only. From 11 pixels the
            // loop tries 10.75 down to 9, as 8.75 is below 8.8; at 96 dpi, 10.75 pixels are 8.0625
            // points.
            font.setPointSizeF(size * 72.0 / dpi);
            if (Fits(*control, font)) {
                control->setFont(font);
                break;
            }
        }
    }
}
