#include "app/activities/ActivityView.h"

#include "document/Document.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "stats/StatisticsTable.h"

#include <memory>

using namespace Qt::StringLiterals;

TChartView DocumentView(const TDocument& Document) {
    TChartView view;
    const TItemList& list = Document.Items();
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.ThroughOrigin = Document.ThroughOrigin();
    view.Fit = Document.Fit();
    view.HasFit = Document.HasFit() && list.Count > 0;
    view.Level = Document.Level();
    view.Separator = Document.DecimalSeparator;
    if (!Document.TitleX().isEmpty())
        view.TitleX = Document.TitleX();
    if (!Document.TitleY().isEmpty())
        view.TitleY = Document.TitleY();
    return view;
}

TChartView OwnDataView(std::span<const double> X, std::span<const double> Y, bool Fitted,
                       char16_t Separator) {
    TChartView view;
    view.X = X;
    view.Y = Y;
    view.Separator = Separator;
    if (Fitted && !X.empty()) {
        // TItemList is 160 kB: off the stack.
        auto list = std::make_unique<TItemList>();
        for (std::size_t i = 0; i < X.size() && list->AddItem(); ++i) {
            list->StoreX(X[i]);
            list->StoreY(Y[i]);
        }
        try {
            ComputeFit(*list, false, view.Fit);
            view.HasFit = true;
        } catch (const EFloatingPointError&) {
            view.HasFit = false;
        }
    }
    return view;
}

QString PercentText(double Share, char16_t Separator) {
    return QString::number(100.0 * Share, 'f', 1).replace(u'.', QChar(Separator)) + u" %"_s;
}

QString NumberText(double Value, char16_t Separator, int Digits) {
    return QString::fromStdU16String(FormatStatistic(Value, Separator, Digits));
}

QString AverageScoreText(int Rounds, const QString& Score) {
    const auto n = static_cast<std::size_t>(Rounds);
    return u"Průměrné skóre za %1 %2: %3"_s.arg(QString::number(Rounds),
                                                CzechForm(n, u"kolo"_s, u"kola"_s, u"kol"_s), Score);
}
