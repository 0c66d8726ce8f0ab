// Names for the three pictures, so that a screen reader says what each one is, and a description
// of the chart that follows it: the count of items, the line and R², as the fields show them.
#include "app/mainwindow/PictureNames.h"

#include "app/mainwindow/Unit1.h"
#include "app/shared/CzechCount.h"
#include "chart/Shown.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString ItemCount(std::int32_t Count) {
    const auto n = static_cast<std::size_t>(Count);
    return GroupedCount(n) + CzechForm(n, u" položka"_s, u" položky"_s, u" položek"_s);
}

} // namespace

QString ChartDescription(std::int32_t Count, const TFitResult& Fit, bool ThroughOrigin, char16_t Separator) {
    if (Count == 0)
        return u"Graf: žádné položky"_s;
    QString line = u"y = %1·x"_s.arg(Shown(Fit.Slope, Separator));
    if (!ThroughOrigin) {
        // "+ −0,5" reads badly aloud; the sign goes between the terms.
        const bool negative = std::signbit(Fit.Intercept) && Fit.Intercept != 0.0;
        line += (negative ? u" − "_s : u" + "_s) + Shown(std::fabs(Fit.Intercept), Separator);
    }
    return u"Graf: %1, %2, R² = %3"_s.arg(ItemCount(Count), line, Shown(Fit.RSquared, Separator));
}

void TForm1::NamePictures() {
    Image1->setAccessibleName(u"Graf"_s);
    Image1->setAccessibleDescription(u"Graf: zatím prázdný"_s);
    Image2->setAccessibleName(u"Ilustrace regresní přímky"_s);
    Image3->setAccessibleName(u"Teorie metody nejmenších čtverců"_s);
}
