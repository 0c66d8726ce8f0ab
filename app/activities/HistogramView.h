#pragma once
// A histogram of simulated or shuffled slopes, painted at any size: the bars, a normal curve
// scaled to the counts, a shaded interval and marked values (the data's slope), with the x axis
// numbered as the class chart numbers its axes.

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

struct THistogramMark {
    double Value;
    QString Label;
};

struct THistogramPicture {
    std::vector<double> Values;
    double Lo = 0.0, Hi = 1.0;
    int Bins = 30;
    // The normal curve N(Mean, Sd²) as expected counts of Values.size() values.
    std::optional<std::pair<double, double>> Normal;
    // Shaded from first to second.
    std::optional<std::pair<double, double>> Interval;
    std::vector<THistogramMark> Marks;
    QString Title;
    char16_t Separator = u',';
};

class THistogramView final : public QWidget {
    Q_OBJECT

public:
    explicit THistogramView(QWidget* Parent = nullptr);
    void SetPicture(THistogramPicture Picture);
    const THistogramPicture& Picture() const { return Shown; }
    QSize sizeHint() const override { return {420, 300}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    THistogramPicture Shown;
};
