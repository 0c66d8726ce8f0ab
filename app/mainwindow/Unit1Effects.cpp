// The attention effects: the save blink and the credits banner.
//
// The blink's whole state is which of Timer1 and Timer2 run and whether Button2 is dimmed. A Qt
// timer restarts its interval when started again, so a running timer is left alone: further edits
// during a blink must neither prolong nor restart it. Dimmed, the button looks disabled but still
// saves when pressed, and the focus stays where it is.
#include "app/mainwindow/Unit1.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

void StartOnce(QTimer* Timer) {
    if (!Timer->isActive())
        Timer->start();
}

// The window's font with only its name changed: the banner keeps the window font's size and style.
QFont BannerFont(const QWidget& Window) {
    QFont font = Window.font();
    font.setFamily(QStringLiteral("Courier New"));
    return font;
}

// The opaque cell a one-character text fills: its advance wide and a line high.
QRect CellRect(const TBannerCell& Cell, const QFontMetrics& Metrics) {
    return {Cell.Origin, QSize(Metrics.horizontalAdvance(QChar(Cell.Char)), Metrics.height())};
}

} // namespace

void TForm1::Edit2Change() {
    StartOnce(Timer1);
}

void TForm1::Timer1Timer() {
    StartOnce(Timer2);
    Button2Dimmed = !Button2Dimmed;
    Dimmer.SetDimmed(Button2, Button2Dimmed);
}

void TForm1::Timer2Timer() {
    Timer2->stop();
    Timer1->stop();
    Button2Dimmed = false;
    Dimmer.SetDimmed(Button2, false);
}

void TForm1::Timer3Timer() {
    BannerStep();
}

void TForm1::BannerStep() {
    const QFontMetrics metrics(BannerFont(*this));
    // The slot this step draws, as it was before.
    const std::size_t slot = static_cast<std::size_t>(BannerPos % CreditsLength);
    const TBannerCell before = Banner.Cells[slot];
    const TBannerCell& cell = Banner.Step(frameGeometry().size());
    // After a resize the slot moves: its old place is cleared along with the new one drawn.
    if (before.Step != 0 && before.Origin != cell.Origin)
        update(CellRect(before, metrics));
    update(CellRect(cell, metrics));
}

void TForm1::PaintBanner(QPainter& Painter) {
    std::vector<const TBannerCell*> drawn;
    for (const TBannerCell& cell : Banner.Cells)
        if (cell.Step != 0)
            drawn.push_back(&cell);
    std::sort(drawn.begin(), drawn.end(), [](auto* A, auto* B) { return A->Step < B->Step; });

    const QFont font = BannerFont(*this);
    const QFontMetrics metrics(font);
    const QColor background = palette().color(backgroundRole());
    const QColor windowText = palette().color(QPalette::WindowText);
    Painter.setFont(font);
    for (const TBannerCell* cell : drawn) {
        Painter.fillRect(CellRect(*cell, metrics), background);
        Painter.setPen(cell->Colour.isValid() ? cell->Colour : windowText);
        Painter.drawText(cell->Origin + QPoint(0, metrics.ascent()), QString(QChar(cell->Char)));
    }
}
