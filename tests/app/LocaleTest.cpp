// The window in the Czech locale: this suite runs as its own process under cs_CZ.UTF-8.
#include "tests/app/WindowFixture.h"

#include <QLocale>

namespace {

TEST_F(TWindowTest, DecimalSeparatorComesFromTheLocale) {
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("cs_CZ"))
        << "runs under LC_ALL=cs_CZ.UTF-8; scripts/install-deps.sh generates the locale";
    EXPECT_EQ(Form().DecimalSeparator, u',');
}

// The chart's description reads the numbers as the fields show them, with the decimal comma.
TEST_F(TWindowTest, ChartDescriptionHasTheDecimalComma) {
    TForm1& form = Form();
    for (int i = 0; i < 3; ++i)
        form.Button1Click();
    SaveItemAt(1, QStringLiteral("1"), QStringLiteral("2"));
    SaveItemAt(2, QStringLiteral("2"), QStringLiteral("3"));
    SaveItemAt(3, QStringLiteral("3"), QStringLiteral("5"));
    EXPECT_EQ(form.Controls().Image1->accessibleDescription(),
              QStringLiteral("Graf: 3 položky, y = 1,5·x + 0,333333333333333, R² = 0,964285714285714"));
}

} // namespace
