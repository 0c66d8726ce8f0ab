// The window in the Czech locale: this suite runs as its own process under cs_CZ.UTF-8.
#include "tests/app/WindowFixture.h"

#include <QLocale>

namespace {

TEST_F(TWindowTest, DecimalSeparatorComesFromTheLocale) {
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("cs_CZ"))
        << "runs under LC_ALL=cs_CZ.UTF-8; scripts/install-deps.sh generates the locale";
    EXPECT_EQ(Form().DecimalSeparator, u',');
}

} // namespace
