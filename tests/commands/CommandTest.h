#pragma once
// What the command suites share: a window whose items are typed and saved as a user does, and
// the texts the memo is compared with.
#include "tests/app/WindowFixture.h"

#include "app/shared/ProgramState.h"
#include "app/shared/TextLoading.h"
#include "regression/Fit.h"

#include <QFile>
#include <QString>

#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

// Put into the memo before a command, to see whether the command reloads it.
inline const QString Marker = QStringLiteral("-- memo before the command --");

// A text file of the test's folder as the program decodes it.
inline QString FileText(const QString& Name) {
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read ") + Name + QStringLiteral(">");
    return DecodeText(file.readAll());
}

// Doubles as their bits, so that equal means the same bits, also for -0 and NaN.
inline std::vector<std::uint64_t> Bits(const double* Values, std::size_t Count) {
    std::vector<std::uint64_t> bits(Count);
    for (std::size_t i = 0; i < Count; ++i)
        bits[i] = std::bit_cast<std::uint64_t>(Values[i]);
    return bits;
}

inline std::vector<std::uint64_t> Bits(const TFitResult& Fit) {
    const double fields[] = {Fit.MaxX,          Fit.MaxY,       Fit.SumX,    Fit.SumY,
                             Fit.SumXY,         Fit.SumXX,      Fit.Slope,   Fit.Intercept,
                             Fit.ResidualSumSq, Fit.TotalSumSq, Fit.RSquared};
    return Bits(fields, std::size(fields));
}

class TCommandWindowTest : public TWindowTest {
protected:
    // Adds an item and saves the typed values, as a user does.
    static void AddTyped(TForm1& Window, const QString& X, const QString& Y) {
        Window.Button1Click();
        Window.Controls().Edit10->setText(X);
        Window.Controls().Edit2->setText(Y);
        Window.Button2Click();
    }
    void AddTyped(const QString& X, const QString& Y) { AddTyped(Form(), X, Y); }
    // The worked example (1; 2), (2; 3), (3; 5), typed with a decimal point.
    void AddWorkedItems() {
        Form().DecimalSeparator = u'.';
        for (const auto& [x, y] : {std::pair{QStringLiteral("1"), QStringLiteral("2")},
                                   {QStringLiteral("2"), QStringLiteral("3")},
                                   {QStringLiteral("3"), QStringLiteral("5")}})
            AddTyped(x, y);
    }
};
