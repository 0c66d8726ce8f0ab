// Names for the three pictures, so that a screen reader says what each one is, and a description
// of the chart that follows it: the count of items, the line and R², as the fields show them.
#include "app/PictureNames.h"

#include "app/CzechCount.h"
#include "app/Unit1.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Number(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

QString ItemCount(std::int32_t Count) {
    const auto n = static_cast<std::size_t>(Count);
    return GroupedCount(n) + CzechForm(n, u" položka"_s, u" položky"_s, u" položek"_s);
}

} // namespace

QString ChartDescription(std::int32_t Count, const TFitResult& Fit, bool ThroughOrigin, char16_t Separator) {
    if (Count == 0)
        return u"Graf: žádné položky"_s;
    QString line = u"y = %1·x"_s.arg(Number(Fit.Slope, Separator));
    if (!ThroughOrigin) {
        // "+ −0,5" reads badly aloud; the sign goes between the terms.
        const bool negative = std::signbit(Fit.Intercept) && Fit.Intercept != 0.0;
        line += (negative ? u" − "_s : u" + "_s) + Number(std::fabs(Fit.Intercept), Separator);
    }
    return u"Graf: %1, %2, R² = %3"_s.arg(ItemCount(Count), line, Number(Fit.RSquared, Separator));
}

void TForm1::NamePictures() {
    Image1->setAccessibleName(u"Graf"_s);
    Image1->setAccessibleDescription(u"Graf: zatím prázdný"_s);
    Image2->setAccessibleName(u"Ilustrace regresní přímky"_s);
    Image3->setAccessibleName(u"Teorie metody nejmenších čtverců"_s);
    connect(this, &TForm1::ChartDrawn, this, [this] {
        Image1->setAccessibleDescription(
            ChartDescription(ItemList.Count, FitResult, CheckBox1->isChecked(), DecimalSeparator));
    });
}
