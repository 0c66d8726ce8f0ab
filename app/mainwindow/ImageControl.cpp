#include "app/mainwindow/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

TImage::TImage(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::NoFocus);
}

QImage& TImage::Surface() {
    if (Picture.isNull()) {
        Picture = QImage(size(), QImage::Format_RGB32);
        Picture.fill(Qt::white);
        update();
    }
    return Picture;
}

void TImage::SetPictureSource(std::function<QImage()> Source) {
    Picture = QImage();
    PictureSource = std::move(Source);
    update();
}

QImage& TImage::LoadedPicture() {
    if (PictureSource) {
        // Called from paint events too, where nothing may be thrown; the pictures are part of the
        // program, so a failure here leaves the control blank.
        try {
            Picture = PictureSource();
        } catch (...) {
            Picture = QImage();
        }
        PictureSource = nullptr;
    }
    return Picture;
}

void TImage::paintEvent(QPaintEvent*) {
    if (LoadedPicture().isNull())
        return;
    QPainter painter(this);
    if (!Stretch || Picture.size() == size()) {
        painter.drawImage(0, 0, Picture);
        return;
    }
    if (Scaled.size() != size() || ScaledKey != Picture.cacheKey()) {
        Scaled = Picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ScaledKey = Picture.cacheKey();
    }
    painter.drawImage(0, 0, Scaled);
}

void TImage::mousePressEvent(QMouseEvent* Event) {
    Pressed = Event->button() == Qt::LeftButton;
    Event->accept();
}

// A click is a left press and release inside the control, as on a button.
void TImage::mouseReleaseEvent(QMouseEvent* Event) {
    const bool click =
        Pressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    Pressed = false;
    Event->accept();
    if (click)
        emit Clicked();
}
