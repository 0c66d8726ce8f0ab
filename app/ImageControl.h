#pragma once
// An image control: shows a picture from its top-left corner, or stretched to fill the control,
// and reports left-button clicks. The chart draws into Picture and then calls update().

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* Parent = nullptr);

    QImage Picture;
    bool Stretch = false;

    // The image's drawing surface: created white at the control's size on first use.
    QImage& Canvas();

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // The stretched picture is resampled once per size, not on every paint.
    QImage Scaled;
    qint64 ScaledKey = 0;
    bool Pressed = false;
};
