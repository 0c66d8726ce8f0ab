#pragma once
// An image control: shows a picture from its top-left corner, or stretched to fill the control,
// and reports left-button clicks. The chart draws into Picture and then calls update().

#include <QImage>
#include <QWidget>

#include <functional>

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* Parent = nullptr);

    QImage Picture;
    bool Stretch = false;

    // The image's drawing surface: created white at the control's size on first use.
    QImage& Surface();

    // A picture that is decoded only when it is first needed: the theory page stays under the
    // memo until asked for, and start-up need not pay for it.
    void SetPictureSource(std::function<QImage()> Source);
    QImage& LoadedPicture();

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    std::function<QImage()> PictureSource;
    // The stretched picture is resampled once per size, not on every paint.
    QImage Scaled;
    qint64 ScaledKey = 0;
    bool Pressed = false;
};
