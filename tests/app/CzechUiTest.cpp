// Qt's own texts in Czech, the pictures named for a screen reader, and a hint that never takes a
// click meant for the control beneath it.
#include "tests/app/WindowFixture.h"

#include "app/mainwindow/PictureNames.h"
#include "app/shared/QtTranslations.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList MenuTexts(QMenu& Menu) {
    QStringList texts;
    for (const QAction* action : Menu.actions())
        if (!action->isSeparator())
            texts << QString(action->text()).remove(u'&').section(u'\t', 0, 0);
    return texts;
}

// The fields' and the memo's menus are Qt's own, in Czech whatever the locale.
TEST_F(TWindowTest, QtTextsAreCzech) {
    TForm1& form = Form();
    ASSERT_TRUE(QtTranslates("QLineEdit", "Cu&t")) << "qt6-translations-l10n is not installed";
    const std::unique_ptr<QMenu> field(form.Controls().Edit2->createStandardContextMenu());
    EXPECT_EQ(MenuTexts(*field), (QStringList{u"Zpět"_s, u"Znovu"_s, u"Vyjmout"_s, u"Kopírovat"_s,
                                              u"Vložit"_s, u"Smazat"_s, u"Vybrat vše"_s}));
    const std::unique_ptr<QMenu> memo(form.Controls().Memo1->createStandardContextMenu());
    EXPECT_TRUE(MenuTexts(*memo).contains(u"Vybrat vše"_s)) << MenuTexts(*memo).join(u", "_s).toStdString();
    EXPECT_TRUE(MenuTexts(*memo).contains(u"Kopírovat"_s));
    // The file dialog's labels and standard buttons, which the program leaves to Qt where it has them.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), u"Hledat v:"_s);
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), u"Datum změny"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Zrušit"_s);
}

TEST_F(TWindowTest, PicturesHaveNames) {
    TForm1& form = Form();
    struct Case {
        QWidget* Picture;
        QString Name;
    } const cases[] = {{form.Controls().Image1, u"Graf"_s},
                       {form.Controls().Image2, u"Ilustrace regresní přímky"_s},
                       {form.Controls().Image3, u"Teorie metody nejmenších čtverců"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(c.Picture->accessibleName(), c.Name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.Picture)->text(QAccessible::Name), c.Name);
    }
}

// The description follows the chart: after every fit, and after the last item was removed.
TEST_F(TWindowTest, ChartDescriptionFollowsTheChart) {
    TForm1& form = Form();
    ASSERT_EQ(form.DecimalSeparator, u'.');
    for (int i = 0; i < 3; ++i)
        form.Button1Click();
    SaveItemAt(1, u"1"_s, u"2"_s);
    SaveItemAt(2, u"2"_s, u"3"_s);
    SaveItemAt(3, u"3"_s, u"5"_s);
    EXPECT_EQ(form.Controls().Image1->accessibleDescription(),
              u"Graf: 3 položky, y = 1.5·x + 0.333333333333333, R² = 0.964285714285714"_s);
    form.Controls().CheckBox1->setChecked(true);
    SaveItemAt(3, u"3"_s, u"6"_s);
    EXPECT_EQ(form.Controls().Image1->accessibleDescription(),
              u"Graf: 3 položky, y = %1·x, R² = %2"_s.arg(form.Controls().Edit3->text(),
                                                          form.Controls().Edit7->text()));
    for (int i = 0; i < 3; ++i)
        form.Button3Click();
    EXPECT_EQ(form.Controls().Image1->accessibleDescription(), u"Graf: žádné položky"_s);
}

// On a screen of twice the pixels the chart is its own picture scaled, every line twice as thick; the
// picture itself, which "Kopírovat graf" and "Uložit graf jako obrázek" give, stays at its size.
TEST_F(TWindowTest, ChartAtTwiceThePixelsIsTheChartScaled) {
    TForm1& form = Form();
    for (int i = 0; i < 3; ++i)
        form.Button1Click();
    SaveItemAt(1, u"1"_s, u"2"_s);
    SaveItemAt(2, u"2"_s, u"3"_s);
    SaveItemAt(3, u"3"_s, u"5"_s);
    const QImage chart = form.ChartSurface();
    ASSERT_EQ(chart.size(), form.Controls().Image1->size());
    QImage twice(chart.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::red);
    form.Controls().Image1->render(&twice);
    int mismatches = 0;
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x)
            mismatches += twice.pixel(x, y) != chart.pixel(x / 2, y / 2) ? 1 : 0;
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(form.ChartSurface().size(), chart.size());
}

TEST(ChartDescription, CountsSignsAndSeparators) {
    TFitResult fit{};
    fit.Slope = 2.0;
    fit.Intercept = -0.5;
    fit.RSquared = 1.0;
    struct Case {
        std::int32_t Count;
        bool ThroughOrigin;
        char16_t Separator;
        const char16_t* Expected;
    } const cases[] = {
        {1, false, u',', u"Graf: 1 položka, y = 2·x − 0,5, R² = 1"},
        {4, false, u'.', u"Graf: 4 položky, y = 2·x − 0.5, R² = 1"},
        {5, true, u',', u"Graf: 5 položek, y = 2·x, R² = 1"},
        {0, false, u',', u"Graf: žádné položky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(ChartDescription(c.Count, fit, c.ThroughOrigin, c.Separator),
                  QString::fromUtf16(c.Expected));
    }
}

// The hint of "Uložit položku" opens over "Odebrat položku"; it takes no input, so that a click there
// before it has hidden reaches the button beneath.
TEST_F(TWindowTest, HintLetsClicksThrough) {
    ShowActive();
    TForm1& form = Form();
    THints& hints = form.WindowHints();
    QTest::mouseMove(form.Controls().Button2, QPoint(20, form.Controls().Button2->height() - 4));
    hints.ShowPending();
    ASSERT_TRUE(hints.Window().isVisible());
    const QRect button(form.Controls().Button3->mapToGlobal(QPoint(0, 0)), form.Controls().Button3->size());
    const QRect covered = hints.Window().geometry() & button;
    ASSERT_FALSE(covered.isEmpty()) << "the hint does not cover the button";
    const QPoint target = covered.center();
    ASSERT_NE(hints.Window().windowHandle(), nullptr);
    EXPECT_TRUE(hints.Window().windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    // Offscreen, the pointer finds the topmost window whatever its flags; a real X server passes the
    // click through the hint (tests/e2e/hint.sh).
    EXPECT_TRUE(form.rect().contains(form.mapFromGlobal(target)));
}

} // namespace
